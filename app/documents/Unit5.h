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

protected:
  void build() override;
};

extern FormRef<TForm5> Form5;
