// TForm35: the presenter, "Установки презентера": three radio groups, each
// starting with its first item and keeping the last choice.
#pragma once

#include "Dialogs.h"

class QPushButton;

class TForm35 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm35(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "Режим"
  RadioGroup* RadioGroup2 = nullptr;  // "Презентация"
  RadioGroup* RadioGroup3 = nullptr;  // "Действие"
  QPushButton* Button1 = nullptr;     // "&Выполнить" (6)
  QPushButton* Button2 = nullptr;     // "&Отмена"

  // The item indexes of "Режим", "Презентация" and "Действие".
  int mode() const;
  int presentation() const;
  int action() const;

protected:
  void build() override;
};

extern FormRef<TForm35> Form35;
