// TForm5: the sale dialog "Параметры товара", and the controls it shares
// with the sale to a department (TForm108).
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The decimal separators of a quantity: "." and "," whatever the locale
// (the price and the sum are typed with "." too).
extern const QString kQuantitySeparators;

// What both sale dialogs show and give back, as typed.
struct SaleInput {
  QString wareCode;  // "&Артикул (код) товара:"
  QString price;
  QString count;    // the quantity
  QString measure;  // "&Ед.изм."
};

// The inputs both sale dialogs have, under the same names.
class TSaleDialog : public KktDialog {
  Q_OBJECT
public:
  using KktDialog::KktDialog;

  QLineEdit* Edit2 = nullptr;       // "&Артикул (код) товара:": WareCode
  QLineEdit* Edit4 = nullptr;       // price: Price
  QLineEdit* Edit5 = nullptr;       // quantity: Count
  QLineEdit* Edit6 = nullptr;       // "&Ед.изм.": Measure
  QPlainTextEdit* Memo1 = nullptr;  // AdditItem
  QPushButton* Button1 = nullptr;   // "&Выполнить"
  QPushButton* Button2 = nullptr;   // "&Отмена"

  // The item shown; and as typed.
  void showItem(const SaleInput& in);
  SaleInput item() const;
  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;

protected:
  // Edit5: at most three characters after a decimal separator.
  void setQuantityFilter();
};

class TForm5 : public TSaleDialog {
  Q_OBJECT
public:
  explicit TForm5(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // "&Наименование товара(услуги):": WareName
  QLineEdit* Edit3 = nullptr;  // "От&дел:": SecID
  QLineEdit* Edit7 = nullptr;  // "Номер &отдела:": WareType

  // The name, the section and the department number shown; the name and the
  // section as typed; the department number, when it converts (a whole
  // number of a byte), into type, false otherwise (its box then has the focus
  // when the dialog is shown again).
  void showWare(const QString& name, const QString& section, int type);
  QString wareName() const;
  QString section() const;
  bool storeWareType(quint8& type) const;

protected:
  void build() override;
};

extern FormRef<TForm5> Form5;
