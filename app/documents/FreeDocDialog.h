// What the two free-form document dialogs (TForm12, TForm68) share: the
// document type, operator, sum and copies, the position buttons headed
// "Позиции реквизитов:", and the buttons of the free requisites, the page
// values, the image and the confirmation.
#pragma once

#include "Dialogs.h"

#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FreeDocDialog : public KktDialog {
  Q_OBJECT
public:
  RadioGroup* RadioGroup1;  // "&Тип документа"
  QLineEdit* Edit1;         // the operator, 15 characters
  QLineEdit* Edit2;         // "&Сумма", 14
  QLineEdit* Edit3;         // "К&оличество копий", 1
  QPushButton* Button8;     // "Д&ополнительные реквизиты"
  QPushButton* Button11;    // "Допо&лнительно...": the page values
  QPushButton* Button12;    // "О&браз": the image
  QPushButton* Button9;     // "&Выполнить" (mrOk)
  QPushButton* Button10;    // "&Отмена"

  // The document type chosen, as shown (empty when none is), and the sum as
  // typed.
  QString documentType() const;
  QString sum() const;

  // What "О&браз" shows; none: the button does nothing.
  std::function<void()> preview;

protected:
  FreeDocDialog(const QString& operatorLabel, QWidget* parent);
  // An edit box with its label under the document values.
  QLineEdit* addValue(const QString& label, int typed);
  // A position button: the line editor of position, captioned editorCaption.
  QPushButton* addPosition(const QString& caption, const QString& editorCaption, int position);
  // A button in the row above "&Выполнить".
  void addAction(QPushButton* button);
  QVBoxLayout* left_;

private:
  QGridLayout* values_;
  QGridLayout* positions_;
  QHBoxLayout* actions_;
  int positionCount_ = 0;
};

// The free requisites of FreeDocLayout in the list dialog (mode 1).
void EditFreeFields();
