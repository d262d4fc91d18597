// TForm21 ("Параметры запроса"): address and count of a memory request, in
// hexadecimal, and the eight-digit address form.
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm21 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm21(QWidget* parent = nullptr);

  QLineEdit* Edit1;  // "&Адрес"
  QLineEdit* Edit2;  // "&Количество"
  QCheckBox* CheckBox1;
  QPushButton* Button1;
  QPushButton* Button2;
};

extern TForm21* Form21;
