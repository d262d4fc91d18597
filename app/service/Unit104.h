// TForm104: a sale by sum at a fuel station, "Продажа через сумму (нефть)";
// created at start-up and never shown.
#pragma once

#include "CentredDialog.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm104 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm104(QWidget* parent = nullptr);

  // Edit1 to Edit7: name, article, department, price, sum, unit, goods type.
  std::array<QLineEdit*, 7> Edits{};
  QPlainTextEdit* Memo1 = nullptr;  // "До&полнительные строки"
  QPushButton* Button1 = nullptr;   // "&Выполнить"
  QPushButton* Button2 = nullptr;   // "&Отмена"

protected:
  void build() override;
  // Enter moves on to the next control and still reaches the control.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern FormRef<TForm104> Form104;
