#include "Unit113.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm113> Form113;

TForm113::TForm113(QWidget* parent) : KktDialog(QStringLiteral("Налог на продажу"), parent) {
  bindForm(Form113);
  buildWhenUsed();
}

void TForm113::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("&Индекс налога"), 2, this);
  Memo1 = newMemo(0, this);
  auto* label = new QLabel(QStringLiteral("&Дополнительные строки"), this);
  label->setBuddy(Memo1);
  grid->addWidget(label, 1, 0, 1, 2);
  grid->addWidget(Memo1, 2, 0, 1, 2);
  grid->addLayout(addRunCancel(this, Button1, Button2), 3, 0, 1, 2);
}

void TForm113::showTaxIndex(int index) { Edit1->setText(QString::number(index)); }

bool TForm113::storeTaxIndex(quint8& index) const { return StoreInRange(Edit1, index); }

void TForm113::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TForm113::extraLines() const { return MemoToLine(*Memo1); }
