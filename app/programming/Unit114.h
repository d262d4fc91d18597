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

  QLineEdit* Edit1 = nullptr;  // "&Индекс налога [0..7]"
  QLineEdit* Edit2 = nullptr;  // "&Название налога"
  QLineEdit* Edit3 = nullptr;  // "&Процент"
  QLineEdit* Edit4 = nullptr;  // "&Минимальная ставка"
  RadioGroup* RadioGroup1 = nullptr;  // "&Тип расчета": 0 "включенный", 1 "не включенный"
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The boxes and the radio group enabled or not.
  void setEditable(bool editable);

protected:
  void build() override;
};

extern FormRef<TForm114> Form114;
