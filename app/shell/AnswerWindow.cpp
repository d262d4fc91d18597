#include "AnswerWindow.h"

#include "MainDef.h"
#include "Startup.h"
#include "Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void addRows(QGridLayout* grid, const QStringList& rows, QList<QLabel*>& values,
             QList<QLabel*>& captions, bool bold, QWidget* parent) {
  grid->setColumnStretch(1, 1);
  for (const QString& caption : rows) {
    auto* value = new QLabel(QStringLiteral("0"), parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold) {
      QFont f = value->font();
      f.setBold(true);
      value->setFont(f);
    }
    // An empty grid already reports one row, so the captions start at row 1 and each new one goes
    // below the last.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, parent);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    values.append(value);
    captions.append(label);
  }
}

}  // namespace

AnswerWindow::AnswerWindow(const AnswerLayout& layout, QWidget* parent)
    : KktDialog(QString::fromUtf8(layout.caption), parent), layout_(layout) {
  setObjectName(QString::fromUtf8(layout.name).mid(1));  // "TForm74" -> "Form74"
  buildWhenUsed();
}

void AnswerWindow::build() {
  const AnswerLayout& layout = layout_;
  auto* v = new QVBoxLayout(this);
  // a tall window would stand out of the main window: its groups side by side
  auto* row = new QHBoxLayout;
  v->addLayout(row);
  const int columns = qMax(1, layout.columns);
  const int perColumn = (int(layout.groups.size()) + columns - 1) / columns;
  QList<QVBoxLayout*> columnLayouts;
  QList<QList<QLabel*>> captions;  // per column
  for (int i = 0; i < layout.groups.size(); ++i) {
    if (i % qMax(1, perColumn) == 0) {
      columnLayouts.append(new QVBoxLayout);
      row->addLayout(columnLayouts.last());
      captions.append(QList<QLabel*>());
    }
    QVBoxLayout* column = columnLayouts.last();
    const AnswerGroup& g = layout.groups[i];
    if (g.caption && *g.caption) {
      auto* box = new QGroupBox(QString::fromUtf8(g.caption), this);
      auto* grid = new QGridLayout(box);
      addRows(grid, g.rows, values_, captions.last(), layout.bold, box);
      column->addWidget(box);
    } else {
      auto* grid = new QGridLayout;
      addRows(grid, g.rows, values_, captions.last(), layout.bold, this);
      column->addLayout(grid);
    }
  }
  if (columnLayouts.size() > 1)
    for (QVBoxLayout* c : columnLayouts) c->addStretch(1);  // groups from the top
  // one caption column over every group of a column, the values right-aligned after it
  for (const QList<QLabel*>& inColumn : captions) {
    int captionWidth = 0;
    for (const QLabel* c : inColumn) captionWidth = qMax(captionWidth, c->sizeHint().width());
    for (QLabel* c : inColumn) c->setMinimumWidth(captionWidth);
  }
  Button1 = addButton(QString::fromUtf8(layout_.button), mrOk);
  Button1->setDefault(true);
  v->addLayout(buttonRow({Button1}));
}

// A selectable label keeps a text document of its own: made when a window
// is first shown, not for each of the many windows created at start-up.
void AnswerWindow::showEvent(QShowEvent* event) {
  if (!selectable_) {
    selectable_ = true;
    for (QLabel* l : values_) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  KktDialog::showEvent(event);
}

// QList::value gives nullptr for an index out of range, so the result is then an empty string;
// setValue ignores such an index.
QString AnswerWindow::valueText(int index) const {
  QLabel* l = value(index);
  return l ? l->text() : QString();
}

void AnswerWindow::setValue(int index, const QString& text) {
  if (QLabel* l = value(index)) l->setText(text);
}

void AnswerWindow::fillFromAnswer(int firstField) {
  for (int i = 0; i < valueCount(); ++i)
    setValue(i, layout_.words ? QString::number(drv::GetFldWord(firstField + i))
                              : drv::GetFldStr(firstField + i));
}

int AnswerWindow::showAnswer(int firstField) {
  fillFromAnswer(firstField);
  // KktDialog lets Enter press just the focused button, and a window shown before may have left
  // the focus elsewhere.
  Button1->setFocus();
  return ui::exec(*this);
}

void RegisterAnswerWindows(std::span<const AnswerLayout> layouts, const char* from) {
  // The factory keeps a reference to the table element, not a copy, and reads it when the window
  // is created.
  for (const AnswerLayout& l : layouts)
    RegisterForm(QString::fromUtf8(l.name), [&l, file = from] {
      auto* w = new AnswerWindow(l);
      MarkFormSource(w, file);
      return w;
    });
}

// A form of that name but of another class also gives nullptr.
AnswerWindow* AnswerForm(const QString& name) {
  return qobject_cast<AnswerWindow*>(FormByName(name));
}
