#include "Unit71.h"

#include "Numbers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm71> Form71;

TForm71::TForm71(QWidget* parent) : KktDialog(QStringLiteral("Список товаров в отделе"), parent) {
  bindForm(Form71);
  buildWhenUsed();
}

void TForm71::build() {
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("Отдел"), 2, this);
  setKeyFilter(Edit1, {KeyFilter::DigitsBackspace, {}});
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("Товары"), 0, this);
  Edit2->setMinimumWidth(QFontMetrics(Edit2->font()).horizontalAdvance(QString(60, u'0')));
  Button1 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2, Button1);
}

void TForm71::showGoods(int number, const QString& goods) {
  Edit1->setText(QString::number(number));
  Edit2->setText(goods);
}

std::optional<quint8> TForm71::department() const { return LowBits<quint8>(Edit1->text()); }

QString TForm71::goods() const { return Edit2->text(); }
