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

  QLineEdit* Edit1 = nullptr;      // "&Строка"
  QPushButton* Button1 = nullptr;  // "&Вывод": the text to the display
  QPushButton* Button2 = nullptr;  // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm46> Form46;
