#include "Unit43.h"

#include "Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm43> Form43;

TForm43::TForm43(QWidget* parent) : KktDialog(QStringLiteral("Параметры платежа"), parent) {
  bindForm(Form43);
  setProperty("helpContext", 610);
  buildWhenUsed();
}

void TForm43::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Индекс платежа [0..15]"), 2, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("&Название платежа"), 19, this);
  CheckBox1 = new QCheckBox(QStringLiteral("В&торая строка в названии"), this);
  CheckBox2 = new QCheckBox(QStringLiteral("Н&ужно ли сдавать сдачу"), this);
  grid->addWidget(CheckBox1, 2, 0, 1, 2);
  grid->addWidget(CheckBox2, 3, 0, 1, 2);
  Edit3 = addLabelledEdit(grid, 4, QStringLiteral("Ин&декс валюты [0..1]"), 1, this);
  GroupBox1 = new QGroupBox(QStringLiteral("&Операции"), this);
  auto* ops = new QVBoxLayout(GroupBox1);
  CheckBox3 = new QCheckBox(QStringLiteral("&Продажа"), GroupBox1);
  CheckBox4 = new QCheckBox(QStringLiteral("&Возврат"), GroupBox1);
  CheckBox5 = new QCheckBox(QStringLiteral("П&окупка"), GroupBox1);
  for (QCheckBox* b : {CheckBox3, CheckBox4, CheckBox5}) ops->addWidget(b);
  grid->addWidget(GroupBox1, 5, 0, 1, 2);
  Edit4 = addTypedEdit(grid, 6, QStringLiteral("&Курс пересчета в валюту 0"), 1, this);  // a longer rate shown stays whole
  Button1 = addButton(QStringLiteral("Выполнить"), mrOk);
  grid->addWidget(Button1, 7, 0, 1, 2);
  // the two index boxes take the digits only, Backspace refused too
  setKeyFilter(Edit1, {KeyFilter::Digits, {}});
  setKeyFilter(Edit3, {KeyFilter::Digits, {}});
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, CheckBox1, CheckBox2, Edit3, CheckBox3,
                                                     CheckBox4, CheckBox5, Edit4})
    enterMovesFocus(w);
}

// Each box adds its own bit, so sale and purchase without return give 1 + 4 = 5.
int TForm43::operations() const {
  return (CheckBox3->isChecked() ? 1 : 0) + (CheckBox4->isChecked() ? 2 : 0) + (CheckBox5->isChecked() ? 4 : 0);
}

// The reverse of operations(): 5 checks the first and third boxes and clears the second. Bits
// above the lowest three are ignored.
void TForm43::setOperations(int bits) {
  CheckBox3->setChecked(bits & 1);
  CheckBox4->setChecked(bits & 2);
  CheckBox5->setChecked(bits & 4);
}

void TForm43::showNew() {
  EnablePaymentDialog(true);
  Edit2->clear();
  Edit4->setText(QStringLiteral("1"));
  Button1->setText(QStringLiteral("Выполнить"));
}

QString TForm43::indexText() const { return Edit1->text(); }

void TForm43::refuseIndex() { Converted(Edit1, false); }

QString TForm43::currencyText() const { return Edit3->text(); }

void TForm43::refuseCurrency() { Converted(Edit3, false); }

PaymentTyped TForm43::typed() const {
  return {.name = Edit2->text(),
          .twoLines = CheckBox1->isChecked(),
          .change = CheckBox2->isChecked(),
          .operations = operations(),
          .rate = Edit4->text()};
}

int TForm43::showPayment(const PaymentShown& payment, const QString& button) {
  Edit1->setText(QString::number(payment.index));
  Edit2->setText(payment.name);
  CheckBox1->setChecked(payment.twoLines);
  CheckBox2->setChecked(payment.change);
  Edit3->setText(QString::number(payment.currency));
  setOperations(payment.operations);
  Edit4->setText(payment.rate);
  Button1->setText(button);
  EnablePaymentDialog(false);
  return ui::exec(*this);
}

// Form43 must already exist. Button1 is left out on purpose of the list, so the dialog can still
// be closed with it when the inputs are disabled.
void EnablePaymentDialog(bool enabled) {
  TForm43& f = *Form43;
  for (QWidget* w : std::initializer_list<QWidget*>{f.Edit2, f.Edit4, f.Edit1, f.Edit3, f.CheckBox1, f.CheckBox2,
                                                     f.CheckBox3, f.CheckBox4, f.CheckBox5})
    w->setEnabled(enabled);
}
