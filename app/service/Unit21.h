// TForm21 ("Параметры запроса"): address and count of a memory request, in
// hexadecimal, and the eight-digit address form.
#pragma once

#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm21 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm21(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // "&Адрес"
  QLineEdit* Edit2 = nullptr;  // "&Количество"
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // The address and the count typed, hexadecimal; false when one does not
  // convert. "&Расшир." as checked.
  bool area(quint32& address, quint32& count) const;
  bool extended() const;

protected:
  void build() override;
};

extern FormRef<TForm21> Form21;
