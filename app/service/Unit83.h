// TForm83 ("Коррекция системных часов"): the time, date and day of the week
// the register's system clock is set to in monitor mode.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm83 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm83(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // "&Время" hhnnss
  QLineEdit* Edit2 = nullptr;  // "&Дата" ddmmyy
  QLineEdit* Edit3 = nullptr;  // "День &недели" 01 (Sunday) .. 07
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

protected:
  void build() override;
};

extern FormRef<TForm83> Form83;
