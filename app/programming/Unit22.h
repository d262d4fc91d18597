// TForm22: the drawer parameters dialog, "Параметры денежного ящика".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm22 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm22(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "&Длина On-импульса"
  QLineEdit* Edit2;      // "Д&лина Off-импульса"
  QPushButton* Button1;  // "&Выполнить"
  QPushButton* Button2;  // "&Отмена"
};

extern TForm22* Form22;
