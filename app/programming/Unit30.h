// TForm30: the full document header, "Полный заголовок документа" (six lines
// sent).
#pragma once

#include "LinesDialog.h"

class TForm30 : public LinesDialog {
  Q_OBJECT
public:
  explicit TForm30(QWidget* parent = nullptr);
};

extern FormRef<TForm30> Form30;
