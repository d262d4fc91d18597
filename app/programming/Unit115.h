// TForm115: the register group, "Прогаммирование группы ККМ", with an
// optional operator; keeps both between openings.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm115 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm115(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1;  // "&Группа"
  QLineEdit* Edit1;         // "Оператор", no length limit
  QPushButton* Button1;     // "&Принять"
  QPushButton* Button2;     // "&Выйти"
};

extern TForm115* Form115;
