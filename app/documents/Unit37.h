// TForm37: the payment index dialog; each caller sets its caption.
#pragma once

#include "Dialogs.h"

#include <optional>

class QLineEdit;
class QPushButton;

class TForm37 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm37(QWidget* parent = nullptr);

  QLineEdit* Edit4 = nullptr;  // "&Индекс платежа [0..15]", digits only; keeps its last text
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // Edit4 as an integer; nullopt when it does not convert (an empty box).
  std::optional<int> index() const;
  // Shows the dialog until its index converts (the warning between); false
  // when it closes otherwise.
  bool execForIndex(int& index);
  // The payment index as typed.
  QString indexText() const;

protected:
  void build() override;
};

extern FormRef<TForm37> Form37;
