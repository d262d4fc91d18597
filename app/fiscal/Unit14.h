// TForm14: the registration dialog "Регистрация".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm14 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm14(QWidget* parent = nullptr);

  QLineEdit* Edit1;  // "&Старый пароль"
  QLineEdit* Edit2;  // "Новый &пароль"
  QLineEdit* Edit5;  // "Подтверждение пароля"
  QLineEdit* Edit3;  // "&Регистрационный номер"
  QLineEdit* Edit4;  // "ИНН"
  QLineEdit* Edit6;  // "КПП"
  RadioGroup* RadioGroup1;  // "&Группа"
  RadioGroup* RadioGroup2;  // "&Накопление итога покупок"
  QPushButton* Button9;     // "&Выполнить"
  QPushButton* Button10;    // "&Отмена"

  // Empties the six text inputs; the radio groups keep their choice.
  void clearInputs();
};

extern TForm14* Form14;
