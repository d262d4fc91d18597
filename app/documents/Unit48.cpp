#include "Unit48.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm48> Form48;

void addExtraLinesMemo(QGridLayout* grid, int row, QPlainTextEdit* memo) {
  // The labels get the same parent as the memo, so the memo is to be created with its dialog as
  // parent before the call.
  QWidget* parent = memo->parentWidget();
  auto* first = new QLabel(QStringLiteral("Пр&оизвольные"), parent);
  // The buddy lets the label's Alt shortcut move the focus into the memo.
  first->setBuddy(memo);
  auto* labels = new QVBoxLayout;
  labels->addWidget(first);
  labels->addWidget(new QLabel(QStringLiteral("данные"), parent));
  // Takes up the spare height, so both labels stay at the top beside a tall memo.
  labels->addStretch();
  // Otherwise Tab would type a tab character and the keyboard could not leave the memo with it.
  memo->setTabChangesFocus(true);
  grid->addLayout(labels, row, 0);
  grid->addWidget(memo, row, 1);
}

TForm48::TForm48(QWidget* parent) : KktDialog(QStringLiteral("Подкрепление/Инкассация"), parent) {
  bindForm(Form48);
  buildWhenUsed();
}

void TForm48::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Сумма"), kSumLength, this);
  Memo1 = new QPlainTextEdit(this);
  addExtraLinesMemo(grid, 1, Memo1);
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  Button2 = addButton(QStringLiteral("&Выход"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
  enterMovesFocus(Edit1);
}

void TForm48::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TForm48::sum() const { return Edit1->text(); }

QString TForm48::extraLines() const { return MemoToLine(*Memo1); }
