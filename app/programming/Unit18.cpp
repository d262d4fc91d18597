#include "Unit18.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm18> Form18;

TForm18::TForm18(QWidget* parent) : KktDialog(QStringLiteral("Установка даты и времени"), parent) {
  bindForm(Form18);
  buildWhenUsed();
}

void TForm18::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("Новая &дата (DDMMYY)"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("Новое в&ремя (MMНН)"), 0, this);
  enterMovesFocus(Edit1);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
}
