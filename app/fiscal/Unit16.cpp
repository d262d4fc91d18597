#include "Unit16.h"

#include <QLabel>

FormRef<TForm16> Form16;

TForm16::TForm16(QWidget* parent)
    : FiscalReportDialog(QStringLiteral("Фискальный отчет по номеру"),
                         {KeyFilter::DigitsBackspace, {}}, {KeyFilter::DigitsBackspace, {}},
                         parent) {
  bindForm(Form16);
  buildWhenUsed();
}

void TForm16::build() {
  FiscalReportDialog::build();
  Label2->setText(QStringLiteral("&Начальный номер"));
  Label3->setText(QStringLiteral("&Конечный номер"));
}
