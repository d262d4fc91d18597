// TForm87: a new stock value of a petroleum product, "Новое значение
// остатков НП"; created at start-up and never shown.
#pragma once

#include "CentredDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm87 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm87(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;       // "&Отдел"
  QLineEdit* Edit2 = nullptr;       // "&Кол-во остатков"
  QPlainTextEdit* Memo1 = nullptr;  // "&Дополнительные строки"; keeps Esc
  QPushButton* Button1 = nullptr;   // "&Применить"
  QPushButton* Button2 = nullptr;   // "&Выйти"

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern FormRef<TForm87> Form87;
