// TForm114: one tax, "Программирование налогов", for programming and for
// showing what the register answered.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

// One tax as its four boxes hold it.
struct TaxBoxes {
  QString index;
  QString name;
  QString percent;
  QString minimum;
};

class TForm114 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm114(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // "&Индекс налога [0..7]"
  QLineEdit* Edit2 = nullptr;  // "&Название налога"
  QLineEdit* Edit3 = nullptr;  // "&Процент"
  QLineEdit* Edit4 = nullptr;  // "&Минимальная ставка"
  RadioGroup* RadioGroup1 = nullptr;  // "&Тип расчета": 0 "включенный", 1 "не включенный"
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The boxes and the radio group enabled or not.
  void setEditable(bool editable);
  // The four boxes shown, and as typed; the index of "&Тип расчета" apart,
  // which a new tax keeps from the last use.
  void showTax(const TaxBoxes& tax);
  TaxBoxes tax() const;
  void setKind(int kind);
  int kind() const;
  // The index as typed; and refused: the box has the focus, its text
  // selected, when the dialog is shown again.
  QString indexText() const;
  void refuseIndex();

protected:
  void build() override;
};

extern FormRef<TForm114> Form114;
