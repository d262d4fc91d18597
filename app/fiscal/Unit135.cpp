#include "Unit135.h"

FormRef<TForm135> Form135;

TForm135::TForm135(QWidget* parent)
    : NumberDialog(QStringLiteral("&Номер документа"), {KeyFilter::Any, {}}, parent) {
  bindForm(Form135);
  buildWhenUsed();
}
