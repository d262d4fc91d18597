// The image viewer's display forms: small modal windows that decode the
// memory behind a field of the structured view (a text buffer, the
// electronic journal, the processor registers, the clock, status bits,
// arrays of records). Each form is a row of a table; created at start-up.
#pragma once

#include "Dialogs.h"

#include "MemoryFields.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLayout;
class QVBoxLayout;
class QLineEdit;
class QPushButton;

struct ImageFormLayout;

class ImageForm : public KktDialog {
  Q_OBJECT
public:
  explicit ImageForm(const ImageFormLayout& layout, QWidget* parent = nullptr);

  const ImageFormLayout& layout() const { return layout_; }
  // Fills the values and boxes from the record at p (index i of an array).
  void fill(const memimg::MemoryView& m, qint64 p, int index, int textLength = 0);
  QString valueText(int row) const;
  bool boxChecked(int box) const;
  QPushButton* button(int i) const { return buttons_.value(i); }
  QLineEdit* Edit1 = nullptr;  // the text buffer's line

protected:
  void build() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The inner layout in a captioned group box, or bare without a caption;
  // returns the widget its controls belong to.
  QWidget* placeGroup(QVBoxLayout* v, const char* caption, QLayout* inner);
  const ImageFormLayout& layout_;
  QList<QLabel*> values_;
  QList<QCheckBox*> boxes_;
  QList<QPushButton*> buttons_;
};

// Registers the forms of the table as forms of the creation order.
void RegisterImageForms();
ImageForm* ImageFormByName(const char* name);
// What Enter on a field of that type opens at v; false: the type opens no form.
bool OpenImageForm(quint8 type, quint32 v);
