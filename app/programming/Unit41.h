// TForm41: the index of a payment type or a tax to read; each use sets its
// caption and label.
#pragma once

#include "Dialogs.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm41 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm41(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;      // at most 2 characters, no filter; starts as "0", keeps the last entry
  QPushButton* Button1;  // "&Выполнить"

  // Caption and label for one use.
  void prepare(const QString& caption, const QString& label);
};

extern TForm41* Form41;
