// TForm18: the date and time dialog, "Установка даты и времени"; created at
// start-up and never shown (the register takes the computer's clock).
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm18 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm18(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "Новая &дата (DDMMYY)"
  QLineEdit* Edit2 = nullptr;      // "Новое в&ремя (MMНН)"
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm18> Form18;
