// TForm117: the journal report dialog "Параметры запроса к СКЛ", shared by
// the report by time (with a date below the two times) and the report by
// document numbers (the date hidden).
#pragma once

#include "RequestDialogs.h"

class TForm117 : public IntervalDialog {
  Q_OBJECT
public:
  explicit TForm117(QWidget* parent = nullptr);

  QLabel* Label2 = nullptr;    // the date label
  QLineEdit* Edit1 = nullptr;  // the date, at most 10 characters

protected:
  void build() override;
};

extern FormRef<TForm117> Form117;
