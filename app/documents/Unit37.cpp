#include "Unit37.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm37> Form37;

TForm37::TForm37(QWidget* parent) : KktDialog(QStringLiteral("Отчет по виду платежа"), parent) {
  bindForm(Form37);
  buildWhenUsed();
}

void TForm37::build() {
  auto* grid = new QGridLayout(this);
  Edit4 = addLabelledEdit(grid, 0, QStringLiteral("&Индекс платежа [0..15]"), 2, this);
  Edit4->setText(QStringLiteral("0"));
  // digits only: Backspace and Enter are swallowed too
  setKeyFilter(Edit4, {KeyFilter::Digits, {}});
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

std::optional<int> TForm37::index() const {
  const auto n = ParseDecimal(Edit4->text());
  if (!n) return std::nullopt;
  return int(*n);
}

bool TForm37::execForIndex(int& index) {
  return ExecUntilConverted(*this, [&] {
           // The parameter hides the method of the same name, hence this->. An empty box leaves
           // the caller's variable as it was and reports failure, which brings the dialog back.
           const auto n = this->index();
           if (n) index = *n;
           return n.has_value();
         }) == mrOk;
}

QString TForm37::indexText() const { return Edit4->text(); }
