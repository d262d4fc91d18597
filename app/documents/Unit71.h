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

  QLineEdit* Edit1;      // "Отдел", 2 characters, digits and Backspace only
  QLineEdit* Edit2;      // "Товары": number/flag/name items joined by ","
  QPushButton* Button1;  // "&Сохранить" (mrOk)
  QPushButton* Button2;  // "&Выйти"

  // The department number and its goods-list text shown.
  void showGoods(int number, const QString& goods);
  // The department number typed (its low byte); none when it does not
  // convert.
  std::optional<quint8> department() const;
  QString goods() const;
};

extern TForm71* Form71;
