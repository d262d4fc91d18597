// TForm115: the register group, "Прогаммирование группы ККМ", with an
// optional operator; keeps both between openings.
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm115 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm115(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "&Группа"
  QLineEdit* Edit1 = nullptr;         // "Оператор", no length limit
  QPushButton* Button1 = nullptr;     // "&Принять"
  QPushButton* Button2 = nullptr;     // "&Выйти"

  // The index of "&Группа" and the operator as typed.
  int group() const;
  QString operatorName() const;

protected:
  void build() override;
};

extern FormRef<TForm115> Form115;
