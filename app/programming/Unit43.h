// TForm43: the payment parameters dialog, "Параметры платежа", for
// programming a payment type and for showing one; EnablePaymentDialog
// makes its inputs editable or read-only.
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm43 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm43(QWidget* parent = nullptr);

  QLineEdit* Edit1;       // "&Индекс платежа [0..15]", digits only
  QLineEdit* Edit2;       // "&Название платежа"
  QCheckBox* CheckBox1;   // "В&торая строка в названии"
  QCheckBox* CheckBox2;   // "Н&ужно ли сдавать сдачу"
  QLineEdit* Edit3;       // "Ин&декс валюты [0..1]", digits only
  QGroupBox* GroupBox1;   // "&Операции"
  QCheckBox* CheckBox3;   // "&Продажа": 1
  QCheckBox* CheckBox4;   // "&Возврат": 2
  QCheckBox* CheckBox5;   // "П&окупка": 4
  QLineEdit* Edit4;       // "&Курс пересчета в валюту 0"
  QPushButton* Button1;   // "Выполнить" or "Возврат"

  // The operations byte of the three boxes, and the boxes from one.
  int operations() const;
  void setOperations(int bits);
};

extern TForm43* Form43;

// Enables or disables the nine inputs of TForm43 together.
void EnablePaymentDialog(bool enabled);
