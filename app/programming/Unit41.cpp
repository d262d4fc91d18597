#include "Unit41.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm41> Form41;

TForm41::TForm41(QWidget* parent) : KktDialog(QStringLiteral("Запрос параметров платежа"), parent) {
  bindForm(Form41);
  buildWhenUsed();
}

void TForm41::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("Индекс платежа[0..15]:"), 2, this);
  Label1 = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
  Edit1->setText(QStringLiteral("0"));
  enterMovesFocus(Edit1);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  grid->addWidget(Button1, 1, 0, 1, 2);
}

void TForm41::prepare(const QString& caption, const QString& label) {
  setWindowTitle(caption);
  Label1->setText(label);
}

QString TForm41::indexText() const { return Edit1->text(); }

void TForm41::refuseIndex() { Converted(Edit1, false); }
