#include "Unit114.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm114> Form114;

TForm114::TForm114(QWidget* parent) : KktDialog(QStringLiteral("Программирование налогов"), parent) {
  bindForm(Form114);
  setProperty("helpContext", 612);
  buildWhenUsed();
}

void TForm114::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Индекс налога [0..7]"), 1, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("&Название налога"), 19, this);
  Edit3 = addLabelledEdit(grid, 2, QStringLiteral("&Процент"), 19, this);
  Edit4 = addLabelledEdit(grid, 3, QStringLiteral("&Минимальная ставка"), 19, this);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Тип расчета"),
                               {QStringLiteral("включенный"), QStringLiteral("не включенный")}, 2, this);
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 4, 0, 1, 2);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) enterMovesFocus(e);
  grid->addLayout(addRunCancel(this, Button1, Button2), 5, 0, 1, 2);
}

void TForm114::setEditable(bool editable) {
  // The two buttons are left out, so the dialog can still be closed when it only shows an answer.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, RadioGroup1})
    w->setEnabled(editable);
}

void TForm114::showTax(const TaxBoxes& tax) {
  Edit1->setText(tax.index);
  Edit2->setText(tax.name);
  Edit3->setText(tax.percent);
  Edit4->setText(tax.minimum);
}

TaxBoxes TForm114::tax() const {
  return {.index = Edit1->text(),
          .name = Edit2->text(),
          .percent = Edit3->text(),
          .minimum = Edit4->text()};
}

void TForm114::setKind(int kind) { RadioGroup1->setItemIndex(kind); }

int TForm114::kind() const { return RadioGroup1->itemIndex(); }

QString TForm114::indexText() const { return Edit1->text(); }

void TForm114::refuseIndex() { Converted(Edit1, false); }
