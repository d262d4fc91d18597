// TForm28: the document header, "Заголовок документа" (four lines sent; the
// memo wraps long lines).
#pragma once

#include "LinesDialog.h"

class TForm28 : public LinesDialog {
  Q_OBJECT
public:
  explicit TForm28(QWidget* parent = nullptr);
};

extern FormRef<TForm28> Form28;
