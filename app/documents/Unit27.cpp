#include "Unit27.h"

#include "Helpers.h"
#include "Unit48.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm27> Form27;

TForm27::TForm27(QWidget* parent) : KktDialog(QStringLiteral("Открытие смены"), parent) {
  bindForm(Form27);
  buildWhenUsed();
}

void TForm27::build() {
  auto* grid = new QGridLayout(this);
  Memo1 = new QPlainTextEdit(this);
  addExtraLinesMemo(grid, 0, Memo1);
  LimitTyping(Memo1, kMemoLength);
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

void TForm27::showExtraLines(const QString& lines) {
  Memo1->clear();
  LineToMemo(*Memo1, lines);
}

QString TForm27::extraLines() const { return MemoToLine(*Memo1); }
