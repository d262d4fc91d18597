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

  QLineEdit* Edit4 = nullptr;         // "&Тип кода:": code type
  RadioGroup* RadioGroup2 = nullptr;  // "&Позиция символов": character position
  RadioGroup* RadioGroup3 = nullptr;  // "&Фонт"
  QLineEdit* Edit3 = nullptr;         // "&Ширина:"
  QLineEdit* Edit2 = nullptr;         // "&Высота:"
  QLineEdit* Edit1 = nullptr;         // "&Код:"
  QPushButton* Button1 = nullptr;     // "&Выполнить"
  QPushButton* Button2 = nullptr;     // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm107> Form107;
