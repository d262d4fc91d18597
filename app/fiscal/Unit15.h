// TForm15: the fiscal memory report by dates, "Фискальный отчет по дате".
#pragma once

#include "ReportDialog.h"

class TForm15 : public FiscalReportDialog {
  Q_OBJECT
public:
  explicit TForm15(QWidget* parent = nullptr);

  // The two date labels with the pattern in which the dates are read.
  void setDatePattern(const QString& pattern);

protected:
  void build() override;

private:
  QString pattern_;  // the locale's at the form's creation
};

extern FormRef<TForm15> Form15;
