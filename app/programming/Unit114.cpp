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
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, RadioGroup1})
    w->setEnabled(editable);
}
