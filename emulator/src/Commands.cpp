// The handlers of the receipt, cash, shift, report and fiscal memory rows:
// each checks its arguments and hands over to the receipt, the shift or the
// fiscal memory.
#include <algorithm>

#include "Money.h"
#include "RegisterModel.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

Reply refused(unsigned error) { return {error, {}}; }

// True for an empty string too, so a caller that needs a value must test for empty separately.
bool digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Counters are answered modulo 65536: 65537 goes out as "1".
std::string word(uint32_t n) { return std::to_string(n & 0xFFFF); }

}  // namespace

// Returns 0 both when a shift was already open and when it has just been opened. A shift open for
// exactly kShiftMinutes still passes; one minute more is refused.
unsigned RegisterModel::ensureShift(std::string_view lines) {
  Shift& s = state_.shift;
  const Stamp now = clock_.now();
  if (s.open) return now.minutes() - s.openedAt > kShiftMinutes ? KKT_R_SHIFT_OVER : 0;
  // Asked before the number is raised, so a refusal leaves the shift's state as it was.
  if (!state_.fm.canHoldShift(s.number + 1)) return KKT_R_FM_FULL;
  ++s.number;
  s.open = true;
  s.openedAt = now.minutes();
  printShiftOpening(tape_, s, s.newDocument(), now, lines);
  return 0;
}

Reply RegisterModel::CutPaper(const Args&) {
  tape_.print(std::string(16, '-') + " ОТРЕЗ " + std::string(17, '-'));
  return {};
}

Reply RegisterModel::StartReceiptPlus(const Args& a) {
  // The step and the type are checked before ensureShift(), which may open a shift and print; a
  // receipt refused for either reason must not leave a new shift behind.
  if (unsigned e = receipt_.check(Step::Open)) return refused(e);
  if (a[0].number >= kDocTypes) return refused(KKT_R_PARAM);
  if (unsigned e = ensureShift({})) return refused(e);
  Shift& s = state_.shift;
  uint32_t inShift = ++s.counters[kReceipts];
  ++s.lastReceipt;
  receipt_.start(int(a[0].number), inShift, s.newDocument(), clock_.now(), a[2].text, a[3].text,
                 a[4].text, a[5].text);
  return {0, {word(inShift)}};
}

Reply RegisterModel::ItemReceiptEx(const Args& a) {
  // Section 3 with the text "A" gives the line "ОТДЕЛ 3 A", and without a text just "ОТДЕЛ 3".
  // Texts arrive in CP866 and are converted before they join the UTF-8 literals.
  std::string section = "ОТДЕЛ " + std::to_string(a[7].number);
  if (!a[3].text.empty()) section += " " + fromCp866(a[3].text);
  std::string code = a[1].text.empty() ? "" : "КОД " + fromCp866(a[1].text);
  return receipt_.item({fromCp866(a[0].text), code, section}, a[5].text, a[6].number, a[2].text, a[4].text);
}

Reply RegisterModel::ItemDepReceiptEx(const Args& a) {
  std::string code = a[5].text.empty() ? "" : "КОД " + fromCp866(a[5].text);
  std::string ware = "ОТДЕЛ " + std::to_string(a[0].number) + " ТОВАР " + std::to_string(a[1].number);
  return receipt_.item({ware, code}, a[2].text, a[3].number, a[4].text, a[6].text);
}

Reply RegisterModel::TotalReceiptPlus(const Args& a) { return receipt_.total(false, a[0].text); }

Reply RegisterModel::SubTotalReceiptPlus(const Args& a) { return receipt_.total(true, a[0].text); }

Reply RegisterModel::TenderReceiptEx(const Args& a) {
  return receipt_.tender(a[0].number, a[1].text, a[2].text, a[3].text, state_.shift.drawer);
}

Reply RegisterModel::ComissionReceiptEx(const Args& a) {
  return receipt_.comission(a[0].number, a[1].number, a[2].text, a[3].text);
}

Reply RegisterModel::TaxReceiptPlus(const Args& a) { return receipt_.tax(a[0].number, a[1].text); }

Reply RegisterModel::BarcodeReceipt(const Args& a) {
  return receipt_.barcode(a[0].number, a[1].number, a[2].number, a[5].text);
}

Reply RegisterModel::CommentReceipt(const Args& a) { return receipt_.comment(a[0].text); }

Reply RegisterModel::CloseReceipt(const Args&) {
  // Checked here because eklzDocument() runs while the argument of close() is being built, before
  // close() itself could refuse the step.
  if (unsigned e = receipt_.check(Step::Close)) return refused(e);
  const Document& doc = receipt_.document();
  Reply r = receipt_.close(eklzDocument({.kind = doc.type, .shift = state_.shift.number,
                                         .number = receipt_.number(), .stamp = clock_.now(),
                                         .sum = doc.sum}));
  state_.shift.add(doc);
  if (state_.eklz.stage() == Eklz::Stage::Active) state_.eklz.addCorrections(doc);
  return r;
}

Reply RegisterModel::CancelReceipt(const Args&) {
  Reply r = receipt_.cancel();
  // Only a cancellation the receipt accepted is counted. The receipt stays in kReceipts as well,
  // where StartReceiptPlus() counted it.
  if (r.error == 0) ++state_.shift.counters[kCancelledReceipts];
  return r;
}

Reply RegisterModel::FreeDoc(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // Refused before a document number is taken or the counter raised. No shift is needed for a free
  // document, so ensureShift() is not called.
  if (a[0].text.empty()) return refused(KKT_R_PARAM);
  state_.shift.newDocument();
  ++state_.shift.counters[kFreeDocuments];
  tape_.printDocument(a[0].text);
  return {};
}

// Shared by ToCashEx() and FromCashEx(). With 10000 hundredths in the drawer, taking out 3000
// leaves 7000, and the answer carries the sums before and after. cashIn and cashOut both grow by
// the positive amount; only the drawer is signed.
Reply RegisterModel::cashDocument(bool in, const std::string& sum, const std::string& lines) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  auto v = parseMoney(sum);
  if (!v || *v == 0) return refused(KKT_R_PARAM);
  Shift& s = state_.shift;
  // Comes before ensureShift(), so a withdrawal the drawer cannot cover does not open a shift.
  if (!in && *v > s.drawer) return refused(KKT_R_NO_CASH);
  if (unsigned e = ensureShift({})) return refused(e);
  int64_t before = s.drawer;
  s.drawer += in ? *v : -*v;
  (in ? s.cashIn : s.cashOut) += *v;
  ++s.counters[in ? kCashIns : kCashOuts];
  printCash(tape_, s, in, *v, s.newDocument(), clock_.now(), lines);
  return {0, {formatMoney(before), formatMoney(s.drawer)}};
}

Reply RegisterModel::ToCashEx(const Args& a) { return cashDocument(true, a[0].text, a[1].text); }

Reply RegisterModel::FromCashEx(const Args& a) { return cashDocument(false, a[0].text, a[1].text); }

Reply RegisterModel::XReport(const Args&) {
  // Reads the totals without clearing them and does not ask for an open shift.
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  printShiftReport(tape_, state_.shift, false, state_.shift.newDocument(), clock_.now());
  return {};
}

// Does not call ensureShift(), so a shift that has run past kShiftMinutes, and is refused there,
// can still be closed here.
Reply RegisterModel::ShiftClose(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Shift& s = state_.shift;
  if (!s.open) return refused(KKT_R_SHIFT_CLOSED);
  Stamp now = clock_.now();
  // Filled before the report is printed: lastDocument + 1 stands for the number the report is
  // about to take, whichever of newDocument() and eklzDocument() is evaluated first in that call.
  Eklz::Document z{.kind = Eklz::kZReport, .shift = s.number, .number = s.lastDocument + 1,
                   .stamp = now, .sum = s.salesTotal(), .purchases = s.purchasesTotal()};
  for (int t = 0; t < kDocTypes; ++t) z.byType[std::size_t(t)] = s.byType(t);
  printShiftReport(tape_, s, true, s.newDocument(), now, eklzDocument(z));
  state_.fm.writeZ({static_cast<uint16_t>(s.number), now.date, s.salesTotal(), s.purchasesTotal()});
  // Must follow the printing and writeZ(), which both take their sums from these totals. The
  // shift's number is left for ensureShift() to raise at the next opening.
  s.clearTotals();
  s.open = false;
  return {};
}

Reply RegisterModel::ShiftCloseEx(const Args& a) { return ShiftClose(a); }

Reply RegisterModel::ShiftOpen(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // ensureShift() answers 0 for a shift already open, so that case has to be refused here.
  if (state_.shift.open) return refused(KKT_R_SHIFT_OPEN);
  // An error of 0 makes this a plain success without data fields.
  return refused(ensureShift(a[0].text));
}

Reply RegisterModel::GetNumbers(const Args&) { return {0, numberFields(state_.shift)}; }

Reply RegisterModel::GetMony(const Args&) { return {0, monyFields(state_.shift)}; }

Reply RegisterModel::GetEReport(const Args& a) {
  if (a[0].number == 55 && a[1].number == 0) return {0, extendedFields(state_.shift)};
  // The second argument is the payment's index, 0 to kPayments - 1; the bounds are checked before
  // it is used.
  if (a[0].number == 54 && a[1].number >= 0 && a[1].number < kPayments)
    return {0, paymentFields(state_.shift, int(a[1].number))};
  return refused(KKT_R_PARAM);
}

Reply RegisterModel::GetCounters(const Args&) { return {0, counterFields(state_.shift)}; }

Reply RegisterModel::FiscalizationNew(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const std::string &oldPassword = a[0].text, &newPassword = a[1].text;
  const std::string &regNo = a[2].text, &inn = a[3].text, &kpp = a[4].text;
  // The kpp alone may be empty, since digits() accepts an empty string; the other two numbers are
  // tested for it.
  if (regNo.empty() || inn.empty() || !digits(regNo) || !digits(inn) || !digits(kpp) ||
      a[5].number > 4 || a[6].number > 1 || newPassword.find('\xFF') != std::string::npos)
    return refused(KKT_R_PARAM);
  Shift& s = state_.shift;
  if (s.open) return refused(KKT_R_SHIFT_OPEN);
  if (oldPassword != state_.fm.inspectorPassword(factoryPassword_)) return refused(KKT_R_INSP_PASSWORD);
  Stamp now = clock_.now();
  // The record names the next shift, s.number + 1, as its first: the shift must be closed here,
  // and ensureShift() will open that number.
  FiscalMemory::Registration r{newPassword, regNo, inn, now.date, int(a[5].number), a[6].number == 1,
                               static_cast<uint16_t>(s.number + 1)};
  if (!state_.fm.addRegistration(r)) return refused(KKT_R_FM_FULL);
  // registrations() is read after the record was added, so the count printed includes it.
  printRegistration(tape_, r, state_.fm.registrations(), kpp, s.newDocument(), now);
  return {};
}

// The common end of both fiscal reports. An empty interval means the caller could not read its
// bounds; it is passed on so that a wrong step is still reported ahead of the bad parameter. The
// first argument picks the short (0) or full (1) report.
Reply RegisterModel::fiscalReport(const Args& a, std::optional<Interval> interval, bool byDate,
                                  const std::string& range) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  bool full = a[0].number == 1;
  if (a[0].number > 1 || !interval) return refused(KKT_R_PARAM);
  if (state_.fm.registrations() == 0) return refused(KKT_R_NOT_FISCAL);
  if (a[1].text != state_.fm.inspectorPassword(factoryPassword_)) return refused(KKT_R_INSP_PASSWORD);
  auto records = selectZ(state_.fm.zRecords(), byDate, interval->first, interval->second);
  auto t = sumZ(records);
  // sumZ() gives no value when the totals overflow; nothing has been printed or numbered by then.
  if (!t) return refused(KKT_R_OVERFLOW);
  printFiscalReport(tape_, full, range, records, *t, state_.shift.newDocument(), clock_.now());
  return {0, {formatMoney(t->sales), formatMoney(t->purchases)}};
}

Reply RegisterModel::GetDateReport(const Args& a) {
  auto first = parseDdmmyy(a[2].text), last = parseDdmmyy(a[3].text);
  // Returns before the dates are dereferenced below.
  if (!first || !last) return fiscalReport(a, std::nullopt, true, {});
  // The bounds are yyyymmdd keys, so they compare in calendar order: "010324" becomes 20240301.
  return fiscalReport(a, Interval{first->key(), last->key()}, true,
                      "ДАТЫ " + formatDate(*first) + " - " + formatDate(*last));
}

Reply RegisterModel::GetNumReport(const Args& a) {
  // Here the bounds are shift numbers, and byDate = false makes selectZ() take them as such.
  return fiscalReport(a, Interval{int(a[2].number), int(a[3].number)}, false,
                      "СМЕНЫ " + std::to_string(a[2].number) + " - " + std::to_string(a[3].number));
}

}  // namespace kktemu
