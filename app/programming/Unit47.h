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

  QLineEdit* Edit1 = nullptr;      // starts as "Проверка дисплея"
  QPushButton* Button1 = nullptr;  // "&Отсветить"
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // The text to show on the display, as typed.
  QString displayText() const;

protected:
  void build() override;
};

extern FormRef<TForm47> Form47;
