// TForm117: the journal report dialog "Параметры запроса к СКЛ", shared by
// the report by time (with a date below the two times) and the report by
// document numbers (the date hidden).
#pragma once

#include "RequestDialogs.h"

#include <optional>

class TForm117 : public IntervalDialog {
  Q_OBJECT
public:
  explicit TForm117(QWidget* parent = nullptr);

  QLabel* Label2 = nullptr;    // the date label
  QLineEdit* Edit1 = nullptr;  // the date, at most 10 characters

  // The date row of the report by time: label above date in the box; no
  // date: the box emptied and disabled.
  void showDate(const QString& label, const std::optional<QString>& date);
  void setDateReadOnly(bool readOnly);
  // The date row of the report by numbers: the box emptied and hidden, its
  // label hidden too (labelToo) or only blanked; and both shown again.
  void hideDate(bool labelToo);
  void restoreDate();
  // The interval as askInterval, then the date unless it is empty through
  // convertDate; a date it refuses has the focus when the dialog is shown
  // again. True on "&Применить".
  bool askWithDate(const QString& title, const QString& first, const QString& last,
                   const std::function<bool(const QString&, bool)>& convert,
                   const std::function<bool(const QString&)>& convertDate);
  // The date as typed.
  QString date() const;

protected:
  void build() override;
};

extern FormRef<TForm117> Form117;
