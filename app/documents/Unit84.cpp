#include "Unit84.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm84> Form84;

TForm84::TForm84(QWidget* parent) : KktDialog(QStringLiteral("Строка для вывода на принтер"), parent) {
  bindForm(Form84);
  buildWhenUsed();
}

void TForm84::build() {
  auto* v = new QVBoxLayout(this);
  Edit1 = new QLineEdit(QStringLiteral("Строка"), this);
  v->addWidget(Edit1);
  Button1 = addButton(QStringLiteral("&Печать"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button1, Button2}));
  enterMovesFocus(Edit1, Button1);
}
