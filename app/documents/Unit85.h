// TForm85: the editor of one component of the department document,
// "Параметры составляющей".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm85 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm85(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "С&оставляющая"
  QLineEdit* Edit2 = nullptr;      // "С&умма", money text
  QPushButton* Button2 = nullptr;  // "&Сохранить" (mrOk)
  QPushButton* Button1 = nullptr;  // "&Выйти"

  // The component number and its sum shown.
  void showComponent(int number, qint32 sum);
  // The number (its low byte) and the sum in hundredths; false, and both
  // unchanged, when one does not convert (its box has the focus when the
  // editor is shown again).
  bool storeComponent(quint8& number, qint32& sum) const;

protected:
  void build() override;
};

extern FormRef<TForm85> Form85;
