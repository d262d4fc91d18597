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

  QLineEdit* Edit1;  // copies across: CopiesH
  QLineEdit* Edit2;  // copies down: CopiesV
  QLineEdit* Edit3;  // offset from the left: OffsL
  QLineEdit* Edit4;  // offset from the top: OffsT
  QLineEdit* Edit5;  // between lines: OffsBS
  QLineEdit* Edit6;  // between copies, down: OffsBH
  QLineEdit* Edit7;  // between copies, across: OffsBV
  QPushButton* Button1;  // "Возврат"
};

extern TForm3* Form3;
