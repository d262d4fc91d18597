#include "Unit135.h"

TForm135* Form135 = nullptr;

TForm135::TForm135(QWidget* parent)
    : NumberDialog(QStringLiteral("&Номер документа"), {KeyFilter::Any, {}}, parent) {
  Form135 = this;
  setObjectName(QStringLiteral("Form135"));
}

TForm135::~TForm135() {
  if (Form135 == this) Form135 = nullptr;
}
