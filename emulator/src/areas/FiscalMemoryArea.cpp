#include "areas/FiscalMemoryArea.h"

#include <algorithm>

#include "Money.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

// An empty string passes, since all_of holds over nothing. The registration therefore tests regNo
// and inn for emptiness separately, while kpp may be left empty.
bool digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// GetDateReport and GetNumReport read their kind and password alike.
static_assert(std::size_t{arg::GetDateReport::kind} == arg::GetNumReport::kind &&
              std::size_t{arg::GetDateReport::password} == arg::GetNumReport::password);

}  // namespace

std::unique_ptr<Area> makeFiscalMemoryArea(RegisterModel& model) {
  return std::make_unique<FiscalMemoryArea>(model);
}

FiscalMemoryArea::FiscalMemoryArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::FiscalizationNew, &FiscalMemoryArea::FiscalizationNew, printsLong(20));
  // a short report stays within the report pair's second
  on(Code::GetDateReport, &FiscalMemoryArea::GetDateReport, printsLong());
  on(Code::GetNumReport, &FiscalMemoryArea::GetNumReport, printsLong());
}

Reply FiscalMemoryArea::FiscalizationNew(const Args& a) {
  using P = arg::FiscalizationNew;
  // The document check comes first, so an open document is reported even when the arguments are
  // bad too.
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const std::string &oldPassword = a[P::oldPassword].text, &newPassword = a[P::newPassword].text;
  const std::string &regNo = a[P::regNo].text, &inn = a[P::inn].text, &kpp = a[P::kpp].text;
  const int64_t group = a[P::group].number, accumulation = a[P::accumulation].number;
  if (regNo.empty() || inn.empty() || !digits(regNo) || !digits(inn) || !digits(kpp) || group > 4 ||
      accumulation > 1 || newPassword.find('\xFF') != std::string::npos)
    return refused(KKT_R_PARAM);
  Shift& s = state_.shift;
  if (s.open) return refused(KKT_R_SHIFT_OPEN);
  if (state_.serialNumber.empty()) return refused(KKT_R_NOT_CERTIFIED);
  if (oldPassword != state_.fm.inspectorPassword(factoryPassword_))
    return refused(KKT_R_INSP_PASSWORD);
  // Read once, so that the stored record and the printed document carry the same moment.
  Stamp now = clock_.now();
  // The shift is closed here, so the registration is tied to the next one: with shift 12 closed
  // last, 13 is stored. kpp is not part of the record; it only goes to the printout.
  FiscalMemory::Registration r{newPassword,
                               regNo,
                               inn,
                               now.date,
                               int(group),
                               accumulation == 1,
                               static_cast<uint16_t>(s.number + 1)};
  // The record is added before the document number is taken, so a full memory uses up no number.
  // The count printed below already includes this registration.
  if (!state_.fm.addRegistration(r)) return refused(KKT_R_FM_FULL);
  printRegistration(tape_, r, state_.fm.registrations(), kpp, s.newDocument(), now);
  return {};
}

Reply FiscalMemoryArea::fiscalReport(const Args& a, std::optional<Interval> interval, bool byDate,
                                     const std::string& range) {
  using P = arg::GetNumReport;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  bool full = a[P::kind].number == 1;
  if (a[P::kind].number > 1 || !interval) return refused(KKT_R_PARAM);
  if (state_.fm.registrations() == 0) return refused(KKT_R_NOT_FISCAL);
  if (a[P::password].text != state_.fm.inspectorPassword(factoryPassword_))
    return refused(KKT_R_INSP_PASSWORD);
  auto records = selectZ(state_.fm.zRecords(), byDate, interval->first, interval->second);
  auto t = sumZ(records);
  if (!t) return refused(KKT_R_OVERFLOW);
  printFiscalReport(tape_, full, range, records, *t, state_.shift.newDocument(), clock_.now());
  using F = ans::GetDateReport;
  return Answer<F>()
      .set(F::sales, formatMoney(t->sales))
      .set(F::purchases, formatMoney(t->purchases));
}

Reply FiscalMemoryArea::GetDateReport(const Args& a) {
  using P = arg::GetDateReport;
  auto first = parseDdmmyy(a[P::first].text), last = parseDdmmyy(a[P::last].text);
  // The title may stay empty, because the missing interval is refused before it is used.
  if (!first || !last) return fiscalReport(a, std::nullopt, true, {});
  return fiscalReport(a, Interval{first->key(), last->key()}, true,
                      "ДАТЫ " + formatDate(*first) + " - " + formatDate(*last));
}

Reply FiscalMemoryArea::GetNumReport(const Args& a) {
  using P = arg::GetNumReport;
  const int64_t first = a[P::first].number, last = a[P::last].number;
  return fiscalReport(a, Interval{int(first), int(last)}, false,
                      "СМЕНЫ " + std::to_string(first) + " - " + std::to_string(last));
}

}  // namespace kktemu
