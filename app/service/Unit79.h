// TForm79: the fuel dispenser's answer, "Ответ на команду управления";
// created at start-up and never shown. Any key closes it.
#pragma once

#include "FuelAnswer.h"

class TForm79 : public FuelAnswer {
  Q_OBJECT
public:
  explicit TForm79(QWidget* parent = nullptr);

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;  // where the window system puts it
};

extern FormRef<TForm79> Form79;
