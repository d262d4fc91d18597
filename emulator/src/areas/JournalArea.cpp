#include "areas/JournalArea.h"

#include <algorithm>

#include "kktdrv_errors.h"

namespace kktemu {

namespace {

// Turns minutes since midnight back into a clock time: 65 becomes "01:05".
std::string hhmm(int minutes) {
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return two(minutes / 60) + ":" + two(minutes % 60);
}

int minutesOf(const Stamp& s) { return s.hour * 60 + s.minute; }

}  // namespace

std::unique_ptr<Area> makeJournalArea(RegisterModel& model) {
  return std::make_unique<JournalArea>(model);
}

JournalArea::JournalArea(RegisterModel& model) : Area(model, __FILE__) {
  tape_.watch({[this](std::string line) { state_.journal.line(std::move(line)); },
               [this](uint32_t number) {
                 state_.journal.documentEnd(number, currentShift(), clock_.now());
               }});
  // the journal is searched for the time of 10 lines before the reports
  // print, so that they outlast the report pair
  on(Code::PrintEjournal, &JournalArea::PrintEjournal, printsLong());
  on(Code::EJPrint, &JournalArea::EJPrint, printsLong(10));
  on(Code::EJPrintEx, &JournalArea::EJPrintEx, printsLong(10));
  on(Code::EJTimeReport, &JournalArea::EJTimeReport, printsLong(10));
  on(Code::EJDateTimeReport, &JournalArea::EJDateTimeReport, printsLong(10));
  on(Code::EJNoReport, &JournalArea::EJNoReport, printsLong(10));
  on(Code::EJNoDoc, &JournalArea::EJNoDoc, printsLong());
  on(Code::EJZreport, &JournalArea::EJZreport, printsLong());
  on(Code::EJErase, &JournalArea::EJErase);
  on(Code::EJReadPageEx, &JournalArea::EJReadPageEx);
  on(Code::GetEJParam, &JournalArea::GetEJParam);
}

Reply JournalArea::print(const std::vector<std::string>& title, const Select& select) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Journal& j = state_.journal;
  if (j.empty()) return refused(KKT_R_EJ_EMPTY);
  const auto& all = j.documents();
  const auto first = std::find_if(all.begin(), all.end(), select);
  if (first == all.end()) return refused(KKT_R_NOT_FOUND);
  j.dropPending();
  const Tape::Unwatched own(tape_);  // its own print is not kept
  tape_.print("ЭЛЕКТРОННЫЙ ЖУРНАЛ");
  tape_.print(title);
  std::size_t docs = 0;
  for (auto d = first; d != all.end(); ++d) {
    if (!select(*d)) continue;
    tape_.print(d->lines);
    ++docs;
  }
  tape_.print("ДОКУМЕНТОВ", std::to_string(docs));
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

Reply JournalArea::PrintEjournal(const Args&) {
  const Journal& j = state_.journal;
  // back() must not be called on an empty list. The 0 used instead selects nothing, as print
  // refuses an empty journal before it applies the predicate.
  const uint32_t last = j.empty() ? 0 : j.documents().back().number;
  return print({"КОПИЯ ДОКУМЕНТА"},
               [last](const Journal::Document& d) { return d.number == last; });
}

Reply JournalArea::EJPrint(const Args&) {
  const uint32_t shift = currentShift();
  return print({labelled("СМЕНА", zeroPad5(shift))},
               [shift](const Journal::Document& d) { return d.shift == shift; });
}

Reply JournalArea::EJPrintEx(const Args& a) {
  const int64_t shift = a[arg::EJPrintEx::shift].number;
  // Refused before the casts below, which would turn a negative number into a large shift number.
  if (shift < 0) return refused(KKT_R_PARAM);
  return print({labelled("СМЕНА", zeroPad5(uint32_t(shift)))},
               [shift](const Journal::Document& d) { return d.shift == uint32_t(shift); });
}

// Both bounds are included and seconds are ignored: with an end of 14:30 a document stamped
// 14:30:59 is still printed. An interval whose start lies after its end matches nothing and is
// answered as not found.
Reply JournalArea::EJTimeReport(const Args& a) {
  using P = arg::EJTimeReport;
  const int first = parseHhnn(a[P::first].text), last = parseHhnn(a[P::last].text);
  if (first < 0 || last < 0) return refused(KKT_R_PARAM);
  // Taken once, so that the title and the selection agree even if midnight passes in between.
  const Date today = clock_.now().date;
  return print({"ВРЕМЯ " + hhmm(first) + " - " + hhmm(last), formatDate(today)},
               [=](const Journal::Document& d) {
                 return d.stamp.date == today && minutesOf(d.stamp) >= first &&
                        minutesOf(d.stamp) <= last;
               });
}

// Selects as the time report does, but on the date given instead of today.
Reply JournalArea::EJDateTimeReport(const Args& a) {
  using P = arg::EJDateTimeReport;
  const int first = parseHhnn(a[P::first].text), last = parseHhnn(a[P::last].text);
  const auto date = parseDdmmyy(a[P::date].text);
  if (first < 0 || last < 0 || !date) return refused(KKT_R_PARAM);
  return print({"ВРЕМЯ " + hhmm(first) + " - " + hhmm(last), formatDate(*date)},
               [=](const Journal::Document& d) {
                 return d.stamp.date == *date && minutesOf(d.stamp) >= first &&
                        minutesOf(d.stamp) <= last;
               });
}

// Compares full document numbers, both bounds included, unlike the search for a single document.
Reply JournalArea::EJNoReport(const Args& a) {
  using P = arg::EJNoReport;
  const int64_t first = a[P::first].number, last = a[P::last].number;
  return print({"ДОКУМЕНТЫ " + std::to_string(first) + " - " + std::to_string(last)},
               [=](const Journal::Document& d) { return d.number >= first && d.number <= last; });
}

Reply JournalArea::EJNoDoc(const Args& a) {
  const int64_t number = a[arg::EJNoDoc::number].number;
  // Compares the low 16 bits, the form in which a document number fits a 16-bit reply: a request
  // for 5 also finds document 65541. If the journal holds both, both are printed.
  return print({"ДОКУМЕНТ " + zeroPad5(uint32_t(number))},
               [=](const Journal::Document& d) { return (d.number & 0xFFFF) == number; });
}

Reply JournalArea::EJZreport(const Args& a) {
  const uint32_t shift = uint32_t(a[arg::EJZreport::shift].number);
  const Journal::Document* z = state_.journal.zReport(shift);
  // With an empty journal the call goes on to print, which gives the proper refusal for that case.
  if (!z && !state_.journal.empty()) return refused(KKT_R_NOT_FOUND);
  // Compares addresses, so exactly the report found is printed and not another document of the
  // same shift.
  return print({"КОПИЯ Z-ОТЧЕТА"}, [z](const Journal::Document& d) { return &d == z; });
}

// Allowed only between shifts and outside any document, so the journal of a running shift cannot
// be lost.
Reply JournalArea::EJErase(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  if (state_.shift.open) return refused(KKT_R_SHIFT_OPEN);
  state_.journal.erase();
  return {};
}

Reply JournalArea::EJReadPageEx(const Args& a) {
  const std::string& text = a[arg::EJReadPageEx::page].text;
  const Journal& j = state_.journal;
  uint32_t page = 0;
  if (!parseInt(text, page) || text[0] == '+' || page == 0 || page > Journal::kPages)
    return refused(KKT_R_PARAM);
  if (j.empty()) return refused(KKT_R_EJ_EMPTY);
  if (page > j.pagesUsed()) return refused(KKT_R_NOT_FOUND);
  std::vector<std::string> out;
  for (const std::string& l : j.page(page)) out.push_back(toCp866(l));
  return Answer<ans::EJReadPageEx>().from(ans::EJReadPageEx::lines, std::move(out));
}

Reply JournalArea::GetEJParam(const Args&) {
  const Journal& j = state_.journal;
  using F = ans::GetEJParam;
  return Answer<F>()
      .set(F::pages, std::to_string(Journal::kPages))
      .set(F::badBlocks, std::to_string(j.badBlocks()))
      .set(F::currentPage, std::to_string(j.currentPage()));
}

}  // namespace kktemu
