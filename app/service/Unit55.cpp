#include "Unit55.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm55> Form55;

TForm55::TForm55(QWidget* parent) : KktDialog(QStringLiteral("Список версий"), parent) {
  bindForm(Form55);
  buildWhenUsed();
}

void TForm55::build() {
  auto* v = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  v->addWidget(ListBox1);
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button1, Button2}));
  enterMovesFocus(ListBox1, Button1);
  resize(320, 240);
}
