// TForm4: the receipt opening dialog. Its designed caption is the slip
// document's, "Открытие подкладного документа"; the opening command shows it
// with its own caption and creates it anew each time.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The six document types, by their number.
QStringList DocumentTypes();

class TForm4 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm4(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "&Тип документа": DocType
  QLineEdit* Edit6 = nullptr;         // "&Номер счета": AccountNo
  QLineEdit* Edit1 = nullptr;         // "&Кассир(оператор)": OperName
  QLineEdit* Edit2 = nullptr;         // "Ко&личество копий": Copies
  QLineEdit* Edit3 = nullptr;         // "&Столик(комната,ТРК)": TableNo
  QLineEdit* Edit4 = nullptr;         // "&Место": PlaceNo
  QPlainTextEdit* Memo1 = nullptr;    // AdditStart
  QPushButton* Button1 = nullptr;     // "&Выполнить"
  QPushButton* Button2 = nullptr;     // "&Отмена"
  QPushButton* Button3 = nullptr;     // "&Дополнительно...": opens TForm3

protected:
  void build() override;

private:
  void Button3Click();
};

extern FormRef<TForm4> Form4;
