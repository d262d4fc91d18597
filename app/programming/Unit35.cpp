#include "Unit35.h"

#include <QGridLayout>
#include <QPushButton>

FormRef<TForm35> Form35;

TForm35::TForm35(QWidget* parent) : KktDialog(QStringLiteral("Установки презентера"), parent) {
  bindForm(Form35);
  buildWhenUsed();
}

void TForm35::build() {
  HideCloseBox(this);
  setProperty("helpContext", 520);
  auto* grid = new QGridLayout(this);
  RadioGroup1 = new RadioGroup(QStringLiteral("Режим"), {QStringLiteral("Ретракция"), QStringLiteral("Эжекция")}, 1, this);
  RadioGroup2 = new RadioGroup(QStringLiteral("Презентация"), {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, this);
  RadioGroup3 = new RadioGroup(QStringLiteral("Действие"),
                               {QStringLiteral("Использовать далее"), QStringLiteral("Выполнить немедленно"),
                                QStringLiteral("Сбросить принтер")},
                               1, this);
  int column = 0;
  for (RadioGroup* g : {RadioGroup1, RadioGroup2, RadioGroup3}) {
    g->setItemIndex(0);
    grid->addWidget(g, 0, column++, Qt::AlignTop);
  }
  Button1 = addButton(QStringLiteral("&Выполнить"), mrYes);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 3);
}

int TForm35::mode() const { return RadioGroup1->itemIndex(); }

int TForm35::presentation() const { return RadioGroup2->itemIndex(); }

int TForm35::action() const { return RadioGroup3->itemIndex(); }
