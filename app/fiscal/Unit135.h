// TForm135: the journal's document number dialog "Параметры запроса
// документа"; its box takes any character and keeps its text.
#pragma once

#include "RequestDialogs.h"

class TForm135 : public NumberDialog {
  Q_OBJECT
public:
  explicit TForm135(QWidget* parent = nullptr);
};

extern FormRef<TForm135> Form135;
