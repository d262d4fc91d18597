/*
 * Carries out the commands on the register's EKLZ archive: activating and closing it, printing
 * reports from its documents, and answering queries about them. Handlers make their checks and
 * sums before they print, so a refusal puts nothing on the paper. Those that print end with a
 * stamp numbered by the shift's newDocument(), so reports use up document numbers too. The archive
 * goes from Blank through Active to Closed, and can still be read once closed.
 */
#include "areas/EklzArea.h"

#include "Money.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

// The two reports over shifts read their kind alike.
static_assert(std::size_t{arg::EKLShiftsDateReport::kind} == arg::EKLShiftsNumReport::kind);

// Sums of the Z reports listed.
struct EklzTotals {
  int64_t sales = 0;
  int64_t purchases = 0;
};
// Gives nothing when either sum leaves the 64-bit range, which callers turn into a refusal. An
// empty list gives two zero sums.
std::optional<EklzTotals> sumOf(const std::vector<const Eklz::Document*>& zs) {
  EklzTotals t;
  for (const Eklz::Document* z : zs)
    if (__builtin_add_overflow(t.sales, z->sum, &t.sales) ||
        __builtin_add_overflow(t.purchases, z->purchases, &t.purchases))
      return std::nullopt;
  return t;
}

// The first number is how many Z reports were summed, not a shift number.
void printTotals(Tape& tape, std::size_t shifts, const EklzTotals& t) {
  tape.print("СМЕН", std::to_string(shifts));
  tape.print("ИТОГО ПРОДАЖ", "=" + formatMoney(t.sales));
  tape.print("ИТОГО ПОКУПОК", "=" + formatMoney(t.purchases));
}

}  // namespace

std::unique_ptr<Area> makeEklzArea(RegisterModel& model) {
  return std::make_unique<EklzArea>(model);
}

EklzArea::EklzArea(RegisterModel& model) : Area(model, __FILE__) {
  // the archive is read before the activation and the closing print, and for
  // the time of 20 lines before the control tape and the reports over shifts,
  // which so outlast the report pair
  on(Code::EKLActivization, &EklzArea::EKLActivization, printsLong(10));
  on(Code::EKLClose, &EklzArea::EKLClose, printsLong(10));
  on(Code::EKLActivizationReport, &EklzArea::EKLActivizationReport, printsLong());
  on(Code::EKLEJournalTotal, &EklzArea::EKLEJournalTotal, printsLong());
  on(Code::EKLEJournalReport, &EklzArea::EKLEJournalReport, printsLong(20));
  on(Code::EKLShiftsDateReport, &EklzArea::EKLShiftsDateReport, printsLong(20));
  on(Code::EKLShiftsNumReport, &EklzArea::EKLShiftsNumReport, printsLong(20));
  on(Code::EKLKPKReport, &EklzArea::EKLKPKReport, printsLong());
  // This and the commands below answer without printing, so they are not marked as long prints.
  on(Code::GetLastKPK, &EklzArea::GetLastKPK);
  on(Code::GetLastDoc, &EklzArea::GetLastDoc);
  on(Code::EklzCorrections, &EklzArea::EklzCorrections);
  on(Code::EklzResetCorrections, &EklzArea::EklzResetCorrections);
}

// Returns the code to refuse with, or 0. A closed archive passes, so reports still work after
// closing, and EKLClose() has to test for Closed itself.
unsigned EklzArea::readable() const {
  if (unsigned e = receipt_.check(Step::Outside)) return e;
  return state_.eklz.stage() == Eklz::Stage::Blank ? KKT_R_EKLZ_INACTIVE : 0;
}

Reply EklzArea::EKLActivization(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  Eklz& k = state_.eklz;
  if (k.stage() == Eklz::Stage::Closed) return refused(KKT_R_EKLZ_CLOSED);
  if (k.stage() == Eklz::Stage::Active) return refused(KKT_R_EKLZ_ACTIVE);
  // Also guards the lookup below, where registrations() - 1 needs at least one registration.
  if (state_.fm.registrations() == 0) return refused(KKT_R_NOT_FISCAL);
  Shift& s = state_.shift;
  if (s.open) return refused(KKT_R_SHIFT_OPEN);
  const Stamp now = clock_.now();
  // Only looked up here; newDocument() is called at the stamp. A document made in between would
  // set the recorded number apart from the printed one.
  const uint32_t number = s.lastDocument + 1;
  // Done before activate(), so that a full fiscal memory leaves the archive blank.
  if (!state_.fm.addActivation({static_cast<uint16_t>(number), now.date, k.number()}))
    return refused(KKT_R_FM_FULL);
  k.activate();
  const auto reg = state_.fm.registration(state_.fm.registrations() - 1);
  tape_.print("АКТИВИЗАЦИЯ ЭКЛЗ");
  tape_.print("ЭКЛЗ", k.number());
  tape_.print("РЕГ. НОМЕР", reg->regNo);
  tape_.print("ИНН", reg->inn);
  // record() adds the document to the archive and gives back the lines to print for it.
  for (const std::string& line : state_.eklz.record(
           {.kind = Eklz::kActivation, .shift = s.number, .number = number, .stamp = now}))
    tape_.print(line);
  tape_.printStamp(s.newDocument(), now.text());
  return {};
}

Reply EklzArea::EKLClose(const Args&) {
  if (unsigned e = readable()) return refused(e);
  Eklz& k = state_.eklz;
  if (k.stage() == Eklz::Stage::Closed) return refused(KKT_R_EKLZ_CLOSED);
  Shift& s = state_.shift;
  if (s.open) return refused(KKT_R_SHIFT_OPEN);
  // Selected by number, not by date, over a range wide enough for all shifts.
  const auto zs = k.zReports(false, 0, INT32_MAX);
  const auto t = sumOf(zs);
  // Refused before anything is printed or recorded, so the archive stays open.
  if (!t) return refused(KKT_R_OVERFLOW);
  const Stamp now = clock_.now();
  tape_.print("ЗАКРЫТИЕ АРХИВА ЭКЛЗ");
  tape_.print("ЭКЛЗ", k.number());
  printTotals(tape_, zs.size(), *t);
  // The closing document carries the same totals as the paper, and is recorded before the stage
  // turns to Closed.
  for (const std::string& line : state_.eklz.record({.kind = Eklz::kClosing,
                                 .shift = s.number,
                                 .number = s.lastDocument + 1,
                                 .stamp = now,
                                 .sum = t->sales,
                                 .purchases = t->purchases}))
    tape_.print(line);
  k.close();
  tape_.printStamp(s.newDocument(), now.text());
  return {};
}

Reply EklzArea::EKLActivizationReport(const Args&) {
  if (unsigned e = readable()) return refused(e);
  const Eklz& k = state_.eklz;
  const auto zs = k.zReports(false, 0, INT32_MAX);
  const auto t = sumOf(zs);
  if (!t) return refused(KKT_R_OVERFLOW);
  tape_.print("ИТОГ АКТИВИЗАЦИИ ЭКЛЗ");
  // The activation is looked up as the document with KPK 1. If there is none, its lines are left
  // out and the totals still follow.
  if (const Eklz::Document* activation = k.byKpk(1))
    for (const std::string& line : k.lines(*activation)) tape_.print(line);
  printTotals(tape_, zs.size(), *t);
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

Reply EklzArea::EKLEJournalTotal(const Args& a) {
  if (unsigned e = readable()) return refused(e);
  const Eklz::Document* z = state_.eklz.zReport(uint32_t(a[arg::EKLEJournalTotal::shift].number));
  if (!z) return refused(KKT_R_NOT_FOUND);
  tape_.print("ИТОГИ СМЕНЫ ЭКЛЗ", zeroPad5(z->shift));
  // The same index picks the name and the sum, so the order of eklzKindName() and byType must
  // agree.
  for (int t = 0; t < kDocTypes; ++t)
    tape_.print(eklzKindName(t), "=" + formatMoney(z->byType[std::size_t(t)]));
  for (const std::string& line : state_.eklz.lines(*z)) tape_.print(line);
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

Reply EklzArea::EKLEJournalReport(const Args& a) {
  if (unsigned e = readable()) return refused(e);
  const int64_t shift = a[arg::EKLEJournalReport::shift].number;
  // Tested before the cast, which would turn -1 into shift 4294967295.
  if (shift < 0) return refused(KKT_R_PARAM);
  // Takes the shift's documents of every kind, where EKLEJournalTotal() needs the Z report alone.
  const auto docs = state_.eklz.ofShift(uint32_t(shift));
  if (docs.empty()) return refused(KKT_R_NOT_FOUND);
  tape_.print("КОНТРОЛЬНАЯ ЛЕНТА ЭКЛЗ", "СМЕНА " + zeroPad5(uint32_t(shift)));
  for (const Eklz::Document* d : docs)
    for (const std::string& line : state_.eklz.lines(*d)) tape_.print(line);
  // Counts documents, not the lines printed for them.
  tape_.print("ДОКУМЕНТОВ", std::to_string(docs.size()));
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

// Common part of the two reports over shifts. An interval without a value stands for arguments the
// caller could not read; it is refused only after readable(), so an open document or a blank
// archive is reported first.
Reply EklzArea::shiftsReport(const Args& a, std::optional<Interval> interval, bool byDate,
                             const std::string& range) {
  if (unsigned e = readable()) return refused(e);
  const int64_t kind = a[arg::EKLShiftsNumReport::kind].number;
  if (kind < 0 || kind > 1 || !interval) return refused(KKT_R_PARAM);
  // Kind 1 prints each Z report's lines before the totals, kind 0 the totals alone.
  const bool full = kind == 1;
  // A range without Z reports is not refused: the report then shows 0 shifts and zero sums.
  const auto zs = state_.eklz.zReports(byDate, interval->first, interval->second);
  const auto t = sumOf(zs);
  if (!t) return refused(KKT_R_OVERFLOW);
  tape_.print(full ? "ПОЛНЫЙ ОТЧЕТ ЭКЛЗ" : "КРАТКИЙ ОТЧЕТ ЭКЛЗ");
  tape_.print(range);
  if (full)
    for (const Eklz::Document* z : zs)
      for (const std::string& line : state_.eklz.lines(*z)) tape_.print(line);
  printTotals(tape_, zs.size(), *t);
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

Reply EklzArea::EKLShiftsDateReport(const Args& a) {
  using P = arg::EKLShiftsDateReport;
  auto first = parseDdmmyy(a[P::first].text), last = parseDdmmyy(a[P::last].text);
  // Passed on rather than refused here, to keep the order of refusals the same for both reports.
  if (!first || !last) return shiftsReport(a, std::nullopt, true, {});
  // The dates' keys serve as bounds, matched by date because of the true that follows.
  return shiftsReport(a, Interval{first->key(), last->key()}, true,
                      "ДАТЫ " + formatDate(*first) + " - " + formatDate(*last));
}

Reply EklzArea::EKLShiftsNumReport(const Args& a) {
  using P = arg::EKLShiftsNumReport;
  const int64_t first = a[P::first].number, last = a[P::last].number;
  return shiftsReport(a, Interval{int(first), int(last)}, false,
                      "СМЕНЫ " + std::to_string(first) + " - " + std::to_string(last));
}

Reply EklzArea::EKLKPKReport(const Args& a) {
  if (unsigned e = readable()) return refused(e);
  const auto kpk = parseKpk(a[arg::EKLKPKReport::kpk].text);
  // Text that is no KPK is a wrong parameter; a well-formed one that no document has is "not
  // found" below.
  if (!kpk) return refused(KKT_R_PARAM);
  const Eklz::Document* d = state_.eklz.byKpk(*kpk);
  if (!d) return refused(KKT_R_NOT_FOUND);
  tape_.print("ДОКУМЕНТ ПО КПК", kpkText(*kpk));
  for (const std::string& line : state_.eklz.lines(*d)) tape_.print(line);
  tape_.printStamp(state_.shift.newDocument(), clock_.now().text());
  return {};
}

Reply EklzArea::GetLastKPK(const Args&) {
  // Only the stage is tested, not readable(): nothing is printed, so the query is also answered
  // while a document is open.
  if (state_.eklz.stage() == Eklz::Stage::Blank) return refused(KKT_R_EKLZ_INACTIVE);
  return Answer<ans::GetLastKPK>().set(ans::GetLastKPK::kpk, kpkText(state_.eklz.lastKpk()));
}

Reply EklzArea::GetLastDoc(const Args& a) {
  if (state_.eklz.stage() == Eklz::Stage::Blank) return refused(KKT_R_EKLZ_INACTIVE);
  const auto kpk = parseKpk(a[arg::GetLastDoc::kpk].text);
  if (!kpk) return refused(KKT_R_PARAM);
  const Eklz::Document* d = state_.eklz.byKpk(*kpk);
  if (!d) return refused(KKT_R_NOT_FOUND);
  std::vector<std::string> out;
  // The archive's lines are UTF-8, as the tape takes them, so they are converted to CP866 for the
  // answer.
  for (const std::string& line : state_.eklz.lines(*d)) out.push_back(toCp866(line));
  return Answer<ans::GetLastDoc>().from(ans::GetLastDoc::lines, std::move(out));
}

Reply EklzArea::EklzCorrections(const Args&) {
  if (state_.eklz.stage() == Eklz::Stage::Blank) return refused(KKT_R_EKLZ_INACTIVE);
  std::vector<std::string> out;
  // One amount for each entry, in the order the archive holds them.
  for (int64_t c : state_.eklz.corrections()) out.push_back(formatMoney(c));
  return Answer<ans::EklzCorrections>().from(ans::EklzCorrections::sales, std::move(out));
}

Reply EklzArea::EklzResetCorrections(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const std::string& payment = a[arg::EklzResetCorrections::payment].text;
  // The byte itself is the payment's index, so the character "1" counts as 49, not 1. Without the
  // cast, a byte from 0x80 up could be negative where char is signed, and pass the range test.
  if (payment.size() != 1 || static_cast<unsigned char>(payment[0]) >= kPayments)
    return refused(KKT_R_PARAM);
  // The argument is checked before the stage, so a wrong payment is a parameter error even on a
  // blank archive.
  if (state_.eklz.stage() == Eklz::Stage::Blank) return refused(KKT_R_EKLZ_INACTIVE);
  if (state_.eklz.stage() == Eklz::Stage::Closed) return refused(KKT_R_EKLZ_CLOSED);
  state_.eklz.resetCorrections(static_cast<unsigned char>(payment[0]));
  return {};
}

}  // namespace kktemu
