// TForm103: "Электронный отчет по отделу", a value and a quantity for each
// document type. Created at start-up, never shown.
#pragma once

#include "Dialogs.h"

#include <array>

class QLabel;
class QPushButton;

class TForm103 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm103(QWidget* parent = nullptr);

  std::array<QLabel*, 6> Values;      // "0" each
  std::array<QLabel*, 6> Quantities;  // "Количество", "0" each
  QPushButton* Button1 = nullptr;     // "&Возврат"

protected:
  void build() override;
};

extern FormRef<TForm103> Form103;
