// TForm88: the answer to a new stock value of a petroleum product, "Ответ на
// команду установки кол-ва остатков НП"; created at start-up, never shown.
#pragma once

#include "FuelAnswer.h"

class TForm88 : public FuelAnswer {
  Q_OBJECT
public:
  explicit TForm88(QWidget* parent = nullptr);

protected:
  void build() override;
};

extern FormRef<TForm88> Form88;
