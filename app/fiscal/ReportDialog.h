// The two fiscal memory report dialogs share one shape: the inspector's
// password, the first and last value of the interval, and two buttons.
#pragma once

#include "Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

class FiscalReportDialog : public KktDialog {
  Q_OBJECT
public:
  // passwordKeys and valueKeys: what the password and the two value boxes
  // accept from the keyboard.
  FiscalReportDialog(const QString& caption, const KeyFilter& passwordKeys,
                     const KeyFilter& valueKeys, QWidget* parent);

  QLabel* Label1 = nullptr;         // "&Пароль"
  QLabel* Label2 = nullptr;         // the first value
  QLabel* Label3 = nullptr;         // the last value
  QLineEdit* Edit1 = nullptr;       // the password
  QLineEdit* Edit2 = nullptr;       // the first value
  QLineEdit* Edit3 = nullptr;       // the last value
  QPushButton* Button9 = nullptr;   // "&Выполнить"
  QPushButton* Button10 = nullptr;  // "&Отмена"

  // Before each showing: the help context of the report, every box empty.
  void prepare(int helpContext);
  // The password and the first and last value as typed.
  QString password() const;
  QString firstValue() const;
  QString lastValue() const;

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;

private:
  KeyFilter passwordKeys_, valueKeys_;
};
