#include "Unit42.h"

#include "Unit26.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm42> Form42;

QGroupBox* MakeLinkOptionsBox(QWidget* parent, QCheckBox*& fiveWire, QCheckBox*& network,
                              QCheckBox*& shortAnswers, QCheckBox*& dateTime) {
  // Must keep the order of captions below: index 0 pairs fiveWire with the 5-wire caption.
  QCheckBox** boxes[4] = {&fiveWire, &network, &shortAnswers, &dateTime};
  auto* box = new QGroupBox(QStringLiteral("&Прочее"), parent);
  auto* v = new QVBoxLayout(box);
  const char* const captions[4] = {"&5-проводная линия", "&Работа в сети", "&Короткие ответы",
                                   "&Дата/время в команде"};
  for (int i = 0; i < 4; ++i) {
    *boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), box);
    v->addWidget(*boxes[i]);
  }
  // Only this box is disabled here; a form that wants another one disabled does so after the call.
  network->setEnabled(false);
  return box;
}

TForm42::TForm42(QWidget* parent) : KktDialog(QStringLiteral("Протокол связи с ККМ"), parent) {
  bindForm(Form42);
  buildWhenUsed();
}

void TForm42::build() {
  RadioGroup1 = new RadioGroup(QStringLiteral("&Скорость"), BaudRates(), 2, this);
  QGroupBox* other = MakeLinkOptionsBox(this, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
  Button1 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Button2 = addButton(QStringLiteral("&Установить"), mrYes);
  auto* grid = new QGridLayout(this);
  grid->addWidget(RadioGroup1, 0, 0);
  grid->addWidget(other, 0, 1);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

void TForm42::showBaud(const QString& baud) { RadioGroup1->chooseText(baud); }

QString TForm42::baud() const { return RadioGroup1->itemText(); }

bool TForm42::fiveWire() const { return CheckBox1->isChecked(); }

bool TForm42::dateTimeInCommand() const { return CheckBox4->isChecked(); }
