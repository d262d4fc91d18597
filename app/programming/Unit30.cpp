#include "Unit30.h"

FormRef<TForm30> Form30;

TForm30::TForm30(QWidget* parent)
    : LinesDialog({QStringLiteral("Полный заголовок документа"), 608, 250, false, false, false}, parent) {
  bindForm(Form30);
  buildWhenUsed();
}
