/*
 * Adds typing limits to Qt inputs through event filters and builds the common pieces of the
 * document dialogs on top. A filter sees each key press before its control does and returns true
 * to swallow it. Text set by the program raises no key press and so passes unchecked.
 */
#include "DocControls.h"

#include "Dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The character a key press would type; a null QChar for other keys.
QChar typedChar(const QKeyEvent* k) {
  const QString t = k->text();
  if (t.size() != 1 || t[0].unicode() < 0x20 || t[0].unicode() == 0x7f) return {};
  return t[0];
}

// A memo's length as the line format counts it: CR LF per line break.
qsizetype memoLength(const QString& text) { return text.size() + text.count(u'\n'); }

class TypedLimit : public QObject {
public:
  // The control is the filter's parent, so the filter is deleted with it and callers need not keep
  // a pointer.
  TypedLimit(QObject* control, int maxLength) : QObject(control), max_(maxLength) {
    control->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
      if (typedChar(k).isNull()) return false;
      // Typing replaces the selection, so its length is taken off first: with a limit of 5, a full
      // box with 2 characters selected gives 5 - 2 + 1 = 4 and the key passes.
      return e->text().size() - e->selectedText().size() + 1 > max_;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(watched)) {
      // Enter is tested first, because its text is a control character that typedChar turns into
      // null.
      const int adds = isEnter(k) ? 2 : typedChar(k).isNull() ? 0 : 1;
      if (adds == 0) return false;
      const QString selected = m->textCursor().selection().toPlainText();
      // "ab", a break and "cd" count as 6, so with a limit of 6 another letter gives 7 and is
      // swallowed.
      return memoLength(m->toPlainText()) - memoLength(selected) + adds > max_;
    }
    return false;
  }

private:
  int max_;
};

class FractionLimit : public QObject {
public:
  FractionLimit(QLineEdit* edit, const QString& separators, bool digitsOnly)
      : QObject(edit), separators_(separators), digitsOnly_(digitsOnly) {
    edit->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const QChar c = typedChar(static_cast<QKeyEvent*>(event));
    // Backspace and the arrow keys type no printable character and pass here even when the
    // fraction is full.
    if (c.isNull() || (digitsOnly_ && !c.isDigit())) return false;
    return FractionFull(static_cast<QLineEdit*>(watched)->text(), separators_);
  }

private:
  QString separators_;
  bool digitsOnly_;
};

}  // namespace

void LimitTyping(QLineEdit* edit, int maxLength) { new TypedLimit(edit, maxLength); }
void LimitTyping(QPlainTextEdit* memo, int maxLength) { new TypedLimit(memo, maxLength); }

// "10.50" has two characters after the point and is not full, so a third is still accepted;
// "10.505" is full.
bool FractionFull(const QString& text, const QString& separators) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (separators.contains(text[i])) return text.size() - i - 1 > 2;
  return false;
}

void LimitFraction(QLineEdit* edit, const QString& separators, bool digitsOnly) {
  new FractionLimit(edit, separators, digitsOnly);
}

QLineEdit* addTypedEdit(QGridLayout* grid, int row, const QString& label, int typed,
                        QWidget* parent) {
  QLineEdit* e = addLabelledEdit(grid, row, label, 0, parent);
  if (typed > 0) LimitTyping(e, typed);
  return e;
}

QPlainTextEdit* newMemo(int typed, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QStringLiteral("Memo1"));
  // Tab moves to the next control instead of entering a tab character.
  m->setTabChangesFocus(true);
  if (typed > 0) LimitTyping(m, typed);
  return m;
}

// Qt links two widgets per call, so the pairs must be set from first to last.
void ChainTabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* w : controls) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

QHBoxLayout* addRunCancel(KktDialog* dialog, QPushButton*& run, QPushButton*& cancel) {
  run = dialog->addButton(QStringLiteral("&Выполнить"), mrOk);
  cancel = dialog->addButton(QStringLiteral("&Отмена"), mrCancel);
  return buttonRow({run, cancel});
}
