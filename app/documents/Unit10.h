// TForm10: one non-fiscal line, "Печать произвольной строки".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm10 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm10(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "&Строка:", 40 characters
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The line shown, and as typed.
  void showLine(const QString& line);
  QString line() const;

protected:
  void build() override;
};

extern FormRef<TForm10> Form10;
