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

  // The payment index, the sum and the card name shown.
  void showTender(int payType, const QString& sum, const QString& cardName);
  // The payment index, when it converts (a whole number of a byte), into
  // payType; false otherwise, its box then having the focus when the dialog
  // is shown again.
  bool storePayType(quint8& payType) const;
  // The sum and the card name as typed; the card data, "|" between lines.
  QString sum() const;
  QString cardName() const;
  QString cardData() const;

protected:
  void build() override;
};

extern FormRef<TForm7> Form7;
