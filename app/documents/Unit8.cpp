#include "Unit8.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm8> Form8;

TForm8::TForm8(QWidget* parent) : KktDialog(QStringLiteral("Скидка/наценка на операцию"), parent) {
  bindForm(Form8);
  setProperty("helpContext", 706);
  buildWhenUsed();
}

void TForm8::build() {
  auto* grid = new QGridLayout(this);
  RadioGroup1 = new RadioGroup(QStringLiteral("В&ид операции"), {"Наценка", "Скидка"}, 2, this);
  grid->addWidget(RadioGroup1, 0, 0, 1, 2);
  Edit1 = addTypedEdit(grid, 1, QStringLiteral("&Процент:"), 0, this);
  setKeyFilter(Edit1, {KeyFilter::DigitsBackspace, {}});
  // the percent converts with "." or ","
  LimitFraction(Edit1, QStringLiteral(".,") + QLocale().decimalPoint(), true);
  Edit2 = addTypedEdit(grid, 2, QStringLiteral("&Сумма:"), 0, this);
  Memo1 = newMemo(200, this);
  grid->addWidget(Memo1, 3, 0, 1, 2);
  grid->addLayout(addRunCancel(this, Button1, Button2), 4, 0, 1, 2);
  // "&Отмена" follows Edit2, before the memo
  ChainTabOrder({Edit1, Edit2, Button2, Memo1, Button1});
  enterMovesFocus(Edit1);
  enterMovesFocus(Edit2);
}

void TForm8::showDiscount(const DiscountInput& in) {
  RadioGroup1->setItemIndex(in.type);
  Edit1->setText(in.percent);
  Edit2->setText(in.sum);
}

DiscountInput TForm8::discount() const {
  return {.type = RadioGroup1->itemIndex(), .percent = Edit1->text(), .sum = Edit2->text()};
}

void TForm8::showExtraLines(const QString& lines) { LineToMemo(*Memo1, lines); }

QString TForm8::extraLines() const { return MemoToLine(*Memo1); }
