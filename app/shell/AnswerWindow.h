// Answer windows: a small modal window that shows the data fields of a
// command's answer, a caption label and a value label per field, in captioned
// groups or without, and one closing button. The value labels read "0" until
// first filled and keep their last values. Each window is one table row.
#pragma once

#include "Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

class QLabel;
class QPushButton;

struct AnswerGroup {
  const char* caption;  // nullptr or "": rows without a group box
  QStringList rows;     // caption labels, top to bottom
};

struct AnswerLayout {
  const char* name;     // form name, such as "TForm74"
  const char* caption;
  const char* button;   // "&Выйти", "&Возврат"
  QList<AnswerGroup> groups;
  bool words = false;   // fields read as 16-bit words, shown in decimal
  bool bold = false;    // values in bold
  int columns = 1;      // the groups side by side in this many columns, in order
};

class AnswerWindow : public KktDialog {
  Q_OBJECT
public:
  // layout must live as long as the window.
  explicit AnswerWindow(const AnswerLayout& layout, QWidget* parent = nullptr);

  int valueCount() const { return int(values_.size()); }
  QLabel* value(int index) const { return values_.value(index); }
  QString valueText(int index) const;
  void setValue(int index, const QString& text);
  // Fills the value labels, in order, with the answer fields from first on.
  void fillFromAnswer(int firstField);
  // fillFromAnswer, then shows the window modally.
  int showAnswer(int firstField);

  QPushButton* Button1 = nullptr;

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

private:
  const AnswerLayout& layout_;
  bool selectable_ = false;  // the values' mouse selection, set at the first show
  QList<QLabel*> values_;
};

// Joins the windows of the table as forms of the creation order; the table
// must live for the run.
void RegisterAnswerWindows(std::span<const AnswerLayout> layouts,
                           const char* from = __builtin_FILE());
// The joined answer window of that name; nullptr when it does not exist.
AnswerWindow* AnswerForm(const QString& name);
