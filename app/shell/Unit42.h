// TForm42: the link protocol dialog "Протокол связи с ККМ".
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QPushButton;

class TForm42 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm42(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "&Скорость"
  QCheckBox* CheckBox1 = nullptr;     // "&5-проводная линия"
  QCheckBox* CheckBox2 = nullptr;     // "&Работа в сети", disabled
  QCheckBox* CheckBox3 = nullptr;     // "&Короткие ответы"
  QCheckBox* CheckBox4 = nullptr;     // "&Дата/время в команде"
  QPushButton* Button1 = nullptr;     // "&Отмена"
  QPushButton* Button2 = nullptr;     // "&Установить"

  // The speed shown, and chosen; the five-wire line and the date and time
  // in the command as checked.
  void showBaud(const QString& baud);
  QString baud() const;
  bool fiveWire() const;
  bool dateTimeInCommand() const;

protected:
  void build() override;
};

extern FormRef<TForm42> Form42;

// The "&Прочее" box of the link protocol forms.
QGroupBox* MakeLinkOptionsBox(QWidget* parent, QCheckBox*& fiveWire, QCheckBox*& network,
                              QCheckBox*& shortAnswers, QCheckBox*& dateTime);
