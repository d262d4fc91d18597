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

// The document values as the dialog shows them.
struct FreeDocValues {
  int docType = 0;  // the index of "&Тип документа"
  QString operatorName;
  QString sum;
  int copies = 0;
};

class FreeDocDialog : public KktDialog {
  Q_OBJECT
public:
  RadioGroup* RadioGroup1 = nullptr;  // "&Тип документа"
  QLineEdit* Edit1 = nullptr;         // the operator, 15 characters
  QLineEdit* Edit2 = nullptr;         // "&Сумма", 14
  QLineEdit* Edit3 = nullptr;         // "К&оличество копий", 1
  QPushButton* Button8 = nullptr;     // "Д&ополнительные реквизиты"
  QPushButton* Button11 = nullptr;    // "Допо&лнительно...": the page values
  QPushButton* Button12 = nullptr;    // "О&браз": the image
  QPushButton* Button9 = nullptr;     // "&Выполнить" (mrOk)
  QPushButton* Button10 = nullptr;    // "&Отмена"

  // The document type chosen, as shown (empty when none is), and the sum as
  // typed.
  QString documentType() const;
  QString sum() const;
  QString operatorName() const;

  void showValues(const FreeDocValues& values);
  // Each value as it converts: the type into docType when one is chosen, the
  // copies (a decimal integer of 32 bits, its low 8 kept) into copies, and the
  // sum checked; false at the first that does not, which has the focus when
  // the dialog is shown again.
  bool storeValues(quint8& docType, quint8& copies) const;

  // What "О&браз" shows; none: the button does nothing.
  std::function<void()> preview;

protected:
  FreeDocDialog(const QString& operatorLabel, QWidget* parent);
  // The shared controls; a form of this shape makes its own after them.
  void build() override;
  // An edit box with its label under the document values.
  QLineEdit* addValue(const QString& label, int typed);
  // A position button: the line editor of position, captioned editorCaption.
  QPushButton* addPosition(const QString& caption, const QString& editorCaption, int position);
  // A button in the row above "&Выполнить".
  void addAction(QPushButton* button);
  QVBoxLayout* left_ = nullptr;

private:
  QString operatorLabel_;
  QGridLayout* values_ = nullptr;
  QGridLayout* positions_ = nullptr;
  QHBoxLayout* actions_ = nullptr;
  int positionCount_ = 0;
};

// The free requisites of FreeDocLayout in the list dialog (mode 1).
void EditFreeFields();
