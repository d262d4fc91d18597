// TForm17a: the TCP address dialog "Ввод адреса TCP".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm17a : public KktDialog {
  Q_OBJECT
public:
  explicit TForm17a(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "&Имя сервера"
  QLineEdit* Edit2 = nullptr;      // "&Порт"
  QPushButton* Button1 = nullptr;  // "&Применить"
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // The server name and port shown, and as typed.
  void showAddress(const QString& server, const QString& port);
  QString server() const;
  QString port() const;

protected:
  void build() override;
};

extern FormRef<TForm17a> Form17a;
