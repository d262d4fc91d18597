// TForm72: a command to a fuel dispenser, "Команда управления ТРК"; created
// at start-up and never shown.
#pragma once

#include "CentredDialog.h"

class QLineEdit;
class QPushButton;

class TForm72 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm72(QWidget* parent = nullptr);

  QLineEdit* Edit1;          // "&Номер ТРК"
  RadioGroup* RadioGroup1;   // "Команда ТРК"
  QLineEdit* Edit2;          // "&Доза/скорость/параметры"
  QPushButton* Button1;      // "&Применить"
  QPushButton* Button2;      // "&Выйти"

  // "Параметры" chosen: Edit2 disabled and "0"; otherwise enabled.
  void RadioGroup1Exit();

protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm72* Form72;
