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

  QLineEdit* Edit1;       // "&Отдел"
  QLineEdit* Edit2;       // "&Кол-во остатков"
  QPlainTextEdit* Memo1;  // "&Дополнительные строки"; keeps Esc
  QPushButton* Button1;   // "&Применить"
  QPushButton* Button2;   // "&Выйти"

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm87* Form87;
