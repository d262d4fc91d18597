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

  QLineEdit* Edit1 = nullptr;      // "&Номер", 3 characters; has the focus when shown
  QLineEdit* Edit2 = nullptr;      // "&Отдел", 22 characters
  QPushButton* Button1 = nullptr;  // "&Сохранить" (mrOk)
  QPushButton* Button3 = nullptr;  // "&Выйти"

  // The department number and name shown.
  void showDepartment(int number, const QString& name);
  // The number (its low byte) and the name into record; false, and record
  // unchanged, when the number does not convert.
  bool storeDepartment(DeptRecord& record) const;

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm70> Form70;
