#include "Unit100.h"

#include <QLineEdit>

TForm100* Form100 = nullptr;

TForm100::TForm100(QWidget* parent)
    : NumberDialog(QStringLiteral("Номер смены"), {KeyFilter::Digits, {}}, parent) {
  Form100 = this;
  setObjectName(QStringLiteral("Form100"));
  enterMovesFocus(Edit3);
}

TForm100::~TForm100() {
  if (Form100 == this) Form100 = nullptr;
}
