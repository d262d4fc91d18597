// TForm16: the fiscal memory report by numbers, "Фискальный отчет по номеру".
#pragma once

#include "ReportDialog.h"

class TForm16 : public FiscalReportDialog {
  Q_OBJECT
public:
  explicit TForm16(QWidget* parent = nullptr);

protected:
  void build() override;
};

extern FormRef<TForm16> Form16;
