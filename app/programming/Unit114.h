// TForm114: one tax, "Программирование налогов", for programming and for
// showing what the register answered.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm114 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm114(QWidget* parent = nullptr);

  QLineEdit* Edit1;          // "&Индекс налога [0..7]"
  QLineEdit* Edit2;          // "&Название налога"
  QLineEdit* Edit3;          // "&Процент"
  QLineEdit* Edit4;          // "&Минимальная ставка"
  RadioGroup* RadioGroup1;   // "&Тип расчета": 0 "включенный", 1 "не включенный"
  QPushButton* Button1;      // "&Выполнить"
  QPushButton* Button2;      // "&Отмена"

  // The boxes and the radio group enabled or not.
  void setEditable(bool editable);
};

extern TForm114* Form114;
