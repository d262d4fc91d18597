#include "Unit100.h"

#include <QLineEdit>

FormRef<TForm100> Form100;

TForm100::TForm100(QWidget* parent)
    : NumberDialog(QStringLiteral("Номер смены"), {KeyFilter::Digits, {}}, parent) {
  bindForm(Form100);
  buildWhenUsed();
}

void TForm100::build() {
  NumberDialog::build();
  enterMovesFocus(Edit3);
}
