#include "Unit108.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm108> Form108;

TForm108::TForm108(QWidget* parent)
    : TSaleDialog(QStringLiteral("Параметры товара (продажа в отдел)"), parent) {
  bindForm(Form108);
  setProperty("helpContext", 709);
  buildWhenUsed();
}

void TForm108::build() {
  auto* grid = new QGridLayout(this);
  Edit2 = addTypedEdit(grid, 0, QStringLiteral("&Артикул (код) товара:"), 0, this);
  Edit4 = addTypedEdit(grid, 1, QStringLiteral("&Цена:"), 0, this);
  Edit5 = addTypedEdit(grid, 2, QStringLiteral("&Количество:"), 0, this);
  Edit6 = addTypedEdit(grid, 3, QStringLiteral("&Ед.изм."), 0, this);
  grid->addLayout(addRunCancel(this, Button1, Button2), 4, 0, 1, 2);
  Memo1 = newMemo(0, this);
  auto* memoLabel = new QVBoxLayout;
  auto* first = new QLabel(QStringLiteral("До&полнительные"), this);
  first->setBuddy(Memo1);
  memoLabel->addWidget(first);
  memoLabel->addWidget(new QLabel(QStringLiteral("строки"), this));
  memoLabel->addStretch();
  grid->addLayout(memoLabel, 5, 0);
  grid->addWidget(Memo1, 5, 1);
  Edit8 = addTypedEdit(grid, 6, QStringLiteral("От&дел:"), 3, this);
  Edit9 = addTypedEdit(grid, 7, QStringLiteral("Товар"), 3, this);
  // the buttons stand between Edit6 and the memo
  ChainTabOrder({Edit2, Edit4, Edit5, Edit6, Button1, Button2, Memo1, Edit8, Edit9});
  for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Edit4, Edit5, Edit6, Memo1, Edit8, Edit9})
    enterMovesFocus(w);
  setQuantityFilter();
}

void TForm108::showDepartment(int department, int ware) {
  Edit8->setText(QString::number(department));
  Edit9->setText(QString::number(ware));
}

bool TForm108::storeDepartment(quint8& department, quint8& ware) const {
  return StoreInRange(Edit8, department) && StoreInRange(Edit9, ware);
}
