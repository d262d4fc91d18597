// TForm69: the sum of one payment line of the department document, with the
// line editor of its position.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm69 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm69(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "Сумма по виду оплаты"
  QPushButton* Button1 = nullptr;  // "&Принять" (mrOk)
  QPushButton* Button2 = nullptr;  // "&Выйти"
  QPushButton* Button3 = nullptr;  // "П&араметры строки": the line editor of position

  int position = 0;  // of the payment line: 12 + payment index

protected:
  void build() override;
};

extern FormRef<TForm69> Form69;

// The sum of payment index (0..15) of DeptDocSums in TForm69, captioned
// caption; nothing while the dialog is already open. A sum that does not
// convert brings the warning and the dialog again.
void EditPaySum(int index, const QString& caption);
