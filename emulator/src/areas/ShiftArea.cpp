#include "areas/ShiftArea.h"

#include "Money.h"
#include "kktdrv_errors.h"

namespace kktemu {

std::unique_ptr<Area> makeShiftArea(RegisterModel& model) { return std::make_unique<ShiftArea>(model); }

ShiftArea::ShiftArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::ToCashEx, &ShiftArea::ToCashEx);
  on(Code::FromCashEx, &ShiftArea::FromCashEx);
  // with the default line time an X or Z report outlasts the normal answer time-out
  on(Code::XReport, &ShiftArea::XReport, printsLong(40));
  on(Code::ShiftClose, &ShiftArea::ShiftClose, printsLong(40));
  on(Code::ShiftCloseEx, &ShiftArea::ShiftCloseEx, printsLong(40));
  on(Code::ShiftOpen, &ShiftArea::ShiftOpen);
  on(Code::GetNumbers, &ShiftArea::GetNumbers);
  on(Code::GetMony, &ShiftArea::GetMony);
  on(Code::GetEReport, &ShiftArea::GetEReport);
  on(Code::GetCounters, &ShiftArea::GetCounters);
}

Reply ShiftArea::cashDocument(bool in, const std::string& sum, const std::string& lines) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  auto v = parseMoney(sum);
  if (!v || *v == 0) return refused(KKT_R_PARAM);
  Shift& s = state_.shift;
  if (!in && *v > s.drawer) return refused(KKT_R_NO_CASH);
  // the drawer holds no more than one cash-out can take
  if (in && s.drawer + *v > kMaxDocSum) return refused(KKT_R_OVERFLOW);
  if (unsigned e = ensureShift({})) return refused(e);
  int64_t before = s.drawer;
  s.drawer += in ? *v : -*v;
  (in ? s.cashIn : s.cashOut) += *v;
  ++s.counters[in ? kCashIns : kCashOuts];
  printCash(tape_, s, in, *v, s.newDocument(), clock_.now(), lines);
  using F = ans::ToCashEx;
  return Answer<F>()
      .set(F::cashBefore, formatMoney(before))
      .set(F::cashAfter, formatMoney(s.drawer));
}

Reply ShiftArea::ToCashEx(const Args& a) {
  using P = arg::ToCashEx;
  return cashDocument(true, a[P::sum].text, a[P::lines].text);
}

Reply ShiftArea::FromCashEx(const Args& a) {
  using P = arg::FromCashEx;
  return cashDocument(false, a[P::sum].text, a[P::lines].text);
}

Reply ShiftArea::XReport(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // Takes a document number but clears nothing, and asks for no open shift.
  printShiftReport(tape_, state_.shift, false, state_.shift.newDocument(), clock_.now());
  return {};
}

Reply ShiftArea::ShiftClose(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Shift& s = state_.shift;
  if (!s.open) return refused(KKT_R_SHIFT_CLOSED);
  // One stamp for the eklz record, the printed report and the fiscal memory, so that the three
  // agree even if the minute turns meanwhile.
  Stamp now = clock_.now();
  // The number is one past the last document, 42 after 41, because the report draws its own only
  // at printing. z is complete before that call, so the order in which its arguments are evaluated
  // cannot change it.
  Eklz::Document z{.kind = Eklz::kZReport, .shift = s.number, .number = s.lastDocument + 1,
                   .stamp = now, .sum = s.salesTotal(), .purchases = s.purchasesTotal()};
  for (int t = 0; t < kDocTypes; ++t) z.byType[std::size_t(t)] = s.byType(t);
  printShiftReport(tape_, s, true, s.newDocument(), now, state_.eklz.record(z));
  state_.fm.writeZ({static_cast<uint16_t>(s.number), now.date, s.salesTotal(), s.purchasesTotal()});
  // Comes after the report and writeZ, which both read these totals.
  s.clearTotals();
  s.open = false;
  return {};
}

// Its arguments are ignored, as ShiftClose reads none.
Reply ShiftArea::ShiftCloseEx(const Args& a) { return ShiftClose(a); }

Reply ShiftArea::ShiftOpen(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // An open shift is an error here, though cash documents and receipts simply go on in it.
  if (state_.shift.open) return refused(KKT_R_SHIFT_OPEN);
  return refused(ensureShift(a[arg::ShiftOpen::lines].text));
}

Reply ShiftArea::GetNumbers(const Args&) {
  using F = ans::GetNumbers;
  const Shift& s = state_.shift;
  return Answer<F>()
      .set(F::document, word(s.lastDocument))
      .set(F::receipt, word(s.lastReceipt))
      .set(F::slip, word(s.lastSlip));
}

Reply ShiftArea::GetMony(const Args&) {
  return Answer<ans::GetMony>().from(ans::GetMony::totals, monyFields(state_.shift));
}

Reply ShiftArea::GetEReport(const Args& a) {
  using P = arg::GetEReport;
  const int64_t report = a[P::report].number, param = a[P::param].number;
  using F = ans::GetEReport;
  if (report == 55 && param == 0) return Answer<F>().from(F::totals, extendedFields(state_.shift));
  if (report == 54 && param >= 0 && param < kPayments)
    return Answer<F>().from(F::totals, paymentFields(state_.shift, int(param)));
  return refused(KKT_R_PARAM);
}

Reply ShiftArea::GetCounters(const Args&) {
  return Answer<ans::GetCounters>().from(ans::GetCounters::counters, counterFields(state_.shift));
}

}  // namespace kktemu
