// TForm6: the lines dialog "Итог документа" of the total, the subtotal and,
// under another caption, the receipt comment.
#pragma once

#include "Dialogs.h"

class QPlainTextEdit;
class QPushButton;

class TForm6 : public KktDialog {
  Q_OBJECT
public:
  static constexpr char kCaption[] = "Итог документа";
  explicit TForm6(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* Button1;  // "&Выполнить"
  QPushButton* Button2;  // "&Отмена"
};

extern TForm6* Form6;
