// TForm107: the barcode dialog "Печать щтрихкода". Nothing is preset or
// stored: each input keeps its last text.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm107 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm107(QWidget* parent = nullptr);

  QLineEdit* Edit4;         // "&Тип кода:": code type
  RadioGroup* RadioGroup2;  // "&Позиция символов": character position
  RadioGroup* RadioGroup3;  // "&Фонт"
  QLineEdit* Edit3;         // "&Ширина:"
  QLineEdit* Edit2;         // "&Высота:"
  QLineEdit* Edit1;         // "&Код:"
  QPushButton* Button1;     // "&Выполнить"
  QPushButton* Button2;     // "&Отмена"
};

extern TForm107* Form107;
