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

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The extra lines shown ("|" between lines), and as typed.
  void showExtraLines(const QString& lines);
  QString extraLines() const;

protected:
  void build() override;
};

extern FormRef<TForm6> Form6;
