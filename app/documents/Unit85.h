// TForm85: the editor of one component of the department document,
// "Параметры составляющей".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm85 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm85(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "С&оставляющая"
  QLineEdit* Edit2;      // "С&умма", money text
  QPushButton* Button2;  // "&Сохранить" (mrOk)
  QPushButton* Button1;  // "&Выйти"
};

extern TForm85* Form85;
