#include "Dialogs.h"

#include "Startup.h"

#include "Helpers.h"
#include "Ui.h"

#include <QFont>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

bool KeyFilter::accepts(const QString& typed) const {
  if (typed.size() != 1) return true;  // navigation and function keys
  const QChar c = typed[0];
  // Must come before the control-key test, which would let Backspace through for Digits as well.
  if (c == u'\b') return kind != Digits;
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;  // other control keys
  const bool digit = c >= u'0' && c <= u'9';
  switch (kind) {
    case Any: return true;
    case Digits:
    case DigitsBackspace: return digit;
    case DigitsAndSigns: return digit || signs.contains(c);
    case Hex: return digit || QStringLiteral("ABCDEFabcdef").contains(c);
  }
  return true;
}

namespace {

// Text that reaches an edit box other than by a key (pasted, dropped) keeps
// only the characters its key filter takes; text the program sets stays.
class PasteFilter : public QObject {
public:
  PasteFilter(QLineEdit* edit, KeyFilter filter)
      : QObject(edit), filter_(std::move(filter)), before_(edit->text()) {
    // the text itself: a change made inside textEdited is signalled before the edit's own
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { before_ = edit->text(); });
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& t) { edited(edit, t); });
  }

private:
  bool takes(QChar c) const {
    return c.unicode() >= 0x20 && c.unicode() != 0x7f && filter_.accepts(QString(c));
  }
  // Only the part the edit put in is filtered.
  void edited(QLineEdit* edit, const QString& after) {
    const QString& before = before_;
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
      ++tail;
    const QString put = after.mid(head, after.size() - head - tail);
    QString kept;
    for (QChar c : put)
      if (takes(c)) kept += c;
    if (kept == put) return;
    edit->setText(after.left(head) + kept + after.right(tail));
    edit->setCursorPosition(int(head + kept.size()));
  }

  KeyFilter filter_;
  QString before_;
};

}  // namespace

KktDialog::KktDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);
}

void KktDialog::markSource(const char* from) { MarkFormSource(this, from); }

namespace {
bool g_buildingDeferred = false;
}  // namespace

void SetBuildingDeferred(bool deferred) { g_buildingDeferred = deferred; }

void KktDialog::buildWhenUsed() {
  if (!g_buildingDeferred) ensureBuilt();
}

void KktDialog::ensureBuilt() {
  if (built_) return;
  built_ = true;  // a build that reaches its own global goes on
  build();
}

void KktDialog::setVisible(bool visible) {
  if (visible) ensureBuilt();
  QDialog::setVisible(visible);
}

KktDialog::~KktDialog() {
  if (unbind_) unbind_();
}

QPushButton* KktDialog::addButton(const QString& text, int modalResult) {
  auto* b = new QPushButton(text, this);
  setModalResult(b, modalResult);
  return b;
}

// Replaces the button's earlier click handlers on this dialog, so a second call changes the result
// code. A handler that a derived class connected before is dropped too.
void KktDialog::setModalResult(QPushButton* button, int modalResult) {
  button->setAutoDefault(false);
  disconnect(button, &QPushButton::clicked, this, nullptr);
  connect(button, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
}

// With next null, Enter goes to the next control in the tab order.
void KktDialog::enterMovesFocus(QWidget* control, QWidget* next) {
  enterTargets_.append(EnterTarget{control, next});
  control->installEventFilter(this);
}

void KktDialog::setKeyFilter(QLineEdit* edit, KeyFilter filter) {
  if (filter.kind != KeyFilter::Any) new PasteFilter(edit, filter);
  filters_.append({edit, std::move(filter)});
  edit->installEventFilter(this);
}

bool KktDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (isEnter(key)) {
    for (const EnterTarget& t : enterTargets_) {
      if (t.control != watched) continue;
      if (t.next)
        t.next->setFocus(Qt::TabFocusReason);
      else
        focusNextChild();
      return true;
    }
  }
  // a paste passes; its PasteFilter takes out what the keys would not give
  if (key->matches(QKeySequence::Paste)) return QDialog::eventFilter(watched, event);
  for (const auto& [edit, filter] : filters_)
    if (edit == watched && !filter.accepts(key->text())) return true;
  return QDialog::eventFilter(watched, event);
}

namespace {

// An edit box with the focus and its text selected: what is typed replaces it.
void focusSelected(QWidget* control) {
  control->setFocus(Qt::TabFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(control)) e->selectAll();
}

}  // namespace

void KktDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* first = nullptr;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
        w->window() == this) {
      first = w;
      break;
    }
  }
  // the window system may have given the focus to the first control already
  QWidget* f = focusWidget();
  if (first && (!f || f == first)) focusSelected(first);
}

void KktDialog::hideEvent(QHideEvent* event) {
  // a dialog kept for the run would open again where its last use left it
  if (QWidget* f = focusWidget(); f && !event->spontaneous()) f->clearFocus();
  QDialog::hideEvent(event);
}

bool Converted(QLineEdit* edit, bool ok) {
  if (!ok) focusSelected(edit);
  return ok;
}

void KktDialog::keyPressEvent(QKeyEvent* event) {
  // Enter presses only a button that has the focus; there is no default button
  if (isEnter(event)) {
    if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
    // Accepted even when no button has the focus, so Enter then does nothing.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject, that is mrCancel
}

// The row has no parent yet; the caller must add it to a layout, which takes ownership.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

QLineEdit* addLabelledEdit(QGridLayout* grid, int row, const QString& label, int maxLength,
                           QWidget* parent) {
  auto* l = new QLabel(label, parent);
  auto* e = new QLineEdit(parent);
  if (maxLength > 0) e->setMaxLength(maxLength);
  // The buddy link makes the label's "&" shortcut move the focus to the edit.
  l->setBuddy(e);
  grid->addWidget(l, row, 0);
  grid->addWidget(e, row, 1);
  return e;
}

void MakePasswordEdit(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent),
      columns_(qMax(1, columns)),
      group_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)) {
  group_->setExclusive(true);
  // The group signals the button going off as well as the one going on; one change of choice must
  // give one signal.
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit itemIndexChanged(id);
  });
  setItems(items);
}

// Rebuilds the buttons with their item index as id, which itemIndex and itemText rely on. Nothing
// is chosen afterwards.
void RadioGroup::setItems(const QStringList& items) {
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  items_ = items;
  // Rounds up and fills column by column: 5 items in 2 columns give (5 + 1) / 2 = 3 per column, so
  // item 3 goes to row 0 of column 1.
  const int perColumn = (int(items.size()) + columns_ - 1) / columns_;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    grid_->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
  }
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

// An index without a button, such as -1, clears the choice, and itemIndexChanged is not sent for
// that.
void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* c = group_->checkedButton()) {
    // An exclusive group does not let its checked button be switched off, so the rule is lifted
    // for that one step.
    group_->setExclusive(false);
    c->setChecked(false);
    group_->setExclusive(true);
  }
}

QString RadioGroup::itemText() const {
  const int i = itemIndex();
  return i >= 0 ? items_[i] : QString();
}

bool RadioGroup::chooseText(const QString& text) {
  const int i = int(items_.indexOf(text));
  if (i < 0) return false;
  setItemIndex(i);
  return true;
}

QRadioButton* RadioGroup::button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}

// A result outside accepted, such as a cancel, returns at once without converting. After a failed
// conversion the error is shown and the same dialog runs again with its entries kept.
int ExecUntilConverted(QDialog& dialog, const std::function<bool()>& convert,
                       std::initializer_list<int> accepted) {
  for (;;) {
    const int result = ui::exec(dialog);
    if (std::find(accepted.begin(), accepted.end(), result) == accepted.end()) return result;
    if (convert()) return result;
    ShowConvertError();
  }
}

namespace {

// The character a key press would type; a null QChar for other keys.
QChar typedChar(const QKeyEvent* k) {
  const QString t = k->text();
  if (t.size() != 1 || t[0].unicode() < 0x20 || t[0].unicode() == 0x7f) return {};
  return t[0];
}

// A memo's length as the line format counts it: CR LF per line break.
qsizetype memoLength(const QString& text) { return text.size() + text.count(u'\n'); }

// Belongs to the control it watches and is deleted with it, so nobody keeps a pointer to it.
class TypedLimit : public QObject {
public:
  TypedLimit(QObject* control, int maxLength) : QObject(control), max_(maxLength) {
    control->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
      if (typedChar(k).isNull()) return false;
      // The selection counts as already gone, since typing replaces it. With a limit of 12 and 12
      // characters, 12 - 0 + 1 = 13 is refused; with 3 of them selected, 10 passes.
      return e->text().size() - e->selectedText().size() + 1 > max_;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(watched)) {
      // Enter counts as CR LF: "ab\ncd" has length 6, so under a limit of 7 a letter still fits
      // and Enter does not.
      const int adds = isEnter(k) ? 2 : typedChar(k).isNull() ? 0 : 1;
      if (adds == 0) return false;
      // Goes through the fragment because selectedText() marks line breaks with U+2029, which
      // memoLength would not count.
      const QString selected = m->textCursor().selection().toPlainText();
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
    // With digitsOnly other characters pass, even when the fraction is full.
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

// Counts what follows the first separator found: "1.23" has 2 characters there and is not full,
// "1.234" has 3 and is. Text without a separator is never full.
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
  // Passes 0 so that the edit gets no maximum length of its own: the limit applies to typing, and
  // code may still set a longer text.
  QLineEdit* e = addLabelledEdit(grid, row, label, 0, parent);
  if (typed > 0) LimitTyping(e, typed);
  return e;
}

QPlainTextEdit* newMemo(int typed, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QStringLiteral("Memo1"));
  m->setTabChangesFocus(true);
  if (typed > 0) LimitTyping(m, typed);
  return m;
}

// Links the controls pair by pair in the order given, as setTabOrder needs it for a chain.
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

void HideCloseBox(QDialog* dialog) {
  // Changing the flags hides a window that is already visible, so this belongs before the first
  // show.
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QFont FixedPitchFont() {
  QFont font(QStringLiteral("Courier New"));
  // The hint guides the choice of a substitute where Courier New is not installed.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}
