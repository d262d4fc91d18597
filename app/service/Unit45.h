// TForm45: the countdown of a command-block delay or wait-loop pause, moved
// on by the main window's Timer1.
#pragma once

#include "CentredDialog.h"

class QProgressBar;
class QPushButton;

class TForm45 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm45(QWidget* parent = nullptr);

  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;  // "&Прервать", modal result 1

  // The bar at 0 of total seconds, then at seconds passed.
  void startAt(int total);
  void showPassed(int seconds);

protected:
  void build() override;
};

extern FormRef<TForm45> Form45;
