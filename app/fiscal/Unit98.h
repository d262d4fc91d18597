// TForm98: the EKLZ report dialog "Параметры запроса к ЭКЛЗ", over dates or
// shift numbers, with the report kind.
#pragma once

#include "RequestDialogs.h"

class TForm98 : public IntervalDialog {
  Q_OBJECT
public:
  explicit TForm98(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "Тип отчета": "краткий ", "полный"; keeps its choice

  // The index of "Тип отчета": 0 short, 1 full.
  int reportKind() const;

protected:
  void build() override;
};

extern FormRef<TForm98> Form98;
