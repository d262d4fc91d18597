// The EKLZ and journal request dialogs share two shapes: an interval (a
// title above "&Начало" and "&Конец", room below for what each adds) and
// one number under a label; both close with "&Применить" or "&Выйти".
#pragma once

#include "Dialogs.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class IntervalDialog : public KktDialog {
  Q_OBJECT
public:
  // maxLength: what each of the two boxes takes.
  IntervalDialog(const QString& caption, int maxLength, QWidget* parent);

  QLabel* Label1;        // the title above the two boxes
  QLineEdit* Edit3;      // "&Начало"
  QLineEdit* Edit4;      // "&Конец"
  QPushButton* Button1;  // "&Применить"
  QPushButton* Button2;  // "&Выйти"

protected:
  // Row 3 of the grid is free for the dialog's own control; the buttons follow.
  QGridLayout* grid;
};

class NumberDialog : public KktDialog {
  Q_OBJECT
public:
  NumberDialog(const QString& label, const KeyFilter& keys, QWidget* parent);

  QLabel* Label3;
  QLineEdit* Edit3;      // at most 10 characters; keeps its text from one use to the next
  QPushButton* Button1;  // "&Применить"
  QPushButton* Button2;  // "&Выйти"
};
