// TForm7: the tender dialog "Расчет операции". Its memo holds the card data
// of the payment slip; the program never fills it.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm7 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm7(QWidget* parent = nullptr);

  QLineEdit* Edit3;       // "&Индекс платежа [0..15]": PayType
  QLineEdit* Edit1;       // "&Сумма:": TenderSum
  QLineEdit* Edit2;       // "&Название платежной карты:": CardName
  QPlainTextEdit* Memo1;  // card data: AdditTender
  QPushButton* Button1;   // "&Выполнить"
  QPushButton* Button2;   // "&Отмена"
};

extern TForm7* Form7;
