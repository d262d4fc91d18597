// The shift: its number, the cash drawer, the totals by document type and
// payment, the running totals, the 14 counters and the document numbers; the
// shift documents it prints and the answers of the requests over it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"
#include "Receipt.h"
#include "StateFile.h"
#include "Tape.h"

namespace kktemu {

// The counters of GetCounters, in the order of its answer fields.
enum Counter {
  kDocuments,
  kReceipts,
  kCancelledReceipts,
  kSlipDocuments,
  kCancelledSlipDocuments,
  kFreeDocuments,
  kFreeSlipDocuments,
  kSaleReceipts,
  kStornoSaleReceipts,
  kReturnReceipts,
  kPurchaseReceipts,
  kStornoPurchaseReceipts,
  kCashIns,
  kCashOuts,
  kCounters
};

// A shift open longer takes no new document until its Z report.
inline constexpr int64_t kShiftMinutes = 24 * 60;

// Running totals, by index.
enum Running { kRunningSale, kRunningReturn, kRunningPurchase, kRunnings };

struct Shift {
  bool open = false;
  uint32_t number = 0;  // of the shift open or last closed
  int64_t openedAt = 0; // Stamp::minutes() of its opening
  int64_t drawer = 0;   // cash in the drawer; stays over a Z report
  // amounts by document type and payment (change taken off)
  std::array<std::array<int64_t, kPayments>, kDocTypes> totals{};
  int64_t cashIn = 0;
  int64_t cashOut = 0;
  std::array<int64_t, kRunnings> running{};  // survive Z reports
  std::array<uint32_t, kCounters> counters{};
  uint32_t lastDocument = 0;  // through number over the register's life
  uint32_t lastReceipt = 0;   // receipts over the register's life
  uint32_t lastSlip = 0;      // slip documents over the register's life

  bool operator==(const Shift&) const = default;
  // Open for more than kShiftMinutes at nowMinutes (Stamp::minutes()).
  bool overAt(int64_t nowMinutes) const { return open && nowMinutes - openedAt > kShiftMinutes; }
  // The through number of a new document, counted in the shift.
  uint32_t newDocument();
  int64_t byType(int docType) const;
  // sales - storno sales - returns + storno returns
  int64_t salesTotal() const;
  // purchases - storno purchases
  int64_t purchasesTotal() const;
  // A closed receipt: totals, running totals, drawer, counters. A slip
  // document (receipt false) joins the totals and the drawer but is counted
  // among no receipts: its caller counts it as a slip.
  void add(const Document& d, bool receipt = true);
  // What a Z report clears: the shift's totals and counters.
  void clearTotals();
  // Its part of the state file.
  void stateRows(StateRows& rows);
};

void printShiftOpening(Tape& tape, const Shift& s, uint32_t docNumber, const Stamp& stamp,
                       std::string_view lines);
// A cash document; the drawer already holds its effect.
void printCash(Tape& tape, const Shift& s, bool in, int64_t sum, uint32_t docNumber,
               const Stamp& stamp, std::string_view lines);
// X report (z false) or Z report, before the totals are cleared; extra
// lines (the check code line) before the stamp.
void printShiftReport(Tape& tape, const Shift& s, bool z, uint32_t docNumber, const Stamp& stamp,
                      const std::vector<std::string>& extra = {});

// The sums GetMony's and GetEReport(55, 0)'s fields are made of.
using MonyValues = std::array<int64_t, 19>;
using ExtendedValues = std::array<int64_t, 18>;
MonyValues monyValues(const Shift& s);
ExtendedValues extendedValues(const Shift& s);

// Answer fields of the requests.
// A counter or number as answers give it: its value mod 65536.
std::string word(uint32_t n);
std::vector<std::string> monyFields(const Shift& s);
std::vector<std::string> extendedFields(const Shift& s);
std::vector<std::string> paymentFields(const Shift& s, int payment);
std::vector<std::string> counterFields(const Shift& s);

}  // namespace kktemu
