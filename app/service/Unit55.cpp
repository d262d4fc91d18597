#include "Unit55.h"

#include "Ui.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm55> Form55;

TForm55::TForm55(QWidget* parent) : KktDialog(QStringLiteral("Список версий"), parent) {
  bindForm(Form55);
  buildWhenUsed();
}

void TForm55::build() {
  auto* v = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  v->addWidget(ListBox1);
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button1, Button2}));
  enterMovesFocus(ListBox1, Button1);
  resize(320, 240);
}

void TForm55::setVersions(const QStringList& names) {
  ListBox1->clear();
  ListBox1->addItems(names);
}

bool TForm55::choose(int& chosen) {
  ListBox1->setCurrentRow(0);
  ListBox1->setFocus();
  const bool accepted = ui::exec(*this) == mrOk;
  chosen = qMax(0, ListBox1->currentRow());
  return accepted;
}
