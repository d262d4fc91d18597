// TForm47: the text for the customer display, "Строка для дисплея"; keeps
// its text between openings.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm47 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm47(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // starts as "Проверка дисплея"
  QPushButton* Button1;  // "&Отсветить"
  QPushButton* Button2;  // "&Выйти"
};

extern TForm47* Form47;
