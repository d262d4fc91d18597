#include "Unit28.h"

FormRef<TForm28> Form28;

TForm28::TForm28(QWidget* parent)
    : LinesDialog({QStringLiteral("Заголовок документа"), 606, 158, true, false, false}, parent) {
  bindForm(Form28);
  buildWhenUsed();
}
