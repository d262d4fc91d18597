#include "Dialogs.h"

#include "Helpers.h"
#include "Ui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

bool KeyFilter::accepts(const QString& typed) const {
  if (typed.size() != 1) return true;  // navigation and function keys
  const QChar c = typed[0];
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

KktDialog::KktDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);
}

QPushButton* KktDialog::addButton(const QString& text, int modalResult) {
  auto* b = new QPushButton(text, this);
  setModalResult(b, modalResult);
  return b;
}

void KktDialog::setModalResult(QPushButton* button, int modalResult) {
  button->setAutoDefault(false);
  disconnect(button, &QPushButton::clicked, this, nullptr);
  connect(button, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
}

void KktDialog::enterMovesFocus(QWidget* control, QWidget* next) {
  enterTargets_.append(EnterTarget{control, next});
  control->installEventFilter(this);
}

void KktDialog::setKeyFilter(QLineEdit* edit, KeyFilter filter) {
  filters_.append({edit, filter});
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
  for (const auto& [edit, filter] : filters_)
    if (edit == watched && !filter.accepts(key->text())) return true;
  return QDialog::eventFilter(watched, event);
}

void KktDialog::keyPressEvent(QKeyEvent* event) {
  // Enter presses only a button that has the focus; there is no default button
  if (isEnter(event)) {
    if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject, that is mrCancel
}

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
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit itemIndexChanged(id);
  });
  setItems(items);
}

void RadioGroup::setItems(const QStringList& items) {
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  items_ = items;
  const int perColumn = (int(items.size()) + columns_ - 1) / columns_;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    grid_->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
  }
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* c = group_->checkedButton()) {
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

int ExecUntilConverted(QDialog& dialog, const std::function<bool()>& convert,
                       std::initializer_list<int> accepted) {
  for (;;) {
    const int result = ui::exec(dialog);
    if (std::find(accepted.begin(), accepted.end(), result) == accepted.end()) return result;
    if (convert()) return result;
    ShowConvertError();
  }
}
