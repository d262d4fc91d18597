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

  QLineEdit* Edit1 = nullptr;         // "П&ароль на связь"
  RadioGroup* RadioGroup1 = nullptr;  // "&Скорость"
  QCheckBox* CheckBox1 = nullptr;     // "&5-проводная линия"
  QCheckBox* CheckBox2 = nullptr;     // "&Работа в сети", disabled
  QCheckBox* CheckBox3 = nullptr;     // "&Короткие ответы"
  QCheckBox* CheckBox4 = nullptr;     // "&Дата/время в команде", disabled
  QPushButton* Button1 = nullptr;     // "&Отмена"
  QPushButton* Button2 = nullptr;     // "&Установить"

protected:
  void build() override;
};

extern FormRef<TForm23> Form23;
