// TForm102: "Запос отчета по отделам". Created at start-up, never shown.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm102 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm102(QWidget* parent = nullptr);

  QLineEdit* Edit1;          // "Номер отдела", one digit, digits only
  RadioGroup* RadioGroup1;   // "В&ид платежа"
  QPushButton* Button1;      // "&Принять"
};

extern TForm102* Form102;
