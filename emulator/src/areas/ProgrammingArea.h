// Register programming: parameter words, drawer, link password, clock,
// headers and tails, operation names, payment types, taxes, group,
// departments and goods, customer display, presenter and the graphic
// header. What they program (Programming) is saved with the state, and the
// receipt, the tape and the clock follow it.
#pragma once

#include "Area.h"
#include "Programming.h"

namespace kktemu {

class ProgrammingArea : public Area {
public:
  explicit ProgrammingArea(RegisterModel& model);
  void stateRows(StateRows& rows) override;
  void loaded() override { apply(); }

  const Programming& programming() const { return programming_; }
  // The clock set another way (monitor mode's "SCY"): seconds ahead of the
  // host's.
  void setClockOffset(int64_t seconds) {
    programming_.clockOffset = seconds;
    apply();
  }

private:
  // The tape's header and tail lines and the clock's offset from what is
  // programmed.
  void apply();

  Reply SetParamDoc(const Args& a);
  Reply GetParamDoc(const Args& a);
  Reply SetDrawerParam(const Args& a);
  Reply GetDrawerParam(const Args& a);
  Reply CashDriverOpen(const Args& a);
  Reply SetPassword(const Args& a);
  Reply SetDate(const Args& a);
  Reply GetDate(const Args& a);
  Reply SetHeader(const Args& a);
  Reply SetTail(const Args& a);
  Reply SetHeaderNew(const Args& a);
  Reply SetOperNames(const Args& a);
  Reply SetPayment(const Args& a);
  Reply GetPayment(const Args& a);
  Reply SetTaxes(const Args& a);
  Reply GetTaxes(const Args& a);
  Reply ChangeService(const Args& a);
  Reply CloseDept(const Args& a);
  Reply AddDept(const Args& a);
  Reply SetDept(const Args& a);
  Reply GetDept(const Args& a);
  Reply CloseArt(const Args& a);
  Reply AddArt(const Args& a);
  Reply SetArt(const Args& a);
  Reply GetArt(const Args& a);
  Reply InitDisplay(const Args& a);
  Reply ShowDisplay(const Args& a);
  Reply SetPrezenter(const Args& a);
  Reply DownloadGraphHeader(const Args& a);

  Programming programming_;
};

}  // namespace kktemu
