#include "Unit26.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FormRef<TForm26> Form26;

QStringList BaudRates() {
  return {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
}

TForm26::TForm26(QWidget* parent) : KktDialog(QStringLiteral("Установка параметров связи"), parent) {
  bindForm(Form26);
  buildWhenUsed();
}

void TForm26::build() {
  RadioGroup1 = new RadioGroup(QStringLiteral("&Скорость"), BaudRates(), 2, this);
  RadioGroup1->chooseText(QStringLiteral("9600"));
  RadioGroup2 = new RadioGroup(QStringLiteral("&Порт"),
                               {"COM1", "COM2", "COM3", "COM4", "Другой"}, 1, this);
  RadioGroup2->setItemIndex(0);
  Edit1 = new QLineEdit(QStringLiteral("COM1"), this);
  RadioGroup3 = new RadioGroup(QString(), {"DOS", "Win"}, 2, this);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Button3 = addButton(QStringLiteral("&Сменить"), mrYes);
  enterMovesFocus(Edit1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(RadioGroup1, 0, 0, 2, 1);
  grid->addWidget(RadioGroup2, 0, 1);
  grid->addWidget(Edit1, 1, 1);
  grid->addWidget(RadioGroup3, 2, 0, 1, 2);
  grid->addLayout(buttonRow({Button1, Button2, Button3}), 3, 0, 1, 2);

  setTabOrder(RadioGroup2->button(kOtherPort), Edit1);
  setTabOrder(Edit1, Button1);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && RadioGroup2->isAncestorOf(old) && !(now && RadioGroup2->isAncestorOf(now)))
      portGroupExit();
  });
  updatePortEdit();
}

QString TForm26::portName() const {
  return RadioGroup2->itemIndex() == kOtherPort ? Edit1->text() : RadioGroup2->itemText();
}

void TForm26::showPort(const QString& devName) {
  // "COM3" matches an item and leaves Edit1's text alone; "COM7" matches none, so index 4 is
  // chosen and the box takes the name.
  if (!RadioGroup2->chooseText(devName)) {
    RadioGroup2->setItemIndex(kOtherPort);
    Edit1->setText(devName);
  }
  updatePortEdit();
}

void TForm26::updatePortEdit() { Edit1->setEnabled(RadioGroup2->itemIndex() == kOtherPort); }

void TForm26::portGroupExit() {
  updatePortEdit();
  if (Edit1->isEnabled())
    Edit1->setFocus(Qt::TabFocusReason);
  else
    Button1->setFocus(Qt::TabFocusReason);
}

void TForm26::showLink(const QString& baud, const QString& devName, int flagOem) {
  RadioGroup1->chooseText(baud);
  showPort(devName);
  RadioGroup3->setItemIndex(flagOem);
}

QString TForm26::baud() const { return RadioGroup1->itemText(); }

int TForm26::flagOem() const { return qMax(0, RadioGroup3->itemIndex()); }
