// TForm108: the sale to a department, "Параметры товара (продажа в отдел)".
#pragma once

#include "Unit5.h"

class QLineEdit;

class TForm108 : public TSaleDialog {
  Q_OBJECT
public:
  explicit TForm108(QWidget* parent = nullptr);

  QLineEdit* Edit8 = nullptr;  // "От&дел:": WareDepart
  QLineEdit* Edit9 = nullptr;  // "Товар": Ware

protected:
  void build() override;
};

extern FormRef<TForm108> Form108;
