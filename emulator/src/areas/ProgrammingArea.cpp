#include "areas/ProgrammingArea.h"

#include <algorithm>
#include <ctime>

#include "Money.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

std::string num(int64_t n) { return std::to_string(n); }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "ddmmyy" and "hhnnss" as the local time they name; nullopt unless real.
std::optional<std::time_t> parseDateTime(const std::string& date, const std::string& time) {
  auto d = parseDdmmyy(date);
  // The length and digit checks are what keep std::stoi below from throwing on bad text.
  if (!d || time.size() != 6 || !std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = d->year - 1900;
  tm.tm_mon = d->month - 1;
  tm.tm_mday = d->day;
  tm.tm_hour = std::stoi(time.substr(0, 2));
  tm.tm_min = std::stoi(time.substr(2, 2));
  tm.tm_sec = std::stoi(time.substr(4, 2));
  // Minus one lets mktime work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  // mktime would carry 25 hours into the next day instead of failing, so the ranges are checked
  // first.
  if (tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59) return std::nullopt;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return std::nullopt;
  return t;
}

}  // namespace

std::unique_ptr<Area> makeProgrammingArea(RegisterModel& model) {
  return std::make_unique<ProgrammingArea>(model);
}

ProgrammingArea::ProgrammingArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::SetParamDoc, &ProgrammingArea::SetParamDoc);
  on(Code::GetParamDoc, &ProgrammingArea::GetParamDoc);
  on(Code::SetDrawerParam, &ProgrammingArea::SetDrawerParam);
  on(Code::GetDrawerParam, &ProgrammingArea::GetDrawerParam);
  on(Code::CashDriverOpen, &ProgrammingArea::CashDriverOpen);
  on(Code::SetPassword, &ProgrammingArea::SetPassword);
  on(Code::SetDate, &ProgrammingArea::SetDate);
  on(Code::GetDate, &ProgrammingArea::GetDate);
  on(Code::SetHeader, &ProgrammingArea::SetHeader);
  on(Code::SetTail, &ProgrammingArea::SetTail);
  on(Code::SetHeaderNew, &ProgrammingArea::SetHeaderNew);
  on(Code::SetOperNames, &ProgrammingArea::SetOperNames);
  on(Code::SetPayment, &ProgrammingArea::SetPayment);
  on(Code::GetPayment, &ProgrammingArea::GetPayment);
  on(Code::SetTaxes, &ProgrammingArea::SetTaxes);
  on(Code::GetTaxes, &ProgrammingArea::GetTaxes);
  on(Code::ChangeService, &ProgrammingArea::ChangeService);
  on(Code::CloseDept, &ProgrammingArea::CloseDept);
  on(Code::AddDept, &ProgrammingArea::AddDept);
  on(Code::SetDept, &ProgrammingArea::SetDept);
  on(Code::GetDept, &ProgrammingArea::GetDept);
  on(Code::CloseArt, &ProgrammingArea::CloseArt);
  on(Code::AddArt, &ProgrammingArea::AddArt);
  on(Code::SetArt, &ProgrammingArea::SetArt);
  on(Code::GetArt, &ProgrammingArea::GetArt);
  on(Code::InitDisplay, &ProgrammingArea::InitDisplay);
  on(Code::ShowDisplay, &ProgrammingArea::ShowDisplay);
  on(Code::SetPrezenter, &ProgrammingArea::SetPrezenter);
  on(Code::DownloadGraphHeader, &ProgrammingArea::DownloadGraphHeader);
  // The receipt gets the address of the member, not a copy: later changes are visible to it at
  // once, and programming_ must stay at this address while the receipt uses it.
  receipt_.setProgramming(&programming_);
}

void ProgrammingArea::stateRows(StateRows& rows) {
  for (const Programming::StateKey& k : Programming::stateKeys())
    rows.push_back({k.key, [this, &k] { return k.write(programming_); },
                    [this, &k](const std::string& v) { return k.read(programming_, v); }});
}

// Passes on the settings that the tape and the clock hold for themselves. A setter that changes
// the header, the tail or the clock offset without this call would store the value but leave the
// old one in use.
void ProgrammingArea::apply() {
  const Programming& p = programming_;
  tape_.setFrame(p.headerLines(), p.tailLines());
  clock_.setOffset(p.clockOffset);
}

Reply ProgrammingArea::SetParamDoc(const Args& a) {
  using P = arg::SetParamDoc;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = programming_;
  p.docParam = uint16_t(a[P::docParam].number);
  p.docParam1 = uint16_t(a[P::docParam1].number);
  p.slipTime = uint16_t(a[P::slipTime].number);
  apply();
  return {};
}

Reply ProgrammingArea::GetParamDoc(const Args&) {
  const Programming& p = programming_;
  using F = ans::GetParamDoc;
  return Answer<F>()
      .set(F::docParam, num(p.docParam))
      .set(F::docParam1, num(p.docParam1))
      .set(F::slipTime, num(p.slipTime));
}

Reply ProgrammingArea::SetDrawerParam(const Args& a) {
  using P = arg::SetDrawerParam;
  if (a[P::onPulse].number == 0 || a[P::offPulse].number == 0) return refused(KKT_R_PARAM);  // a pulse of no length
  programming_.drawerOn = uint8_t(a[P::onPulse].number);
  programming_.drawerOff = uint8_t(a[P::offPulse].number);
  return {};
}

Reply ProgrammingArea::GetDrawerParam(const Args&) {
  using F = ans::GetDrawerParam;
  return Answer<F>()
      .set(F::onPulse, num(programming_.drawerOn))
      .set(F::offPulse, num(programming_.drawerOff));
}

Reply ProgrammingArea::CashDriverOpen(const Args&) {
  // Opening the drawer has no other effect here than this count.
  ++programming_.drawerOpenings;
  return {};
}

Reply ProgrammingArea::SetPassword(const Args& a) {
  setLinkPassword(a[arg::SetPassword::password].text);
  return {};
}

Reply ProgrammingArea::SetDate(const Args& a) {
  using P = arg::SetDate;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  auto t = parseDateTime(a[P::date].text, a[P::time].text);
  if (!t) return refused(KKT_R_PARAM);
  // Kept as seconds from the system clock, so the register's clock runs on by itself: setting
  // 12:05:00 when the system says 12:00:00 stores 300.
  const int64_t offset = int64_t(*t) - int64_t(std::time(nullptr));
  programming_.clockOffset = offset;
  apply();
  return {};
}

Reply ProgrammingArea::GetDate(const Args&) {
  const Stamp now = clock_.now();
  using F = ans::GetDate;
  return Answer<F>()
      .set(F::date,
           twoDigits(now.date.day) + twoDigits(now.date.month) + twoDigits(now.date.year % 100))
      .set(F::time, twoDigits(now.hour) + twoDigits(now.minute));
}

namespace {

template <std::size_t N>
void takeLines(std::array<std::string, N>& into, const Args& a) {
  // Needs at least N arguments, with the lines first. All N are overwritten, so an empty argument
  // clears the line that was there.
  for (std::size_t i = 0; i < N; ++i) into[i] = a[i].text;
}

}  // namespace

Reply ProgrammingArea::SetHeader(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  takeLines(programming_.header, a);
  apply();
  return {};
}

Reply ProgrammingArea::SetTail(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  takeLines(programming_.tail, a);
  apply();
  return {};
}

Reply ProgrammingArea::SetHeaderNew(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  takeLines(programming_.fullHeader, a);
  apply();
  return {};
}

Reply ProgrammingArea::SetOperNames(const Args& a) {
  using P = arg::SetOperNames;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // Sale, return and purchase stand at the even places, each followed by its storno name. Mode 0
  // therefore puts its three names at 0, 2 and 4 and empties 1, 3 and 5.
  auto& names = programming_.operationNames;
  switch (a[P::mode].number) {
    case 0:  // sale, return, purchase; the storno names go back to the built-in ones
      names = {a[P::name1].text, "", a[P::name2].text, "", a[P::name3].text, ""};
      return {};
    case 1:
      // Here the names are taken by position, so they must be the command's first arguments, in
      // the order of the array.
      for (std::size_t i = 0; i < names.size(); ++i) names[i] = a[i].text;
      return {};
    default:
      return refused(KKT_R_PARAM);
  }
}

Reply ProgrammingArea::SetPayment(const Args& a) {
  using P = arg::SetPayment;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // The index is checked before it is used on the array, and the other ranges before anything is
  // written, so a refused command leaves the payment type as it was.
  if (a[P::index].number >= Programming::kPayments || a[P::twoLines].number > 1 || a[P::change].number > 1 || a[P::currency].number > 1 ||
      a[P::operations].number > 7)
    return refused(KKT_R_PARAM);
  PaymentType& p = programming_.payments[std::size_t(a[P::index].number)];
  p = {a[P::name].text, a[P::twoLines].number == 1, a[P::change].number == 1, uint8_t(a[P::currency].number), uint8_t(a[P::operations].number), a[P::rate].text};
  return {};
}

Reply ProgrammingArea::GetPayment(const Args& a) {
  using P = arg::GetPayment;
  if (a[P::index].number >= Programming::kPayments) return refused(KKT_R_PARAM);
  const Programming& prog = programming_;
  const PaymentType& p = prog.payments[std::size_t(a[P::index].number)];
  const std::string name = p.name.empty() ? toCp866(prog.paymentName(int(a[P::index].number))) : p.name;
  using F = ans::GetPayment;
  return Answer<F>()
      .set(F::index, num(a[P::index].number))
      .set(F::name, name)
      .set(F::twoLines, num(p.twoLines))
      .set(F::change, num(p.change))
      .set(F::currency, num(p.currency))
      .set(F::operations, num(p.operations))
      .set(F::rate, p.rate);
}

Reply ProgrammingArea::SetTaxes(const Args& a) {
  using P = arg::SetTaxes;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // The amounts are parsed only to check them; the texts themselves are stored, so GetTaxes
  // returns them as they were given. The percent must parse to less than 10000.
  auto percent = parseMoney(a[P::percent].text), minimum = parseMoney(a[P::minimum].text);
  if (a[P::index].number >= Programming::kTaxes || a[P::kind].number > 1 || a[P::name].text.empty() || !percent ||
      *percent >= 10000 || !minimum)
    return refused(KKT_R_PARAM);
  programming_.taxes[std::size_t(a[P::index].number)] = {a[P::name].text, a[P::percent].text, a[P::minimum].text, uint8_t(a[P::kind].number)};
  return {};
}

Reply ProgrammingArea::GetTaxes(const Args& a) {
  using P = arg::GetTaxes;
  if (a[P::index].number >= Programming::kTaxes) return refused(KKT_R_PARAM);
  const TaxRate& t = programming_.taxes[std::size_t(a[P::index].number)];
  using F = ans::GetTaxes;
  return Answer<F>()
      .set(F::index, num(a[P::index].number))
      .set(F::name, t.name)
      .set(F::percent, t.percent)
      .set(F::minimum, t.minimum)
      .set(F::kind, num(t.kind));
}

Reply ProgrammingArea::ChangeService(const Args& a) {
  using P = arg::ChangeService;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  // The range is checked before the shift, so a bad group gives the parameter error even while a
  // shift is open.
  if (a[P::group].number >= Programming::kGroups) return refused(KKT_R_PARAM);
  if (state_.shift.open) return refused(KKT_R_SHIFT_OPEN);
  programming_.group = uint8_t(a[P::group].number);
  if (a.size() > 1) programming_.groupOperator = a[P::oper].text;  // left off: kept
  return {};
}

Reply ProgrammingArea::CloseDept(const Args&) {
  // Starts an empty list and discards one begun earlier but not put in force. The departments in
  // use are not touched.
  programming_.newDepartments.emplace();
  return {};
}

Reply ProgrammingArea::AddDept(const Args& a) {
  using P = arg::AddDept;
  auto& list = programming_.newDepartments;
  // Without CloseDept there is no list to add to. An empty list is a different case: it exists and
  // takes entries.
  if (!list) return refused(KKT_R_SEQUENCE);
  if (list->size() >= std::size_t(Programming::kDepartments)) return refused(KKT_R_OVERFLOW);
  const auto number = uint8_t(a[P::index].number);
  // Numbers must be unique within the new list, since departments are looked up by number. The
  // same number in the list now in force is no conflict: it names the department being kept.
  if (std::any_of(list->begin(), list->end(), [number](const Department& d) { return d.number == number; }))
    return refused(KKT_R_PARAM);
  list->push_back({number, a[P::name].text, {}});
  return {};
}

Reply ProgrammingArea::SetDept(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = programming_;
  // An empty list begun by CloseDept is accepted here and leaves the register with no departments.
  if (!p.newDepartments) return refused(KKT_R_SEQUENCE);
  // a department kept by number keeps its goods
  for (Department& d : *p.newDepartments)
    if (const Department* old = p.findDepartment(d.number)) d.goods = old->goods;
  // Must follow the loop, which still reads goods from the old list. With 1 and 2 in force and a
  // new list of 2 and 3, department 2 keeps its goods, 3 starts without any, and 1 goes together
  // with its goods.
  p.departments = std::move(*p.newDepartments);
  // A moved-from optional still counts as set; without the reset AddDept would go on accepting
  // entries with no new CloseDept.
  p.newDepartments.reset();
  return {};
}

Reply ProgrammingArea::GetDept(const Args&) {
  std::vector<std::string> pairs;
  if (const auto& d = programming_.departments)
    for (const Department& dep : *d) {
      pairs.push_back(num(dep.number));
      pairs.push_back(dep.name);
    }
  return Answer<ans::GetDept>().from(ans::GetDept::number, std::move(pairs));
}

Reply ProgrammingArea::CloseArt(const Args&) {
  // The new goods belong to no department yet; SetArt names the one that receives them.
  programming_.newGoods.emplace();
  return {};
}

Reply ProgrammingArea::AddArt(const Args& a) {
  using P = arg::AddArt;
  auto& list = programming_.newGoods;
  if (!list) return refused(KKT_R_SEQUENCE);
  if (list->size() >= std::size_t(Programming::kGoods)) return refused(KKT_R_OVERFLOW);
  const auto number = uint8_t(a[P::index].number);
  // The flag is 0 or 1, and a number may occur once in the new list. A refused item leaves the
  // list open with its earlier entries.
  if (a[P::flag].number > 1 ||
      std::any_of(list->begin(), list->end(), [number](const GoodsItem& g) { return g.number == number; }))
    return refused(KKT_R_PARAM);
  list->push_back({number, uint8_t(a[P::flag].number), a[P::name].text});
  return {};
}

Reply ProgrammingArea::SetArt(const Args& a) {
  using P = arg::SetArt;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Programming& p = programming_;
  if (!p.newGoods) return refused(KKT_R_SEQUENCE);
  Department* found = p.findDepartment(int(a[P::department].number));
  // The new goods are kept on this refusal, so SetArt can be repeated with a department that
  // exists.
  if (!found) return refused(KKT_R_PARAM);
  // Replaces all the department's goods; nothing is merged with the old ones.
  found->goods = std::move(*p.newGoods);
  p.newGoods.reset();
  return {};
}

Reply ProgrammingArea::GetArt(const Args& a) {
  using P = arg::GetArt;
  const Department* d = programming_.findDepartment(int(a[P::department].number));
  if (!d) return refused(KKT_R_PARAM);
  std::vector<std::string> triples;
  for (const GoodsItem& g : d->goods) {
    triples.push_back(num(g.number));
    triples.push_back(num(g.flag));
    triples.push_back(g.name);
  }
  return Answer<ans::GetArt>().from(ans::GetArt::number, std::move(triples));
}

Reply ProgrammingArea::InitDisplay(const Args&) {
  programming_.display.clear();
  return {};
}

Reply ProgrammingArea::ShowDisplay(const Args& a) {
  using P = arg::ShowDisplay;
  // The stated length must equal the bytes received; otherwise the text on the display stays as it
  // was.
  if (a[P::length].number != int64_t(a[P::text].text.size())) return refused(KKT_R_PARAM);
  programming_.display = a[P::text].text;
  return {};
}

Reply ProgrammingArea::SetPrezenter(const Args& a) {
  using P = arg::SetPrezenter;
  // Mode and presentation take 0 or 1, action 0 to 2. All are checked first, because the three are
  // stored together.
  if (a[P::mode].number > 1 || a[P::presentation].number > 1 || a[P::action].number > 2) return refused(KKT_R_PARAM);
  programming_.presenter = {uint8_t(a[P::mode].number), uint8_t(a[P::presentation].number), uint8_t(a[P::action].number)};
  return {};
}

Reply ProgrammingArea::DownloadGraphHeader(const Args& a) {
  using P = arg::DownloadGraphHeader;
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const int64_t w = a[P::width].number, h = a[P::height].number;
  // Each row of dots fills whole bytes, so a picture 10 wide and 3 high needs (10 + 7) / 8 = 2
  // bytes a row and 6 in all. The bounds come first and keep the product positive and small before
  // it is compared with the size of the data.
  if (w < 1 || w > Programming::kMaxGraphWidth || h < 1 || h > Programming::kMaxGraphHeight ||
      a[P::dots].text.size() != std::size_t((w + 7) / 8 * h))
    return refused(KKT_R_PARAM);
  programming_.graphHeader = {uint16_t(w), uint16_t(h), a[P::dots].text};
  apply();
  return {};
}

}  // namespace kktemu
