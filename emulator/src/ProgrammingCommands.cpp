// The handlers of the register programming rows: parameter words, drawer,
// link password, clock, headers and tails, operation names, payment types,
// taxes, group, departments and goods, customer display, presenter and the
// graphic header. What they program lives in Programming and is saved with
// the state.
#include <algorithm>
#include <ctime>

#include "Money.h"
#include "RegisterModel.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

Reply refused(unsigned error) { return {error, {}}; }

std::string num(int64_t n) { return std::to_string(n); }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "ddmmyy" and "hhnnss" as the local time they name; nullopt unless real.
std::optional<std::time_t> parseDateTime(const std::string& date, const std::string& time) {
  // Six plain digits are required before the std::stoi calls below, which would otherwise accept a
  // leading sign or space and throw on letters.
  auto d = parseDdmmyy(date);
  if (!d || time.size() != 6 || !std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 is stored as 124 and 2.
  tm.tm_year = d->year - 1900;
  tm.tm_mon = d->month - 1;
  tm.tm_mday = d->day;
  tm.tm_hour = std::stoi(time.substr(0, 2));
  tm.tm_min = std::stoi(time.substr(2, 2));
  tm.tm_sec = std::stoi(time.substr(4, 2));
  // -1 lets mktime work out whether daylight saving time holds at that moment; a fixed 0 would put
  // summer times an hour off where the clocks change.
  tm.tm_isdst = -1;
  // This test must come before mktime, which carries excess fields over instead of failing: hour
  // 25 would turn into 01 of the next day.
  if (tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59) return std::nullopt;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return std::nullopt;
  return t;
}

}  // namespace

// Hands the header, the tail and the clock offset to the tape and the clock. A handler that
// changes one of them calls this after storing the new value; storing alone does not call their
// setters.
void RegisterModel::applyProgramming() {
  const Programming& p = state_.programming;
  tape_.setFrame(p.headerLines(), p.tailLines());
  clock_.setOffset(p.clockOffset);
}

Reply RegisterModel::SetParamDoc(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = state_.programming;
  // The casts keep 16 bits. The range is not tested here but left to the row's argument rules,
  // which parseArgs applies before a handler runs.
  p.docParam = uint16_t(a[0].number);
  p.docParam1 = uint16_t(a[1].number);
  p.slipTime = uint16_t(a[2].number);
  applyProgramming();
  return {};
}

Reply RegisterModel::GetParamDoc(const Args&) {
  const Programming& p = state_.programming;
  return {0, {num(p.docParam), num(p.docParam1), num(p.slipTime)}};
}

Reply RegisterModel::SetDrawerParam(const Args& a) {
  if (a[0].number == 0 || a[1].number == 0) return refused(KKT_R_PARAM);  // a pulse of no length
  state_.programming.drawerOn = uint8_t(a[0].number);
  state_.programming.drawerOff = uint8_t(a[1].number);
  return {};
}

Reply RegisterModel::GetDrawerParam(const Args&) {
  return {0, {num(state_.programming.drawerOn), num(state_.programming.drawerOff)}};
}

// The opening shows only as a count. There is no Step::Outside check, so it is also accepted in
// the middle of a document.
Reply RegisterModel::CashDriverOpen(const Args&) {
  ++state_.programming.drawerOpenings;
  return {};
}

Reply RegisterModel::SetPassword(const Args& a) {
  password_ = a[0].text;
  // Padded with spaces to the full length, the same form the constructor gives it, because
  // passwordMatches compares the whole string: "12" is held as "12" and two spaces.
  password_.resize(kktwire::kPasswordLength, ' ');
  return {};
}

Reply RegisterModel::SetDate(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  auto t = parseDateTime(a[0].text, a[1].text);
  if (!t) return refused(KKT_R_PARAM);
  // The difference to the host's time is stored, not the time itself, so the clock can run on:
  // setting 12:00:00 when the host reads 11:59:00 gives an offset of 60.
  const int64_t offset = int64_t(*t) - int64_t(std::time(nullptr));
  state_.programming.clockOffset = offset;
  applyProgramming();
  return {};
}

Reply RegisterModel::GetDate(const Args&) {
  const Stamp now = clock_.now();
  // The year is cut to two digits and the seconds are left out: 5 March 2024, 09:07 is answered as
  // "050324" and "0907".
  return {0, {twoDigits(now.date.day) + twoDigits(now.date.month) + twoDigits(now.date.year % 100),
              twoDigits(now.hour) + twoDigits(now.minute)}};
}

namespace {

// N comes from the array, so one helper serves headers and tails of different lengths. It reads
// a[0] to a[N-1] without a test, so the command must carry at least N arguments.
template <std::size_t N>
void takeLines(std::array<std::string, N>& into, const Args& a) {
  for (std::size_t i = 0; i < N; ++i) into[i] = a[i].text;
}

}  // namespace

Reply RegisterModel::SetHeader(const Args& a) {
  // Step::Outside refuses this while a fiscal or another document is open, so the command cannot
  // change the header in the middle of one.
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  takeLines(state_.programming.header, a);
  applyProgramming();
  return {};
}

Reply RegisterModel::SetTail(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  takeLines(state_.programming.tail, a);
  applyProgramming();
  return {};
}

Reply RegisterModel::SetHeaderNew(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // Only fullHeader is filled and header stays as it was; what the tape gets is up to
  // headerLines().
  takeLines(state_.programming.fullHeader, a);
  applyProgramming();
  return {};
}

Reply RegisterModel::SetOperNames(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  auto& names = state_.programming.operationNames;
  // The last argument picks the form. With 0 only three names are read and land in places 0, 2 and
  // 4 of the DocType order; with 1 each argument goes to the place of the same index.
  switch (a[6].number) {
    case 0:  // sale, return, purchase; the storno names go back to the built-in ones
      names = {a[0].text, "", a[1].text, "", a[2].text, ""};
      return {};
    case 1:
      for (std::size_t i = 0; i < names.size(); ++i) names[i] = a[i].text;
      return {};
    default:
      return refused(KKT_R_PARAM);
  }
}

Reply RegisterModel::SetPayment(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // All values are tested before the entry is touched, so a refusal leaves the old payment type
  // whole. The limit of 7 leaves room for the three bits of operationBit(): 5 allows sales and
  // purchases but no returns.
  if (a[0].number >= Programming::kPayments || a[2].number > 1 || a[3].number > 1 || a[4].number > 1 ||
      a[5].number > 7)
    return refused(KKT_R_PARAM);
  PaymentType& p = state_.programming.payments[std::size_t(a[0].number)];
  p = {a[1].text, a[2].number == 1, a[3].number == 1, uint8_t(a[4].number), uint8_t(a[5].number), a[6].text};
  return {};
}

Reply RegisterModel::GetPayment(const Args& a) {
  if (a[0].number >= Programming::kPayments) return refused(KKT_R_PARAM);
  const Programming& prog = state_.programming;
  const PaymentType& p = prog.payments[std::size_t(a[0].number)];
  // A stored name is already in the wire's encoding, while the fallback name has to be converted
  // to it first.
  const std::string name = p.name.empty() ? toCp866(prog.paymentName(int(a[0].number))) : p.name;
  return {0, {num(a[0].number), name, num(p.twoLines), num(p.change), num(p.currency), num(p.operations), p.rate}};
}

Reply RegisterModel::SetTaxes(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // Percent is in hundredths, so the limit of 10000 below means under 100.00%. The parsed values
  // serve only as a test: the texts are stored as received, and Receipt::tax parses the percent
  // again.
  auto percent = parseMoney(a[3].text), minimum = parseMoney(a[4].text);
  if (a[0].number >= Programming::kTaxes || a[1].number > 1 || a[2].text.empty() || !percent ||
      *percent >= 10000 || !minimum)
    return refused(KKT_R_PARAM);
  state_.programming.taxes[std::size_t(a[0].number)] = {a[2].text, a[3].text, a[4].text, uint8_t(a[1].number)};
  return {};
}

Reply RegisterModel::GetTaxes(const Args& a) {
  if (a[0].number >= Programming::kTaxes) return refused(KKT_R_PARAM);
  const TaxRate& t = state_.programming.taxes[std::size_t(a[0].number)];
  return {0, {num(a[0].number), t.name, t.percent, t.minimum, num(t.kind)}};
}

Reply RegisterModel::ChangeService(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  if (a[0].number >= Programming::kGroups) return refused(KKT_R_PARAM);
  // The group changes only between shifts. The number is tested first, so a bad group gets
  // KKT_R_PARAM even while a shift is open.
  if (state_.shift.open) return refused(KKT_R_SHIFT_OPEN);
  state_.programming.group = uint8_t(a[0].number);
  if (a.size() > 1) state_.programming.groupOperator = a[1].text;  // left off: kept
  return {};
}

// Starts an empty list and drops any half-built one; the departments in force stay until SetDept.
// The order is CloseDept, AddDept for each department, then SetDept.
Reply RegisterModel::CloseDept(const Args&) {
  state_.programming.newDepartments.emplace();
  return {};
}

Reply RegisterModel::AddDept(const Args& a) {
  auto& list = state_.programming.newDepartments;
  if (!list) return refused(KKT_R_SEQUENCE);
  if (list->size() >= std::size_t(Programming::kDepartments)) return refused(KKT_R_OVERFLOW);
  const auto number = uint8_t(a[0].number);
  // Compared in the narrowed 8-bit form that is stored, so a number can stand only once in the
  // list.
  if (std::any_of(list->begin(), list->end(), [number](const Department& d) { return d.number == number; }))
    return refused(KKT_R_PARAM);
  list->push_back({number, a[1].text, {}});
  return {};
}

Reply RegisterModel::SetDept(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = state_.programming;
  if (!p.newDepartments) return refused(KKT_R_SEQUENCE);
  // a department kept by number keeps its goods
  for (Department& d : *p.newDepartments)
    if (const Department* old = p.findDepartment(d.number)) d.goods = old->goods;
  // The goods had to be copied before this, since the old pointers lead into the present
  // departments.
  p.departments = std::move(*p.newDepartments);
  // A moved-from optional still holds a value; without the reset AddDept and SetDept would go on
  // working without a new CloseDept.
  p.newDepartments.reset();
  return {};
}

// The answer is a flat run of number and name pairs. With no departments programmed it is a
// success without fields.
Reply RegisterModel::GetDept(const Args&) {
  Reply r;
  if (const auto& d = state_.programming.departments)
    for (const Department& dep : *d) {
      r.data.push_back(num(dep.number));
      r.data.push_back(dep.name);
    }
  return r;
}

// Begins a goods list that belongs to no department yet; SetArt names the department that receives
// it.
Reply RegisterModel::CloseArt(const Args&) {
  state_.programming.newGoods.emplace();
  return {};
}

Reply RegisterModel::AddArt(const Args& a) {
  auto& list = state_.programming.newGoods;
  if (!list) return refused(KKT_R_SEQUENCE);
  if (list->size() >= std::size_t(Programming::kGoods)) return refused(KKT_R_OVERFLOW);
  const auto number = uint8_t(a[0].number);
  if (a[1].number > 1 ||
      std::any_of(list->begin(), list->end(), [number](const GoodsItem& g) { return g.number == number; }))
    return refused(KKT_R_PARAM);
  list->push_back({number, uint8_t(a[1].number), a[2].text});
  return {};
}

Reply RegisterModel::SetArt(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = state_.programming;
  if (!p.newGoods) return refused(KKT_R_SEQUENCE);
  Department* found = p.findDepartment(int(a[0].number));
  // An unknown department leaves the new list in place, so SetArt can be repeated with another
  // number. Success uses the list up, and the next department needs its own CloseArt.
  if (!found) return refused(KKT_R_PARAM);
  found->goods = std::move(*p.newGoods);
  p.newGoods.reset();
  return {};
}

// Three fields for each item: number, flag, name. A known department without goods gives an empty
// success, an unknown one a refusal.
Reply RegisterModel::GetArt(const Args& a) {
  const Department* d = state_.programming.findDepartment(int(a[0].number));
  if (!d) return refused(KKT_R_PARAM);
  Reply r;
  for (const GoodsItem& g : d->goods) {
    r.data.push_back(num(g.number));
    r.data.push_back(num(g.flag));
    r.data.push_back(g.name);
  }
  return r;
}

Reply RegisterModel::InitDisplay(const Args&) {
  state_.programming.display.clear();
  return {};
}

Reply RegisterModel::ShowDisplay(const Args& a) {
  // The second argument must equal the length of the text in bytes, or the display keeps what it
  // shows.
  if (a[1].number != int64_t(a[0].text.size())) return refused(KKT_R_PARAM);
  state_.programming.display = a[0].text;
  return {};
}

Reply RegisterModel::SetPrezenter(const Args& a) {
  if (a[0].number > 1 || a[1].number > 1 || a[2].number > 2) return refused(KKT_R_PARAM);
  state_.programming.presenter = {uint8_t(a[0].number), uint8_t(a[1].number), uint8_t(a[2].number)};
  return {};
}

Reply RegisterModel::DownloadGraphHeader(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const int64_t w = a[0].number, h = a[1].number;
  // Each row of dots is padded to whole bytes: 12 by 3 dots take (12 + 7) / 8 = 2 bytes a row, 6
  // in all. The range tests come first, so no negative size reaches the conversion.
  if (w < 1 || w > Programming::kMaxGraphWidth || h < 1 || h > Programming::kMaxGraphHeight ||
      a[2].text.size() != std::size_t((w + 7) / 8 * h))
    return refused(KKT_R_PARAM);
  state_.programming.graphHeader = {uint16_t(w), uint16_t(h), a[2].text};
  applyProgramming();
  return {};
}

}  // namespace kktemu
