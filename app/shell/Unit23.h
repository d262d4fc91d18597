// TForm23: "Установка протокола связи", created at start-up and never shown.
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm23 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm23(QWidget* parent = nullptr);

  QLineEdit* Edit1;         // "П&ароль на связь"
  RadioGroup* RadioGroup1;  // "&Скорость"
  QCheckBox* CheckBox1;     // "&5-проводная линия"
  QCheckBox* CheckBox2;     // "&Работа в сети", disabled
  QCheckBox* CheckBox3;     // "&Короткие ответы"
  QCheckBox* CheckBox4;     // "&Дата/время в команде", disabled
  QPushButton* Button1;     // "&Отмена"
  QPushButton* Button2;     // "&Установить"
};

extern TForm23* Form23;
