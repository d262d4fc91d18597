// The EKLZ: activation and closing of its archive, its reports, the requests
// by check code and the correction sums. Its state is the register's Eklz;
// the receipt and shift areas write their fiscal documents into it.
#pragma once

#include <optional>
#include <utility>

#include "Area.h"

namespace kktemu {

class EklzArea : public Area {
public:
  explicit EklzArea(RegisterModel& model);
  void stateRows(StateRows& rows) override { state_.eklz.stateRows(rows); }

private:
  // Refusal of a request that reads the archive (9, 30).
  unsigned readable() const;
  // The reports over shifts (kind first in both rows); interval: first and
  // last date keys or numbers, none when they did not read.
  using Interval = std::pair<int, int>;
  Reply shiftsReport(const Args& a, std::optional<Interval> interval, bool byDate,
                     const std::string& range);

  Reply EKLActivization(const Args& a);
  Reply EKLClose(const Args& a);
  Reply EKLActivizationReport(const Args& a);
  Reply EKLEJournalTotal(const Args& a);
  Reply EKLEJournalReport(const Args& a);
  Reply EKLShiftsDateReport(const Args& a);
  Reply EKLShiftsNumReport(const Args& a);
  Reply EKLKPKReport(const Args& a);
  Reply GetLastKPK(const Args& a);
  Reply GetLastDoc(const Args& a);
  Reply EklzCorrections(const Args& a);
  Reply EklzResetCorrections(const Args& a);
};

}  // namespace kktemu
