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

  // The two pulse lengths shown; and each, as it converts (a decimal
  // integer of 32 bits, its low 8 kept), into on and off; false at the first
  // that does not, which has the focus when the dialog is shown again.
  void showPulses(int on, int off);
  bool storePulses(quint8& on, quint8& off) const;

protected:
  void build() override;
};

extern FormRef<TForm22> Form22;
