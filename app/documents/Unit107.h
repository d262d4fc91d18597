// TForm107: the barcode dialog "Печать щтрихкода". Nothing is preset or
// stored: each input keeps its last text.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

// What the barcode dialog gives.
struct BarcodeInput {
  quint8 height = 0;  // "&Высота:"
  quint8 width = 0;   // "&Ширина:"
  quint8 type = 0;    // "&Тип кода:"
  int position = 0;   // "&Позиция символов": its index
  int font = 0;       // "&Фонт": its index
  QString code;       // "&Код:"
};

class TForm107 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm107(QWidget* parent = nullptr);

  QLineEdit* Edit4 = nullptr;         // "&Тип кода:": code type
  RadioGroup* RadioGroup2 = nullptr;  // "&Позиция символов": character position
  RadioGroup* RadioGroup3 = nullptr;  // "&Фонт"
  QLineEdit* Edit3 = nullptr;         // "&Ширина:"
  QLineEdit* Edit2 = nullptr;         // "&Высота:"
  QLineEdit* Edit1 = nullptr;         // "&Код:"
  QPushButton* Button1 = nullptr;     // "&Выполнить"
  QPushButton* Button2 = nullptr;     // "&Отмена"

  // The height, the width and the type, each as it converts (a whole number
  // of a byte), then the choices and the code, into in; false at the first
  // number that does not, which has the focus when the dialog is shown again.
  bool storeBarcode(BarcodeInput& in) const;

protected:
  void build() override;
};

extern FormRef<TForm107> Form107;
