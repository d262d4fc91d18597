// TForm70: the editor of one department, "Параметры отдела".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;
struct DeptRecord;

class TForm70 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm70(QWidget* parent = nullptr);

  QLineEdit* Edit1;      // "&Номер", 3 characters; has the focus when shown
  QLineEdit* Edit2;      // "&Отдел", 22 characters
  QPushButton* Button1;  // "&Сохранить" (mrOk)
  QPushButton* Button3;  // "&Выйти"

  // The department number and name shown.
  void showDepartment(int number, const QString& name);
  // The number (its low byte) and the name into record; false, and record
  // unchanged, when the number does not convert.
  bool storeDepartment(DeptRecord& record) const;

protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm70* Form70;
