// Fiscal memory: registration and the reports over its Z records. Its state
// is the register's FiscalMemory image.
#pragma once

#include <optional>
#include <utility>

#include "Area.h"

namespace kktemu {

class FiscalMemoryArea : public Area {
public:
  explicit FiscalMemoryArea(RegisterModel& model);
  void stateRows(StateRows& rows) override { state_.fm.stateRows(rows); }

private:
  // The fiscal memory reports (kind and password at the same places in both
  // rows); interval: first and last date keys or numbers, none when they did
  // not read.
  using Interval = std::pair<int, int>;
  Reply fiscalReport(const Args& a, std::optional<Interval> interval, bool byDate,
                     const std::string& range);

  Reply FiscalizationNew(const Args& a);
  Reply GetDateReport(const Args& a);
  Reply GetNumReport(const Args& a);
};

}  // namespace kktemu
