/*
 * Builds a dialog that asks for a one-digit department and a payment type, with defaults set so
 * that it starts out filled in.
 */
#include "Unit102.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm102> Form102;

TForm102::TForm102(QWidget* parent) : KktDialog(QStringLiteral("Запос отчета по отделам"), parent) {
  bindForm(Form102);
  buildWhenUsed();
}

void TForm102::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("Номер отдела"), 1, this);
  // With one character allowed and digits only, the field holds 0 to 9 or is empty.
  Edit1->setText(QStringLiteral("0"));
  setKeyFilter(Edit1, {KeyFilter::Digits, {}});
  RadioGroup1 = new RadioGroup(QStringLiteral("В&ид платежа"),
                               {"Наличные", "Кредит", "Кредитная карта", "Платеж 3", "Платеж 4",
                                "Платеж 5"},
                               2, this);
  // Index 0 selects "Наличные", so a choice exists from the start.
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 1, 0, 1, 2);
  Button1 = addButton(QStringLiteral("&Принять"), mrOk);
  grid->addLayout(buttonRow({Button1}), 2, 0, 1, 2);
}
