// TForm48: the cash dialog "Подкрепление/Инкассация", for cash in and out.
#pragma once

#include "Dialogs.h"

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The memo of the extra lines in the grid's row, labelled "Пр&оизвольные"
// over "данные"; also used by the shift-opening dialog.
void addExtraLinesMemo(QGridLayout* grid, int row, QPlainTextEdit* memo);

class TForm48 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm48(QWidget* parent = nullptr);

  // The longest sum the register takes; a longer text would be cut before
  // it is sent, so the box takes no more.
  static constexpr int kSumLength = 14;

  QLineEdit* Edit1 = nullptr;       // "&Сумма"; keeps the text of its last use
  QPlainTextEdit* Memo1 = nullptr;  // "Пр&оизвольные" "данные"
  QPushButton* Button1 = nullptr;   // "&Принять"
  QPushButton* Button2 = nullptr;   // "&Выход"

  // The extra lines shown ("|" between lines); the sum and the extra lines
  // as typed.
  void showExtraLines(const QString& lines);
  QString sum() const;
  QString extraLines() const;

protected:
  void build() override;
};

extern FormRef<TForm48> Form48;
