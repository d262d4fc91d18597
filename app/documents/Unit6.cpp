#include "Unit6.h"

#include "Helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm6> Form6;

TForm6::TForm6(QWidget* parent) : KktDialog(QString::fromUtf8(kCaption), parent) {
  bindForm(Form6);
  setProperty("helpContext", 703);
  buildWhenUsed();
}

void TForm6::build() {
  auto* v = new QVBoxLayout(this);
  Memo1 = newMemo(200, this);
  v->addWidget(Memo1);
  v->addLayout(addRunCancel(this, Button1, Button2));
}

void TForm6::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TForm6::extraLines() const { return MemoToLine(*Memo1); }
