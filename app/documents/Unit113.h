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

  QLineEdit* Edit1 = nullptr;       // "&Индекс налога"
  QPlainTextEdit* Memo1 = nullptr;  // "&Дополнительные строки": AdditTax
  QPushButton* Button1 = nullptr;   // "&Выполнить"
  QPushButton* Button2 = nullptr;   // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm113> Form113;
