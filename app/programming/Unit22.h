// TForm22: the drawer parameters dialog, "Параметры денежного ящика".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm22 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm22(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "&Длина On-импульса"
  QLineEdit* Edit2 = nullptr;      // "Д&лина Off-импульса"
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

protected:
  void build() override;
};

extern FormRef<TForm22> Form22;
