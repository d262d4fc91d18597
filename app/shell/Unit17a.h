// TForm17a: the TCP address dialog "Ввод адреса TCP".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm17a : public KktDialog {
  Q_OBJECT
public:
  explicit TForm17a(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "&Имя сервера"
  QLineEdit* Edit2;      // "&Порт"
  QPushButton* Button1;  // "&Применить"
  QPushButton* Button2;  // "&Выйти"
};

extern TForm17a* Form17a;
