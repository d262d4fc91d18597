// TForm113: the tax on a sale, "Налог на продажу".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm113 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm113(QWidget* parent = nullptr);

  QLineEdit* Edit1;       // "&Индекс налога"
  QPlainTextEdit* Memo1;  // "&Дополнительные строки": AdditTax
  QPushButton* Button1;   // "&Выполнить"
  QPushButton* Button2;   // "&Отмена"
};

extern TForm113* Form113;
