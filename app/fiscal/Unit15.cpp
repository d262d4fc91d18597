#include "Unit15.h"

#include "InspectorSection.h"

#include <QLabel>

FormRef<TForm15> Form15;

namespace {

// The password takes the digits, ".", "-" and Backspace; the dates also the
// separators of the locale's pattern, without which a date such as 5/3/24
// could not be typed.
QString dateSigns() {
  QString signs = QStringLiteral(".-");
  for (QChar c : ShortDatePattern())
    if (!c.isLetterOrNumber() && c != u'\'' && !signs.contains(c)) signs += c;
  return signs;
}

}  // namespace

TForm15::TForm15(QWidget* parent)
    : FiscalReportDialog(QStringLiteral("Фискальный отчет по дате"),
                         {KeyFilter::DigitsAndSigns, QStringLiteral(".-")},
                         {KeyFilter::DigitsAndSigns, dateSigns()}, parent) {
  bindForm(Form15);
  pattern_ = ShortDatePattern();
  buildWhenUsed();
}

void TForm15::build() {
  FiscalReportDialog::build();
  setDatePattern(pattern_);
}

void TForm15::setDatePattern(const QString& pattern) {
  Label2->setText(QStringLiteral("&Начальная дата (") + pattern + u')');
  Label3->setText(QStringLiteral("&Конечная дата (") + pattern + u')');
}
