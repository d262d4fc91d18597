#include "Unit70.h"

#include "Numbers.h"
#include "Types.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm70> Form70;

TForm70::TForm70(QWidget* parent) : KktDialog(QStringLiteral("Параметры отдела"), parent) {
  bindForm(Form70);
  buildWhenUsed();
}

void TForm70::build() {
  HideCloseBox(this);
  auto* grid = new QGridLayout(this);
  Edit1 = addTypedEdit(grid, 0, QStringLiteral("&Номер"), 3, this);
  Edit2 = addTypedEdit(grid, 1, QStringLiteral("&Отдел"), 22, this);
  Edit2->setMinimumWidth(QFontMetrics(Edit2->font()).horizontalAdvance(QString(24, u'W')));
  Button1 = addButton(QStringLiteral("&Сохранить"), mrOk);
  Button3 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button3}), 2, 0, 1, 2);
  enterMovesFocus(Edit1, Edit2);
  enterMovesFocus(Edit2, Button1);
}

void TForm70::showDepartment(int number, const QString& name) {
  Edit1->setText(QString::number(number));
  Edit2->setText(name);
}

bool TForm70::storeDepartment(DeptRecord& record) const {
  const auto n = LowBits<quint8>(Edit1->text());
  if (!n) return false;
  record.Index = *n;
  record.Name = Edit2->text();
  return true;
}

// A window shown again keeps its last focused control, so the focus is put back on the number each
// time.
void TForm70::showEvent(QShowEvent* event) {
  KktDialog::showEvent(event);
  Edit1->setFocus(Qt::OtherFocusReason);
}
