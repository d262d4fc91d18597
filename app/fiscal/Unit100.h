// TForm100: the one-number dialog "Параметры запроса документа"; each use
// sets its label. The box takes the digits only (Backspace too is refused)
// and keeps its text from one use to the next.
#pragma once

#include "RequestDialogs.h"

class TForm100 : public NumberDialog {
  Q_OBJECT
public:
  explicit TForm100(QWidget* parent = nullptr);

protected:
  void build() override;
};

extern FormRef<TForm100> Form100;
