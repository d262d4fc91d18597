#include "Unit47.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm47> Form47;

TForm47::TForm47(QWidget* parent) : KktDialog(QStringLiteral("Строка для дисплея"), parent) {
  bindForm(Form47);
  buildWhenUsed();
}

void TForm47::build() {
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = new QLineEdit(QStringLiteral("Проверка дисплея"), this);
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QString(30, u'Ш')));
  grid->addWidget(Edit1, 0, 0);
  Button1 = addButton(QStringLiteral("&Отсветить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0);
  // Enter only moves the focus: passed on, it would press "&Отсветить" at once
  enterMovesFocus(Edit1, Button1);
}

QString TForm47::displayText() const { return Edit1->text(); }
