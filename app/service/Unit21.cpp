#include "Unit21.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm21> Form21;

TForm21::TForm21(QWidget* parent) : KktDialog(QStringLiteral("Параметры запроса"), parent) {
  bindForm(Form21);
  buildWhenUsed();
}

void TForm21::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Адрес"), 8, this);
  Edit1->setText(QStringLiteral("00000000"));
  Edit1->setToolTip(QStringLiteral("01A0 - 1200\n00D0 - 2400\n0068 - 4800\n0034 - 9600\n001C - 19200"));
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("&Количество"), 4, this);
  Edit2->setText(QStringLiteral("0000"));
  for (QLineEdit* e : {Edit1, Edit2}) {
    setKeyFilter(e, {KeyFilter::Hex, {}});
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000000000")));
  }
  CheckBox1 = new QCheckBox(QStringLiteral("&Расшир."), this);
  grid->addWidget(CheckBox1, 2, 1);
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  grid->addLayout(buttonRow({Button1, Button2}), 3, 0, 1, 2);
}

bool TForm21::area(quint32& address, quint32& count) const {
  bool okA = false, okC = false;
  address = Edit1->text().toUInt(&okA, 16);
  count = Edit2->text().toUInt(&okC, 16);
  return okA && okC;
}

bool TForm21::extended() const { return CheckBox1->isChecked(); }
