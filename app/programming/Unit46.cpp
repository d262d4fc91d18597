#include "Unit46.h"

#include "DisplayCommands.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm46> Form46;

TForm46::TForm46(QWidget* parent) : KktDialog(QStringLiteral("Вывод на дисплей"), parent) {
  bindForm(Form46);
  buildWhenUsed();
}

void TForm46::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Строка"), 0, this);
  Button1 = new QPushButton(QStringLiteral("&Вывод"), this);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] {
    ShowDisplayText(Edit1->text());
    done(mrOk);
  });
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  enterMovesFocus(Edit1, Button1);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}
