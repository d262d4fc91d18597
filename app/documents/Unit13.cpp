#include "Unit13.h"

#include "ListModes.h"
#include "Ui.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm13> Form13;
// Zero matches no ListMode value; ShowListDialog sets the real mode before it runs the dialog.
quint8 ListEditMode = 0;

TForm13::TForm13(QWidget* parent)
    : KktDialog(QStringLiteral("Произвольные реквизиты ПФД"), parent) {
  bindForm(Form13);
  buildWhenUsed();
}

void TForm13::build() {
  auto* v = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  // the lines pad their columns with blanks (the department list)
  ListBox1->setFont(FixedPitchFont());
  ListBox1->setMinimumSize(QFontMetrics(ListBox1->font()).horizontalAdvance(QString(60, u'0')),
                           240);
  v->addWidget(ListBox1);
  Button1 = new QPushButton(QStringLiteral("&Изменить"), this);
  Button2 = new QPushButton(QStringLiteral("&Удалить"), this);
  Button3 = new QPushButton(QStringLiteral("&Добавить"), this);
  for (QPushButton* b : {Button1, Button2, Button3}) b->setAutoDefault(false);
  Button4 = addButton(QStringLiteral("&Выйти"), mrCancel);
  Button5 = addButton(QStringLiteral("&Применить"), mrYes);
  v->addLayout(buttonRow({Button1, Button2, Button3, Button4, Button5}));
  connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm13::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm13::Button3Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
    if (Button1->isEnabled()) Button1Click();
  });
  enterMovesFocus(ListBox1);
}

void TForm13::showEvent(QShowEvent* event) {
  KktDialog::showEvent(event);
  Button4->setFocus(Qt::OtherFocusReason);
}

QStringList TForm13::lines() const {
  QStringList l;
  for (int i = 0; i < ListBox1->count(); ++i) l << ListBox1->item(i)->text();
  return l;
}

void TForm13::setLines(const QStringList& lines) {
  ListBox1->clear();
  ListBox1->addItems(lines);
}

int TForm13::selected() const {
  const int row = ListBox1->currentRow();
  // The current row can remain without being selected, so both are tested; -1 makes the change and
  // delete handlers do nothing.
  return row >= 0 && ListBox1->item(row)->isSelected() ? row : -1;
}

void TForm13::setViewOnly(bool viewOnly) {
  for (QPushButton* b : {Button1, Button2, Button3, Button5}) b->setEnabled(!viewOnly);
}

void TForm13::Button1Click() {
  if (const int k = selected(); k >= 0) ChangeListEntry(*ListBox1, ListEditMode, k);
}

void TForm13::Button2Click() {
  if (const int k = selected(); k >= 0) DeleteListEntry(*ListBox1, ListEditMode, k);
}

void TForm13::Button3Click() { AddListEntry(*ListBox1, ListEditMode); }

int ShowListDialog(quint8 mode, const QString& caption, int helpContext, bool viewOnly) {
  TForm13& f = *Form13;
  ListEditMode = mode;
  f.setLines(ListLines(mode));
  if (!caption.isEmpty()) f.setWindowTitle(caption);
  if (helpContext >= 0) f.setProperty("helpContext", helpContext);
  // Set on each call, because the dialog is reused and may still be disabled from a view-only run.
  f.setViewOnly(viewOnly);
  const int result = ui::exec(f);
  // Closing the window by another route must not look like applying, so any other code becomes
  // mrCancel.
  return result == mrYes ? mrYes : mrCancel;
}
