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

  QPlainTextEdit* Memo1 = nullptr;  // "Пр&оизвольные" "данные", 200 characters typed
  QPushButton* Button1 = nullptr;  // "&Применить"
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;

protected:
  void build() override;
};

extern FormRef<TForm27> Form27;
