#include "Unit22.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm22> Form22;

TForm22::TForm22(QWidget* parent) : KktDialog(QStringLiteral("Параметры денежного ящика"), parent) {
  bindForm(Form22);
  buildWhenUsed();
}

void TForm22::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Длина On-импульса"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("Д&лина Off-импульса"), 0, this);
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
}
