#include "Unit115.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm115> Form115;

TForm115::TForm115(QWidget* parent) : KktDialog(QStringLiteral("Прогаммирование группы ККМ"), parent) {
  bindForm(Form115);
  setProperty("helpContext", 614);
  buildWhenUsed();
}

void TForm115::build() {
  auto* grid = new QGridLayout(this);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Группа"),
                               {QStringLiteral("Магазины"), QStringLiteral("Услуги"), QStringLiteral("Отели"),
                                QStringLiteral("Рестораны"), QStringLiteral("Топливо")},
                               1, this);
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 0, 0, 1, 2);
  Edit1 = addLabelledEdit(grid, 1, QStringLiteral("Оператор"), 0, this);
  enterMovesFocus(Edit1);
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
}

int TForm115::group() const { return RadioGroup1->itemIndex(); }

QString TForm115::operatorName() const { return Edit1->text(); }
