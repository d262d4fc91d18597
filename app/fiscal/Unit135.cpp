/*
 * Specialises the one-number dialog without filtering keys; its length limit still applies.
 */
#include "Unit135.h"

TForm135* Form135 = nullptr;

TForm135::TForm135(QWidget* parent)
    : NumberDialog(QStringLiteral("&Номер документа"), {KeyFilter::Any, {}}, parent) {
  bindForm(Form135);
}

