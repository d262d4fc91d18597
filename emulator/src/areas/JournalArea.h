// The electronic journal: it keeps what the paper shows (Tape::watch), and
// prints it by shift, by time, by document numbers and one document, reads
// one page, tells its state and is erased. Its state is the register's
// Journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Area.h"

namespace kktemu {

class JournalArea : public Area {
public:
  explicit JournalArea(RegisterModel& model);
  void stateRows(StateRows& rows) override { state_.journal.stateRows(rows); }

private:
  using Select = std::function<bool(const Journal::Document&)>;
  // Prints the documents select takes under the title lines (none: 33;
  // an empty journal: 34); the print itself is not kept.
  Reply print(const std::vector<std::string>& title, const Select& select);
  // The shift open, or the last closed.
  uint32_t currentShift() const { return state_.shift.number; }

  Reply PrintEjournal(const Args& a);
  Reply EJPrint(const Args& a);
  Reply EJPrintEx(const Args& a);
  Reply EJTimeReport(const Args& a);
  Reply EJDateTimeReport(const Args& a);
  Reply EJNoReport(const Args& a);
  Reply EJNoDoc(const Args& a);
  Reply EJZreport(const Args& a);
  Reply EJErase(const Args& a);
  Reply EJReadPageEx(const Args& a);
  Reply GetEJParam(const Args& a);
};

}  // namespace kktemu
