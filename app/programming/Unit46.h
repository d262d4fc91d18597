// TForm46: a display form, "Вывод на дисплей"; created at start-up and never
// shown.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm46 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm46(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "&Строка"
  QPushButton* Button1;  // "&Вывод": the text to the display
  QPushButton* Button2;  // "&Отмена"
};

extern TForm46* Form46;
