/*
 * Builds the editor of one document component, with its name and its sum in two text boxes.
 */
#include "Unit85.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TForm85* Form85 = nullptr;

TForm85::TForm85(QWidget* parent) : KktDialog(QStringLiteral("Параметры составляющей"), parent) {
  bindForm(Form85);
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("С&оставляющая"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("С&умма"), 0, this);
  // Here Button2 is the one that accepts and Button1 the one that cancels.
  Button2 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button1 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button2, Button1}), 2, 0, 1, 2);
}
