#include "Unit85.h"

#include "Numbers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm85> Form85;

TForm85::TForm85(QWidget* parent) : KktDialog(QStringLiteral("Параметры составляющей"), parent) {
  bindForm(Form85);
  buildWhenUsed();
}

void TForm85::build() {
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("С&оставляющая"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("С&умма"), 0, this);
  Button2 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button1 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button2, Button1}), 2, 0, 1, 2);
}

void TForm85::showComponent(int number, qint32 sum) {
  Edit1->setText(QString::number(number));
  Edit2->setText(KopecksToStr(sum));
}

bool TForm85::storeComponent(quint8& number, qint32& sum) const {
  const auto n = LowBits<quint8>(Edit1->text());
  if (!Converted(Edit1, n.has_value())) return false;
  const qint32 s = StrToKopecks(Edit2->text());
  if (!Converted(Edit2, s != kBadKopecks)) return false;
  number = *n;
  sum = s;
  return true;
}
