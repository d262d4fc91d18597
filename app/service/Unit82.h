// TForm82: the Z-reports of one fiscalization period, "Данные Z-отчетов".
#pragma once

#include "RecordListForm.h"

class TForm82 : public RecordListForm {
  Q_OBJECT
public:
  explicit TForm82(QWidget* parent = nullptr);

protected:
  void build() override;
};

extern FormRef<TForm82> Form82;
