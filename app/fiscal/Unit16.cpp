#include "Unit16.h"

#include <QLabel>

TForm16* Form16 = nullptr;

TForm16::TForm16(QWidget* parent)
    : FiscalReportDialog(QStringLiteral("Фискальный отчет по номеру"),
                         {KeyFilter::DigitsBackspace, {}}, {KeyFilter::DigitsBackspace, {}},
                         parent) {
  Form16 = this;
  setObjectName(QStringLiteral("Form16"));
  Label2->setText(QStringLiteral("&Начальный номер"));
  Label3->setText(QStringLiteral("&Конечный номер"));
}

TForm16::~TForm16() {
  if (Form16 == this) Form16 = nullptr;
}
