// TForm12: the free-form fiscal document on the receipt tape, on a slip, or
// with the check code (КПК) at its position: the document values, the fixed
// requisite positions, the page values and the free requisites.
#pragma once

#include "FreeDocDialog.h"

class TForm12 : public FreeDocDialog {
  Q_OBJECT
public:
  explicit TForm12(QWidget* parent = nullptr);

  // Edit1 "&Оператор", Edit2 "&Сумма", Edit3 "К&оличество копий"
  QLineEdit* Edit4 = nullptr;       // "&Индекс платежа [0..15]", 2 characters
  QPushButton* Button1 = nullptr;   // "С&ер.номер": position 0
  QPushButton* Button3 = nullptr;   // "&Номер док.": position 1
  QPushButton* Button5 = nullptr;   // "Д&ата": position 3
  QPushButton* Button2 = nullptr;   // "Врем&я": position 4
  QPushButton* Button4 = nullptr;   // "&ИНН": position 5
  QPushButton* Button6 = nullptr;   // "О&ператор": position 9
  QPushButton* Button7 = nullptr;   // "С&умма": position 10
  QPushButton* Button13 = nullptr;  // "Опе&рация": position 11, the КПК variant only
  QPushButton* Button14 = nullptr;  // "КПК": position 7, the КПК variant only

  // The payment index shown; and as it converts (a decimal integer of 32
  // bits, its low 8 kept) into payType; false when it does not, and the box
  // has the focus when the dialog is shown again.
  void showPaymentIndex(int payType);
  bool storePaymentIndex(quint8& payType) const;

  // The КПК variant: Button13 and Button14 shown.
  void setKpkVariant(bool on);
  bool kpkVariant() const;

protected:
  void build() override;
};

extern FormRef<TForm12> Form12;
