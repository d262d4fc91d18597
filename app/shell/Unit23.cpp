#include "Unit23.h"

#include "IniRdWr.h"
#include "Unit26.h"
#include "Unit42.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm23> Form23;

TForm23::TForm23(QWidget* parent) : KktDialog(QStringLiteral("Установка протокола связи"), parent) {
  bindForm(Form23);
  buildWhenUsed();
}

void TForm23::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("П&ароль на связь"), 4, this);
  Edit1->setText(QString::fromLatin1(kDefaultLinkPassword));
  MakePasswordEdit(Edit1);
  enterMovesFocus(Edit1);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Скорость"), BaudRates().mid(0, 9), 2, this);
  RadioGroup1->chooseText(QStringLiteral("9600"));
  QGroupBox* other = MakeLinkOptionsBox(this, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
  CheckBox4->setEnabled(false);
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) enterMovesFocus(b);
  Button1 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Button2 = addButton(QStringLiteral("&Установить"), mrYes);
  grid->addWidget(RadioGroup1, 1, 0, 1, 2);
  grid->addWidget(other, 1, 2);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 3);
}
