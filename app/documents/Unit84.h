// TForm84: "Строка для вывода на принтер". Created at start-up, never shown.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm84 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm84(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "Строка"; Enter moves to Button1
  QPushButton* Button1;  // "&Печать"
  QPushButton* Button2;  // "&Выйти"
};

extern TForm84* Form84;
