// TForm14: the registration dialog "Регистрация".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

// What the registration dialog holds, as typed and chosen.
struct RegistrationInput {
  QString oldPassword;
  QString newPassword;
  QString regNo;
  QString inn;
  QString kpp;
  int group = 0;           // index of "&Группа", 0 when none is chosen
  int purchaseTotals = 0;  // index of "&Накопление итога покупок", likewise
};

class TForm14 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm14(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;         // "&Старый пароль"
  QLineEdit* Edit2 = nullptr;         // "Новый &пароль"
  QLineEdit* Edit5 = nullptr;         // "Подтверждение пароля"
  QLineEdit* Edit3 = nullptr;         // "&Регистрационный номер"
  QLineEdit* Edit4 = nullptr;         // "ИНН"
  QLineEdit* Edit6 = nullptr;         // "КПП"
  RadioGroup* RadioGroup1 = nullptr;  // "&Группа"
  RadioGroup* RadioGroup2 = nullptr;  // "&Накопление итога покупок"
  QPushButton* Button9 = nullptr;     // "&Выполнить"
  QPushButton* Button10 = nullptr;    // "&Отмена"

  // Empties the six text inputs; the radio groups keep their choice.
  void clearInputs();
  // The new password typed alike in both of its boxes.
  bool passwordConfirmed() const;
  RegistrationInput input() const;

protected:
  void build() override;
};

extern FormRef<TForm14> Form14;
