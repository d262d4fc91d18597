#include "Unit27.h"

#include "Unit48.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

TForm27* Form27 = nullptr;

TForm27::TForm27(QWidget* parent) : KktDialog(QStringLiteral("Открытие смены"), parent) {
  bindForm(Form27);
  auto* grid = new QGridLayout(this);
  Memo1 = new QPlainTextEdit(this);
  addExtraLinesMemo(grid, 0, Memo1);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm27::Memo1Change);
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 1, 0, 1, 2);
}

// The memo holds at most kMemoLength characters (a line break counts one):
// what was typed or pasted beyond them, before the cursor, is dropped.
void TForm27::Memo1Change() {
  const QString text = Memo1->toPlainText();
  const int excess = int(text.size()) - kMemoLength;
  if (excess <= 0) return;
  const int end = Memo1->textCursor().position();
  const int start = qMax(0, end - excess);
  QString kept = text;
  kept.remove(start, end - start);
  kept.truncate(kMemoLength);
  const QSignalBlocker block(Memo1);
  Memo1->setPlainText(kept);
  QTextCursor cursor = Memo1->textCursor();
  cursor.setPosition(qMin(start, int(kept.size())));
  Memo1->setTextCursor(cursor);
}
