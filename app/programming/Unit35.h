// TForm35: the presenter, "Установки презентера": three radio groups, each
// starting with its first item and keeping the last choice.
#pragma once

#include "Dialogs.h"

class QPushButton;

class TForm35 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm35(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1;  // "Режим"
  RadioGroup* RadioGroup2;  // "Презентация"
  RadioGroup* RadioGroup3;  // "Действие"
  QPushButton* Button1;     // "&Выполнить" (6)
  QPushButton* Button2;     // "&Отмена"
};

extern TForm35* Form35;
