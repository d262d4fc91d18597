#include "Unit14.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm14> Form14;

TForm14::TForm14(QWidget* parent) : KktDialog(QStringLiteral("Регистрация"), parent) {
  bindForm(Form14);
  setProperty("helpContext", 1101);
  buildWhenUsed();
}

void TForm14::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Старый пароль"), 16, this);
  Edit2 = addLabelledEdit(grid, 1, QStringLiteral("Новый &пароль"), 0, this);
  Edit5 = addLabelledEdit(grid, 2, QStringLiteral("Подтверждение пароля"), 0, this);
  Edit3 = addLabelledEdit(grid, 3, QStringLiteral("&Регистрационный номер"), 0, this);
  Edit4 = addLabelledEdit(grid, 4, QStringLiteral("ИНН"), 0, this);
  Edit6 = addLabelledEdit(grid, 5, QStringLiteral("КПП"), 0, this);
  for (QLineEdit* e : {Edit1, Edit2, Edit5}) MakePasswordEdit(e);
  for (QLineEdit* e : {Edit3, Edit4, Edit6}) setKeyFilter(e, {KeyFilter::DigitsBackspace, {}});
  for (QLineEdit* e : {Edit1, Edit2, Edit5, Edit3, Edit4, Edit6}) enterMovesFocus(e);

  RadioGroup1 = new RadioGroup(QStringLiteral("&Группа"),
                               {QStringLiteral("Магазины"), QStringLiteral("Услуги"),
                                QStringLiteral("Отели"), QStringLiteral("Рестораны"),
                                QStringLiteral("Топливо")},
                               1, this);
  RadioGroup1->setItemIndex(0);
  RadioGroup2 = new RadioGroup(QStringLiteral("&Накопление итога покупок"),
                               {QStringLiteral("Нет"), QStringLiteral("Да")}, 2, this);
  RadioGroup2->setItemIndex(0);
  grid->addWidget(RadioGroup1, 6, 0, 1, 2);
  grid->addWidget(RadioGroup2, 7, 0, 1, 2);

  grid->addLayout(addRunCancel(this, Button9, Button10), 8, 0, 1, 2);
}

void TForm14::clearInputs() {
  for (QLineEdit* e : {Edit1, Edit2, Edit5, Edit3, Edit4, Edit6}) e->clear();
}

bool TForm14::passwordConfirmed() const { return Edit2->text() == Edit5->text(); }

RegistrationInput TForm14::input() const {
  return {.oldPassword = Edit1->text(),
          .newPassword = Edit2->text(),
          .regNo = Edit3->text(),
          .inn = Edit4->text(),
          .kpp = Edit6->text(),
          .group = qMax(0, RadioGroup1->itemIndex()),
          .purchaseTotals = qMax(0, RadioGroup2->itemIndex())};
}
