#include "Unit7.h"

#include "Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormRef<TForm7> Form7;

TForm7::TForm7(QWidget* parent) : KktDialog(QStringLiteral("Расчет операции"), parent) {
  bindForm(Form7);
  setProperty("helpContext", 704);
  buildWhenUsed();
}

void TForm7::build() {
  auto* grid = new QGridLayout(this);
  Edit3 = addTypedEdit(grid, 0, QStringLiteral("&Индекс платежа [0..15]"), 2, this);
  Edit1 = addTypedEdit(grid, 1, QStringLiteral("&Сумма:"), 0, this);
  Edit2 = addTypedEdit(grid, 2, QStringLiteral("&Название платежной карты:"), 40, this);
  Memo1 = newMemo(200, this);
  Memo1->setPlainText(QStringLiteral("0018;00401337;400000004905;VISA \n"
                                     "A0000000031010;************7777;Dornev/Oleg;177766;"));
  grid->addWidget(Memo1, 3, 0, 1, 2);
  grid->addLayout(addRunCancel(this, Button1, Button2), 4, 0, 1, 2);
  // "&Отмена" stands between Edit2 and the memo
  ChainTabOrder({Edit3, Edit1, Edit2, Button2, Memo1, Button1});
  for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Edit1, Edit2, Memo1}) enterMovesFocus(w);
}

void TForm7::showTender(int payType, const QString& sum, const QString& cardName) {
  Edit3->setText(QString::number(payType));
  Edit1->setText(sum);
  Edit2->setText(cardName);
}

bool TForm7::storePayType(quint8& payType) const { return StoreInRange(Edit3, payType); }

QString TForm7::sum() const { return Edit1->text(); }

QString TForm7::cardName() const { return Edit2->text(); }

QString TForm7::cardData() const { return MemoToLine(*Memo1); }
