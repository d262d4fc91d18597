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

  QLineEdit* Edit4;      // "&Индекс платежа [0..15]", digits only; keeps its last text
  QPushButton* Button1;  // "&Выполнить"
  QPushButton* Button2;  // "&Отмена"

  // Edit4 as an integer; nullopt when it does not convert (an empty box).
  std::optional<int> index() const;
  // Shows the dialog until its index converts (the warning between); false
  // when it closes otherwise.
  bool execForIndex(int& index);
};

extern TForm37* Form37;
