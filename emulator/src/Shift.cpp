/*
 * Keeps the money and counters of a shift and turns them into tape lines, answer fields and state
 * rows. Documents are booked into totals by type and payment, into the running totals and into the
 * drawer; everything shown later is read from there. Constant tables name the values in the order
 * a report or answer needs them, and one lookup function resolves them, so the printed and the
 * transmitted figures come from the same source. The printing functions only read the shift, so
 * booking a document and clearing the totals are up to the caller and must come before or after as
 * the report requires.
 */
#include "Shift.h"

#include "FiscalMemory.h"
#include "Money.h"

namespace kktemu {

namespace {

// One value of the shift, as the report and answer tables name it.
struct Value {
  // a and b are used by Paid (type and payment); Type and Run use only a, and the other kinds
  // neither.
  enum Kind { Paid, Type, CashIn, CashOut, Drawer, Run, Zero } kind;
  int a = 0;  // document type, or running total
  int b = 0;  // payment
};

// The shift's total of each document type.
using TypeTotals = std::array<int64_t, kDocTypes>;

// Summed once per report or answer, so that a table naming several types does not add up the
// payments again for each entry.
TypeTotals typeTotals(const Shift& s) {
  TypeTotals t{};
  for (int type = 0; type < kDocTypes; ++type) t[std::size_t(type)] = s.byType(type);
  return t;
}

int64_t valueOf(const Shift& s, const TypeTotals& byType, const Value& v) {
  switch (v.kind) {
    case Value::Paid: return s.totals[v.a][v.b];
    case Value::Type: return byType[std::size_t(v.a)];
    case Value::CashIn: return s.cashIn;
    case Value::CashOut: return s.cashOut;
    case Value::Drawer: return s.drawer;
    case Value::Run: return s.running[v.a];
    case Value::Zero: return 0;
  }
  return 0;
}

// The length of the result is the length of the table, so adding or removing an entry changes the
// returned type as well as the positions of the fields after it.
template <std::size_t N>
std::array<int64_t, N> moneyValues(const Shift& s, const Value (&values)[N]) {
  const TypeTotals byType = typeTotals(s);
  std::array<int64_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = valueOf(s, byType, values[i]);
  return out;
}

template <std::size_t N>
std::vector<std::string> moneyFields(const std::array<int64_t, N>& values) {
  std::vector<std::string> out;
  out.reserve(N);
  for (int64_t v : values) out.push_back(formatMoney(v));
  return out;
}

// The index is the document type, so kByType[2] is the total of returns.
constexpr Value kByType[] = {{Value::Type, 0}, {Value::Type, 1}, {Value::Type, 2},
                             {Value::Type, 3}, {Value::Type, 4}, {Value::Type, 5}};
constexpr Value kTare = {Value::Zero};  // no command sells tare

// GetMony, fields 5..23.
constexpr Value kMony[] = {
    {Value::Paid, 0, 0}, {Value::Paid, 1, 0}, {Value::Paid, 2, 0}, {Value::Paid, 3, 0},
    {Value::Paid, 4, 0}, {Value::Paid, 5, 0},  // cash by document type
    {Value::Paid, 0, 1}, {Value::Paid, 1, 1},  // credit: sale, storno sale
    {Value::Paid, 0, 2}, {Value::Paid, 1, 2},  // payment card: sale, storno sale
    {Value::Type, 0}, kTare, {Value::Type, 1}, kTare, kTare, kTare,
    {Value::CashIn}, {Value::CashOut}, {Value::Drawer}};

// GetEReport(55, 0), fields 5..22.
constexpr Value kExtended[] = {
    kByType[0], kByType[1], kByType[2], kByType[3], kByType[4], kByType[5],
    kTare, kTare, kTare, kTare, kTare, kTare,
    {Value::CashIn}, {Value::CashOut}, {Value::Drawer},
    {Value::Run, kRunningSale}, {Value::Run, kRunningReturn}, {Value::Run, kRunningPurchase}};

struct ReportLine {
  const char* label;
  Value value;
  // Printed in the Z report and left out of the X report.
  bool zOnly = false;
};

constexpr ReportLine kReport[] = {
    {"ПРОДАЖА", kByType[0]},
    {"СТОРН.ПРОДАЖА", kByType[1]},
    {"ВОЗВРАТ", kByType[2]},
    {"СТОРН.ВОЗВРАТ", kByType[3]},
    {"ПОКУПКА", kByType[4]},
    {"СТОРН.ПОКУПКА", kByType[5]},
    {"НАЛИЧНЫМИ", {Value::Paid, 0, 0}},
    {"ВНЕСЕНИЕ", {Value::CashIn}},
    {"ИНКАССАЦИЯ", {Value::CashOut}},
    {"НАЛИЧНОСТЬ В КАССЕ", {Value::Drawer}},
    {"НАРАСТ. ИТОГ ПРОДАЖ", {Value::Run, kRunningSale}, true},
    {"НАРАСТ. ИТОГ ВОЗВРАТОВ", {Value::Run, kRunningReturn}, true},
    {"НАРАСТ. ИТОГ ПОКУПОК", {Value::Run, kRunningPurchase}, true},
};

// The counter of closed receipts by document type (none for storno return).
constexpr int kTypeCounter[kDocTypes] = {kSaleReceipts, kStornoSaleReceipts, kReturnReceipts, -1,
                                         kPurchaseReceipts, kStornoPurchaseReceipts};

// Which running total a document type adds to (+1) or takes from (-1).
struct RunningRule {
  int running;
  // A storno sale of 500 takes 500 from the running total of sales, the same one a sale adds to.
  int sign;
};
// Indexed by document type like the counters above, so both tables must keep the order of the
// types.
constexpr RunningRule kRunningRule[kDocTypes] = {
    {kRunningSale, 1}, {kRunningSale, -1}, {kRunningReturn, 1},
    {kRunningReturn, -1}, {kRunningPurchase, 1}, {kRunningPurchase, -1}};

}  // namespace

// Keeps the low 16 bits, so 65535 stays as it is, 65536 becomes "0" and 65541 becomes "5".
std::string word(uint32_t n) { return std::to_string(n & 0xFFFF); }

// Steps two figures that part ways later: the counter starts again with clearTotals(), while the
// document number goes on.
uint32_t Shift::newDocument() {
  ++counters[kDocuments];
  return ++lastDocument;
}

// Summed over all payments. Stornos are booked as positive amounts too, so the sign is left to the
// caller.
int64_t Shift::byType(int docType) const {
  int64_t sum = 0;
  for (int64_t v : totals[docType]) sum += v;
  return sum;
}

// With sales 1000, storno sales 200, returns 100 and storno returns 50 the result is 750: undoing
// a return brings its money back.
int64_t Shift::salesTotal() const {
  return byType(kSale) - byType(kStornoSale) - byType(kReturn) + byType(kStornoReturn);
}

int64_t Shift::purchasesTotal() const { return byType(kPurchase) - byType(kStornoPurchase); }

// The totals only grow, whatever the type; the sign counts in the running total and the drawer.
// The drawer moves by the cash part, payment 0, alone: a document of 1000 that takes money in,
// with 300 in cash and 700 on credit, adds 300 to the drawer but 1000 to its running total.
void Shift::add(const Document& d, bool receipt) {
  for (int p = 0; p < kPayments; ++p) totals[d.type][p] += d.paid[p];
  running[kRunningRule[d.type].running] += kRunningRule[d.type].sign * d.sum;
  drawer += paysOut(d.type) ? -d.paid[0] : d.paid[0];
  // Storno returns have -1 in the table, which must not be used as an index.
  if (receipt && kTypeCounter[d.type] >= 0) ++counters[kTypeCounter[d.type]];
}

// Leaves the drawer, the running totals, the shift number and the last document numbers alone, as
// these carry on from one shift to the next.
void Shift::clearTotals() {
  totals = {};
  cashIn = cashOut = 0;
  counters = {};
}

void Shift::stateRows(StateRows& rows) {
  // whether the shift numbered is open, and since when: durable with it
  rows.push_back(durableRow(flagRow("shift", open)));
  // Written out by hand because of its upper limit: a number beyond what the fiscal memory can
  // hold makes the reader return false. The row captures this, so the shift must outlive it.
  rows.push_back(durableRow({"shiftno", [this] { return std::to_string(number); },
                  [this](const std::string& v) { return parseInt(v, number) && number <= FiscalMemory::kMaxShifts; }}));
  rows.push_back(durableRow(nonNegativeRow("shiftopened", openedAt)));
  rows.push_back(nonNegativeRow("cash", drawer));
  rows.push_back(nonNegativeRow("cashin", cashIn));
  rows.push_back(nonNegativeRow("cashout", cashOut));
  // The table is written as one run, type by type: index kPayments + 2 is payment 2 of type 1. A
  // different number of payments would give the same index another meaning.
  rows.push_back(numbersRow(
      "totals", std::size_t{kDocTypes} * kPayments,
      [this](std::size_t i) -> int64_t& { return totals[i / kPayments][i % kPayments]; }, true));
  rows.push_back(numbersRow("running", running));
  rows.push_back(numbersRow("counters", counters));
  rows.push_back(durableRow(numberRow("lastdoc", lastDocument)));
  rows.push_back(durableRow(numberRow("lastreceipt", lastReceipt)));
  rows.push_back(durableRow(numberRow("lastslip", lastSlip)));
}

void printShiftOpening(Tape& tape, const Shift& s, uint32_t docNumber, const Stamp& stamp,
                       std::string_view lines) {
  tape.print("ОТКРЫТИЕ СМЕНЫ", zeroPad5(s.number));
  tape.printLines(lines);
  tape.printStamp(docNumber, stamp.text());
}

// Prints the drawer as it stands, so the sum must already be booked for the last figure to include
// it.
void printCash(Tape& tape, const Shift& s, bool in, int64_t sum, uint32_t docNumber,
               const Stamp& stamp, std::string_view lines) {
  tape.print(in ? "ВНЕСЕНИЕ" : "ИНКАССАЦИЯ", "=" + formatMoney(sum));
  tape.printLines(lines);
  tape.print("НАЛИЧНОСТЬ В КАССЕ", "=" + formatMoney(s.drawer));
  tape.printStamp(docNumber, stamp.text());
}

// Must run before the totals are cleared, or it prints zeros. The document count is also taken as
// it stands, so the report counts itself only if its number was drawn beforehand.
void printShiftReport(Tape& tape, const Shift& s, bool z, uint32_t docNumber, const Stamp& stamp,
                      const std::vector<std::string>& extra) {
  tape.print(z ? "Z-ОТЧЕТ" : "X-ОТЧЕТ", "СМЕНА " + zeroPad5(s.number));
  const TypeTotals byType = typeTotals(s);
  for (const ReportLine& l : kReport)
    if (z || !l.zOnly) tape.print(l.label, "=" + formatMoney(valueOf(s, byType, l.value)));
  tape.print("ДОКУМЕНТОВ", std::to_string(s.counters[kDocuments]));
  if (z) tape.print("СМЕНА ЗАКРЫТА");
  for (const std::string& line : extra) tape.print(line);
  tape.printStamp(docNumber, stamp.text());
}

MonyValues monyValues(const Shift& s) { return moneyValues(s, kMony); }
ExtendedValues extendedValues(const Shift& s) { return moneyValues(s, kExtended); }

std::vector<std::string> monyFields(const Shift& s) { return moneyFields(monyValues(s)); }

std::vector<std::string> extendedFields(const Shift& s) { return moneyFields(extendedValues(s)); }

// Gives one field for each document type, in the order of the types. payment is used directly as
// an index and must be from 0 to kPayments - 1.
std::vector<std::string> paymentFields(const Shift& s, int payment) {
  std::vector<std::string> out;
  for (int t = 0; t < kDocTypes; ++t) out.push_back(formatMoney(s.totals[t][payment]));
  return out;
}

// Each counter is cut to 16 bits here but not on the tape: 70000 documents are answered as 4464
// and printed in full.
std::vector<std::string> counterFields(const Shift& s) {
  std::vector<std::string> out;
  for (uint32_t c : s.counters) out.push_back(word(c));
  return out;
}

}  // namespace kktemu
