// TForm11: the editor of one non-fiscal free line, "Параметры произвольной
// строки".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm11 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm11(QWidget* parent = nullptr);

  QLineEdit* Edit3 = nullptr;      // "&Текст:", 88 characters; keeps the text it last held
  QPushButton* Button1 = nullptr;  // "&Сохранить" (mrYes)
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The free line shown, and the line as typed.
  void showLine(const QString& line);
  QString line() const;

protected:
  void build() override;
};

extern FormRef<TForm11> Form11;
