// TForm83 ("Коррекция системных часов"): the time, date and day of the week
// the register's system clock is set to in monitor mode.
#pragma once

#include "Dialogs.h"

class QDateTime;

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

  // The time, date and day of the week of now shown.
  void showClock(const QDateTime& now);
  // All three filled to their lengths (6, 6 and 2 characters); and the
  // three joined, as the clock command takes them.
  bool complete() const;
  QString clockText() const;

protected:
  void build() override;
};

extern FormRef<TForm83> Form83;
