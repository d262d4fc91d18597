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

// What the opening dialog shows and gives back besides the copies and the
// extra lines, as typed or chosen.
struct OpenDocInput {
  QString operName;   // "&Кассир(оператор)"
  int docType = 0;    // "&Тип документа": its index, -1 when none chosen
  QString tableNo;    // "&Столик(комната,ТРК)"
  QString placeNo;    // "&Место"
  QString accountNo;  // "&Номер счета"
};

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

  // The document's fields and the copies shown; and the fields as typed.
  void showDocument(const OpenDocInput& in, int copies);
  OpenDocInput document() const;
  // The copies, when they convert (a whole number of a byte), into copies;
  // false otherwise, the box having the focus when the dialog is shown again.
  bool storeCopies(quint8& copies) const;
  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;
  // Hides "&Дополнительно...": a document on the receipt tape has no slip
  // extras.
  void hideSlipExtras();

protected:
  void build() override;

private:
  void Button3Click();
};

extern FormRef<TForm4> Form4;
