// TForm3: the extra data of a slip document, "Дополнительные данные для
// подкладного документа". Filled and read back with the opening dialog; its
// only way in is the opening dialog's hidden button, so it is never shown.
#pragma once

#include "Dialogs.h"

struct TDocumentFields;
class QLineEdit;
class QPushButton;

class TForm3 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm3(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // copies across: CopiesH
  QLineEdit* Edit2 = nullptr;      // copies down: CopiesV
  QLineEdit* Edit3 = nullptr;      // offset from the left: OffsL
  QLineEdit* Edit4 = nullptr;      // offset from the top: OffsT
  QLineEdit* Edit5 = nullptr;      // between lines: OffsBS
  QLineEdit* Edit6 = nullptr;      // between copies, down: OffsBH
  QLineEdit* Edit7 = nullptr;      // between copies, across: OffsBV
  QPushButton* Button1 = nullptr;  // "Возврат"

  // The copies and offsets of fields shown; and each, as it converts (a
  // whole number that fits its field), stored back into fields; false at the
  // first that does not, which has the focus when the dialog is shown again.
  void showSlipLayout(const TDocumentFields& fields);
  bool storeSlipLayout(TDocumentFields& fields) const;

protected:
  void build() override;
};

extern FormRef<TForm3> Form3;
