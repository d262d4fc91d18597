// TForm43: the payment parameters dialog, "Параметры платежа", for
// programming a payment type and for showing one; EnablePaymentDialog
// makes its inputs editable or read-only.
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// One payment type as the dialog shows it.
struct PaymentShown {
  int index = 0;
  QString name;
  bool twoLines = false;  // "В&торая строка в названии"
  bool change = false;    // "Н&ужно ли сдавать сдачу"
  int currency = 0;
  int operations = 0;  // 1 sale, 2 return, 4 purchase
  QString rate;
};

// What the dialog holds for programming beside the index and currency.
struct PaymentTyped {
  QString name;
  bool twoLines = false;
  bool change = false;
  int operations = 0;
  QString rate;
};

class TForm43 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm43(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "&Индекс платежа [0..15]", digits only
  QLineEdit* Edit2 = nullptr;      // "&Название платежа"
  QCheckBox* CheckBox1 = nullptr;  // "В&торая строка в названии"
  QCheckBox* CheckBox2 = nullptr;  // "Н&ужно ли сдавать сдачу"
  QLineEdit* Edit3 = nullptr;      // "Ин&декс валюты [0..1]", digits only
  QGroupBox* GroupBox1 = nullptr;  // "&Операции"
  QCheckBox* CheckBox3 = nullptr;  // "&Продажа": 1
  QCheckBox* CheckBox4 = nullptr;  // "&Возврат": 2
  QCheckBox* CheckBox5 = nullptr;  // "П&окупка": 4
  QLineEdit* Edit4 = nullptr;      // "&Курс пересчета в валюту 0"
  QPushButton* Button1 = nullptr;  // "Выполнить" or "Возврат"

  // The operations byte of the three boxes, and the boxes from one.
  int operations() const;
  void setOperations(int bits);
  // For a new payment type: the inputs enabled, the name emptied, the rate
  // 1 and Button1 "Выполнить".
  void showNew();
  // The index as typed; and refused: the box has the focus, its text
  // selected, when the dialog is shown again.
  QString indexText() const;
  void refuseIndex();
  // The currency index as typed, and refused as the index is.
  QString currencyText() const;
  void refuseCurrency();
  PaymentTyped typed() const;
  // payment shown read-only, Button1 captioned button; the modal result.
  int showPayment(const PaymentShown& payment, const QString& button);

protected:
  void build() override;
};

extern FormRef<TForm43> Form43;

// Enables or disables the nine inputs of TForm43 together.
void EnablePaymentDialog(bool enabled);
