#include "Unit22.h"

#include "Numbers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

FormRef<TForm22> Form22;

TForm22::TForm22(QWidget* parent) : KktDialog(QStringLiteral("Параметры денежного ящика"), parent) {
  bindForm(Form22);
  buildWhenUsed();
}

void TForm22::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Длина On-импульса"), 0, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("Д&лина Off-импульса"), 0, this);
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 2, 0, 1, 2);
}

namespace {

bool convertPulse(QLineEdit* edit, quint8& into) {
  const auto n = ParseDecimalIn(edit->text(), std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max());
  if (n) into = quint8(*n);
  return Converted(edit, n.has_value());
}

}  // namespace

void TForm22::showPulses(int on, int off) {
  Edit1->setText(QString::number(on));
  Edit2->setText(QString::number(off));
}

bool TForm22::storePulses(quint8& on, quint8& off) const {
  return convertPulse(Edit1, on) && convertPulse(Edit2, off);
}
