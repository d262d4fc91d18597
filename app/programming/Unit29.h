// TForm29: the document tail, "Окончание документа" (four lines sent). Enter
// in the memo starts a new line while it holds fewer than four lines; from
// then on it moves the focus on instead.
#pragma once

#include "LinesDialog.h"

class TForm29 : public LinesDialog {
  Q_OBJECT
public:
  explicit TForm29(QWidget* parent = nullptr);

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern FormRef<TForm29> Form29;
