// TForm113: the tax on a sale, "Налог на продажу".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm113 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm113(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;       // "&Индекс налога"
  QPlainTextEdit* Memo1 = nullptr;  // "&Дополнительные строки": AdditTax
  QPushButton* Button1 = nullptr;   // "&Выполнить"
  QPushButton* Button2 = nullptr;   // "&Отмена"

  // The tax index shown; and, when it converts (a whole number of a byte),
  // into index; false otherwise, its box then having the focus when the
  // dialog is shown again.
  void showTaxIndex(int index);
  bool storeTaxIndex(quint8& index) const;
  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;

protected:
  void build() override;
};

extern FormRef<TForm113> Form113;
