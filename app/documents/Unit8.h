// TForm8: the discount or markup dialog "Скидка/наценка на операцию".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm8 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm8(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1;  // "В&ид операции": OType, 0 markup, 1 discount
  QLineEdit* Edit1;         // "&Процент:": Percent
  QLineEdit* Edit2;         // "&Сумма:": Sum
  QPlainTextEdit* Memo1;    // AdditComission
  QPushButton* Button1;     // "&Выполнить"
  QPushButton* Button2;     // "&Отмена"
};

extern TForm8* Form8;
