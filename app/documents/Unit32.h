// TForm32: the line editor of one fixed requisite position of the layout,
// "Параметры строки": its line, column, font and attribute boxes.
#pragma once

#include "AttrBoxes.h"
#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TForm32 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm32(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;         // "&Строка"
  QLineEdit* Edit2 = nullptr;         // "&Колонка"
  RadioGroup* RadioGroup1 = nullptr;  // "&Шрифт": "(9x9)", "(7x9)"
  QGroupBox* GroupBox1 = nullptr;     // "&Параметры документа"
  QCheckBox* CheckBox1 = nullptr;     // "Высокая плотность" (08h)
  QCheckBox* CheckBox2 = nullptr;     // "Удвоенная высота" (10h)
  QCheckBox* CheckBox3 = nullptr;     // "Удвоенная щирина" (20h)
  QCheckBox* CheckBox4 = nullptr;     // "Подчеркивание" (80h)
  QPushButton* Button1 = nullptr;     // "&Возврат" (mrOk)

  AttrBoxes boxes() const;

protected:
  void build() override;
};

extern FormRef<TForm32> Form32;

// The line editor on fixed position p of FreeDocLayout, captioned caption:
// on "&Возврат" its line and column (16 bits each, the line stored even when
// the column then does not convert: the warning and the editor again) and
// its attribute (the font bit and the four boxes, no other bit).
void EditPositionParams(const QString& caption, int position);
