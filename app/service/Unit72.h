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

  QLineEdit* Edit1 = nullptr;         // "&Номер ТРК"
  RadioGroup* RadioGroup1 = nullptr;  // "Команда ТРК"
  QLineEdit* Edit2 = nullptr;         // "&Доза/скорость/параметры"
  QPushButton* Button1 = nullptr;     // "&Применить"
  QPushButton* Button2 = nullptr;     // "&Выйти"

  // "Параметры" chosen: Edit2 disabled and "0"; otherwise enabled.
  void RadioGroup1Exit();

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm72> Form72;
