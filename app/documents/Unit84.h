// TForm84: "Строка для вывода на принтер". Created at start-up, never shown.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm84 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm84(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "Строка"; Enter moves to Button1
  QPushButton* Button1 = nullptr;  // "&Печать"
  QPushButton* Button2 = nullptr;  // "&Выйти"

protected:
  void build() override;
};

extern FormRef<TForm84> Form84;
