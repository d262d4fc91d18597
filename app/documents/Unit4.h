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

  RadioGroup* RadioGroup1;  // "&Тип документа": DocType
  QLineEdit* Edit6;         // "&Номер счета": AccountNo
  QLineEdit* Edit1;         // "&Кассир(оператор)": OperName
  QLineEdit* Edit2;         // "Ко&личество копий": Copies
  QLineEdit* Edit3;         // "&Столик(комната,ТРК)": TableNo
  QLineEdit* Edit4;         // "&Место": PlaceNo
  QPlainTextEdit* Memo1;    // AdditStart
  QPushButton* Button1;     // "&Выполнить"
  QPushButton* Button2;     // "&Отмена"
  QPushButton* Button3;     // "&Дополнительно...": opens TForm3

private:
  void Button3Click();
};

extern TForm4* Form4;
