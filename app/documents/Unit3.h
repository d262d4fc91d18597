// TForm3: the extra data of a slip document, "Дополнительные данные для
// подкладного документа". Filled and read back with the opening dialog; its
// only way in is the opening dialog's hidden button, so it is never shown.
#pragma once

#include "Dialogs.h"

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

protected:
  void build() override;
};

extern FormRef<TForm3> Form3;
