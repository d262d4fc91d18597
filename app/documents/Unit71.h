// TForm71: the goods list of one department, "Список товаров в отделе".
#pragma once

#include "Dialogs.h"

#include <optional>

class QLineEdit;
class QPushButton;

class TForm71 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm71(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "Отдел", 2 characters, digits and Backspace only
  QLineEdit* Edit2 = nullptr;      // "Товары": number/flag/name items joined by ","
  QPushButton* Button1 = nullptr;  // "&Сохранить" (mrOk)
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // The department number and its goods-list text shown.
  void showGoods(int number, const QString& goods);
  // The department number typed (its low byte); none when it does not
  // convert.
  std::optional<quint8> department() const;
  QString goods() const;

protected:
  void build() override;
};

extern FormRef<TForm71> Form71;
