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

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 =
      nullptr;  // at most 2 characters, no filter; starts as "0", keeps the last entry
  QPushButton* Button1 = nullptr;  // "&Выполнить"

  // Caption and label for one use.
  void prepare(const QString& caption, const QString& label);
  // The index as typed; and refused: the box has the focus, its text
  // selected, when the dialog is shown again.
  QString indexText() const;
  void refuseIndex();

protected:
  void build() override;
};

extern FormRef<TForm41> Form41;
