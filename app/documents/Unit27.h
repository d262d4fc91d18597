// TForm27: the shift-opening dialog "Открытие смены".
#pragma once

#include "Dialogs.h"

class QPlainTextEdit;
class QPushButton;

class TForm27 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm27(QWidget* parent = nullptr);

  static constexpr int kMemoLength = 200;

  QPlainTextEdit* Memo1;  // "Пр&оизвольные" "данные", 200 characters typed
  QPushButton* Button1;   // "&Применить"
  QPushButton* Button2;   // "&Выйти"
};

extern TForm27* Form27;
