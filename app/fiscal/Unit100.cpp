/*
 * Specialises the one-number dialog with a digits-only box and Enter handling.
 */
#include "Unit100.h"

#include <QLineEdit>

TForm100* Form100 = nullptr;

TForm100::TForm100(QWidget* parent)
    : NumberDialog(QStringLiteral("Номер смены"), {KeyFilter::Digits, {}}, parent) {
  bindForm(Form100);
  enterMovesFocus(Edit3);
}

