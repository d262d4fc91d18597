// TForm68: the free-form fiscal document to a department, on the receipt
// tape or a slip: the document values, department and goods item, the
// payment lines to carry with their sums, the components, the fixed
// requisite positions, the page values and the free requisites.
#pragma once

#include "FreeDocDialog.h"

class QListWidget;

class TForm68 : public FreeDocDialog {
  Q_OBJECT
public:
  explicit TForm68(QWidget* parent = nullptr);

  // Edit1 "&Фамилия оператора:", Edit2 "&Сумма", Edit3 "К&оличество копий"
  QLineEdit* Edit4 = nullptr;        // "Отдел", 3 digits
  QLineEdit* Edit7 = nullptr;        // "Товар", 3 digits
  QListWidget* GroupBox1 = nullptr;  // the payments, each with its check mark
  QPushButton* Button1 = nullptr;    // "С&ер.номер": position 0
  QPushButton* Button3 = nullptr;    // "&Номер док.": position 1
  QPushButton* Button13 = nullptr;   // "Номер опер.": position 2
  QPushButton* Button5 = nullptr;    // "Д&ата": position 3
  QPushButton* Button2 = nullptr;    // "Врем&я": position 4
  QPushButton* Button4 = nullptr;    // "&ИНН": position 5
  QPushButton* Button66 = nullptr;   // "Отдел": position 6
  QPushButton* Button14 = nullptr;   // "Товар": position 8
  QPushButton* Button6 = nullptr;    // "О&ператор": position 9
  QPushButton* Button7 = nullptr;    // "С&умма": position 10
  QPushButton* Button17 = nullptr;   // "Составляющие..."

  // The check marks from DeptPayCheck, and the entries checked now.
  void showPayChecks();
  bool payChecked(int index) const;
  // The department and goods inputs as numbers (0 when one does not convert).
  int department() const;
  int goods() const;
  // The department and goods shown; and each as it converts (a decimal
  // integer of 32 bits, its low 8 kept); false at the first that does not,
  // which has the focus when the dialog is shown again.
  void showDepartment(int department, int goods);
  bool storeDepartment(quint8& department, quint8& goods) const;

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The payment sum of the selected entry.
  void editSelectedSum();
  bool filling_ = false;
};

extern FormRef<TForm68> Form68;

// The components of DeptDocSums in the list dialog (mode 4).
void EditComponents();
