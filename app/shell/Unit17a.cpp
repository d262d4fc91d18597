#include "Unit17a.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm17a> Form17a;

TForm17a::TForm17a(QWidget* parent) : KktDialog(QStringLiteral("Ввод адреса TCP"), parent) {
  bindForm(Form17a);
  buildWhenUsed();
}

void TForm17a::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Имя сервера"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("&Порт"), 0, this);
  Edit2->setText(QStringLiteral("8080"));
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2, Button1);
}

void TForm17a::showAddress(const QString& server, const QString& port) {
  Edit1->setText(server);
  Edit2->setText(port);
}

QString TForm17a::server() const { return Edit1->text(); }

QString TForm17a::port() const { return Edit2->text(); }
