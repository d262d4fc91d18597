// TForm19 ("Сертификация"): the serial number certification sends.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm19 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm19(QWidget* parent = nullptr);

  QLineEdit* Edit3 = nullptr;  // "&Серийный номер", at most 12 characters
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // The serial number shown, and as typed.
  void showSerial(const QString& serial);
  QString serial() const;

protected:
  void build() override;
};

extern FormRef<TForm19> Form19;
