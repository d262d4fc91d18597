// TForm108: the sale to a department, "Параметры товара (продажа в отдел)".
#pragma once

#include "Unit5.h"

class QLineEdit;

class TForm108 : public TSaleDialog {
  Q_OBJECT
public:
  explicit TForm108(QWidget* parent = nullptr);

  QLineEdit* Edit8 = nullptr;  // "От&дел:": WareDepart
  QLineEdit* Edit9 = nullptr;  // "Товар": Ware

  // The department and the goods shown; and each, as it converts (a whole
  // number of a byte), into department and ware; false at the first that
  // does not, which has the focus when the dialog is shown again.
  void showDepartment(int department, int ware);
  bool storeDepartment(quint8& department, quint8& ware) const;

protected:
  void build() override;
};

extern FormRef<TForm108> Form108;
