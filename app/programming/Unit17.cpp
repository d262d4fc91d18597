#include "Unit17.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm17> Form17;

TForm17::TForm17(QWidget* parent) : KktDialog(QStringLiteral("Установка нового пароля на связь"), parent) {
  bindForm(Form17);
  buildWhenUsed();
}

void TForm17::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Новый пароль на связь:"), 0, this);
  MakePasswordEdit(Edit1);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  enterMovesFocus(Edit1);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

void TForm17::showPassword(const QString& password) { Edit1->setText(password); }

QString TForm17::password() const { return Edit1->text(); }
