// The shift: cash in and out, X and Z reports, its opening and the requests
// over its totals and counters. Its state is the register's Shift.
#pragma once

#include "Area.h"

namespace kktemu {

class ShiftArea : public Area {
public:
  explicit ShiftArea(RegisterModel& model);
  void stateRows(StateRows& rows) override { state_.shift.stateRows(rows); }

private:
  Reply cashDocument(bool in, const std::string& sum, const std::string& lines);

  Reply ToCashEx(const Args& a);
  Reply FromCashEx(const Args& a);
  Reply XReport(const Args& a);
  Reply ShiftClose(const Args& a);
  Reply ShiftCloseEx(const Args& a);
  Reply ShiftOpen(const Args& a);
  Reply GetNumbers(const Args& a);
  Reply GetMony(const Args& a);
  Reply GetEReport(const Args& a);
  Reply GetCounters(const Args& a);
};

}  // namespace kktemu
