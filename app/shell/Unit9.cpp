#include "Unit9.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm9> Form9;

TForm9::TForm9(QWidget* parent) : KktDialog(QStringLiteral("Коррекция таймаутов обмена с ККМ"), parent) {
  bindForm(Form9);
  buildWhenUsed();
}

void TForm9::build() {
  auto* layout = new QGridLayout(this);
  QLineEdit** edits[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
  const char* const groups[2] = {"Стандарт", "Максимум"};
  const char* const lines[2] = {"Прием ответа", "Передача команды"};
  for (int g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(QString::fromUtf8(groups[g]), this);
    auto* grid = new QGridLayout(box);
    for (int l = 0; l < 2; ++l) {
      QLineEdit* e = addLabelledEdit(grid, l, QString::fromUtf8(lines[l]), 0, box);
      grid->addWidget(new QLabel(QStringLiteral("сек"), box), l, 2);
      setKeyFilter(e, {KeyFilter::DigitsBackspace, {}});
      enterMovesFocus(e);
      *edits[g * 2 + l] = e;
    }
    layout->addWidget(box, 0, g);
  }
  Button1 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  layout->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

void TForm9::fill(const std::array<int, 4>& v) {
  QLineEdit* const edits[4] = {Edit1, Edit2, Edit3, Edit4};
  for (int i = 0; i < 4; ++i) edits[i]->setText(QString::number(v[i]));
}

std::optional<std::array<int, 4>> TForm9::values() const {
  const QLineEdit* const edits[4] = {Edit1, Edit2, Edit3, Edit4};
  std::array<int, 4> v{};
  for (int i = 0; i < 4; ++i) {
    const auto n = ParseInt32(edits[i]->text());
    // All or nothing: the key filter limits typing to digits, but a run of digits can still be too
    // long for an int.
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return v;
}
