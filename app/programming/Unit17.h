// TForm17: the new link password, "Установка нового пароля на связь".
#pragma once

#include "Dialogs.h"

class QLineEdit;
class QPushButton;

class TForm17 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm17(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;      // "&Новый пароль на связь:", shown as "*"
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The link password shown, and as typed.
  void showPassword(const QString& password);
  QString password() const;

protected:
  void build() override;
};

extern FormRef<TForm17> Form17;
