// TForm8: the discount or markup dialog "Скидка/наценка на операцию".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the discount dialog shows and gives back, as chosen or typed.
struct DiscountInput {
  int type = 0;     // "В&ид операции": 0 markup, 1 discount, -1 none chosen
  QString percent;  // "&Процент:"
  QString sum;      // "&Сумма:"
};

class TForm8 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm8(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "В&ид операции": OType, 0 markup, 1 discount
  QLineEdit* Edit1 = nullptr;         // "&Процент:": Percent
  QLineEdit* Edit2 = nullptr;         // "&Сумма:": Sum
  QPlainTextEdit* Memo1 = nullptr;    // AdditComission
  QPushButton* Button1 = nullptr;     // "&Выполнить"
  QPushButton* Button2 = nullptr;     // "&Отмена"

  // The operation shown; and as chosen or typed.
  void showDiscount(const DiscountInput& in);
  DiscountInput discount() const;
  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;

protected:
  void build() override;
};

extern FormRef<TForm8> Form8;
