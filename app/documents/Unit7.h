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

  QLineEdit* Edit3 = nullptr;       // "&Индекс платежа [0..15]": PayType
  QLineEdit* Edit1 = nullptr;       // "&Сумма:": TenderSum
  QLineEdit* Edit2 = nullptr;       // "&Название платежной карты:": CardName
  QPlainTextEdit* Memo1 = nullptr;  // card data: AdditTender
  QPushButton* Button1 = nullptr;   // "&Выполнить"
  QPushButton* Button2 = nullptr;   // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm7> Form7;
