// TForm70: the editor of one department, "Параметры отдела".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm70 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm70(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "&Номер", 3 characters; has the focus when shown
  QLineEdit* Edit2;      // "&Отдел", 22 characters
  QPushButton* Button1;  // "&Сохранить" (mrOk)
  QPushButton* Button3;  // "&Выйти"

protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm70* Form70;
