#include "Unit72.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm72> Form72;

namespace {
// This is the zero-based place of the caption in the RadioGroup1 list and must follow any change
// in that order.
constexpr int kParameters = 1;  // "Параметры"
}

TForm72::TForm72(QWidget* parent) : CentredDialog(QStringLiteral("Команда управления ТРК"), parent) {
  bindForm(Form72);
  buildWhenUsed();
}

void TForm72::build() {
  auto* v = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  Edit1 = addLabelledEdit(top, 0, QStringLiteral("&Номер ТРК"), 0, this);
  Edit1->setText(QStringLiteral("1"));
  v->addLayout(top);
  RadioGroup1 = new RadioGroup(QStringLiteral("Команда ТРК"),
                               {QStringLiteral("Доза"), QStringLiteral("Параметры"),
                                QStringLiteral("Статус"), QStringLiteral("Пуск"),
                                QStringLiteral("Останов"), QStringLiteral("Сброс"),
                                QStringLiteral("До полного"), QStringLiteral("Скорость")},
                               2, this);
  RadioGroup1->setItemIndex(0);
  v->addWidget(RadioGroup1);
  auto* bottom = new QGridLayout;
  Edit2 = addTypedEdit(bottom, 0, QStringLiteral("&Доза/скорость/параметры"), 6, this);
  Edit2->setText(QStringLiteral("1"));
  v->addLayout(bottom);
  Button1 = addButton(QStringLiteral("&Применить"), mrOk);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  v->addLayout(buttonRow({Button1, Button2}));
  setKeyFilter(Edit1, {KeyFilter::DigitsBackspace, {}});
  setKeyFilter(Edit2, {KeyFilter::DigitsBackspace, {}});
  enterMovesFocus(Edit1);  // to the radio group, next in tab order
  enterMovesFocus(Edit2, Button1);
  // The group loses the focus when it leaves its buttons for another control.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && RadioGroup1->isAncestorOf(old) && !(now && RadioGroup1->isAncestorOf(now)))
      RadioGroup1Exit();
  });
  setFixedSize(sizeHint());
}

void TForm72::RadioGroup1Exit() {
  const bool parameters = RadioGroup1->itemIndex() == kParameters;
  Edit2->setEnabled(!parameters);
  // The parameters command takes no typed value, so the field is fixed at "0" while disabled.
  // Choosing another command enables it again but keeps that text.
  if (parameters) Edit2->setText(QStringLiteral("0"));
}

void TForm72::showEvent(QShowEvent* event) {
  CentredDialog::showEvent(event);
  // The command may have been set in code, with no focus change to trigger the rule, so the field
  // is brought into line at each showing.
  RadioGroup1Exit();
}
