// TForm102: "Запос отчета по отделам". Created at start-up, never shown.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm102 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm102(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;         // "Номер отдела", one digit, digits only
  RadioGroup* RadioGroup1 = nullptr;  // "В&ид платежа"
  QPushButton* Button1 = nullptr;     // "&Принять"

protected:
  void build() override;
};

extern FormRef<TForm102> Form102;
