/*
 * Builds the control memory image from the register's live data. live() takes an image, overlays
 * the start area, then the programming and the shift when the facts point to them, and makes the
 * three sums last because they cover those fields. The put functions write at fixed offsets
 * through unchecked indexing, so the image must be kSize bytes long, as initial() makes it.
 * areaSum() and storedSum() let a caller compare what an area holds with the sum beside it.
 */
#include "Cmos.h"

#include <algorithm>
#include <chrono>

#include "Money.h"
#include "Programming.h"
#include "Shift.h"
#include "Tape.h"

namespace kktemu::cmos {

namespace {

// The start area.
constexpr uint32_t kFamilyAt = 0, kVersionAt = 8, kSerialAt = 17, kCmosVersionAt = 30,
                   kClockAt = 32, kHardwareAt = 40, kPagesAt = 42, kErrorsAt = 44, kEklzAt = 48,
                   kRegistrationsAt = 60;
constexpr uint16_t kCmosVersion = 0x0109;
// The programming, from kProgramming.
constexpr uint32_t kParamsAt = 0, kDrawerAt = 6, kGroupAt = 8, kHeaderAt = 16, kTailAt = 180,
                   kFullHeaderAt = 344, kOperationsAt = 592, kPaymentsAt = 840, kTaxesAt = 1224;
// These strides must agree with the offsets above: the header at 16 has room for four lines of 41
// bytes before the tail at 180, and the payments at 840 for sixteen entries of 24 before the taxes
// at 1224. A longer table would run into the next one.
constexpr uint32_t kLine = 41, kPayment = 24, kTax = 40;
// The shift, from kShift.
constexpr uint32_t kNumberAt = 0, kOpenAt = 2, kDocumentAt = 3, kOpenedDateAt = 4,
                   kOpenedTimeAt = 6, kLastDocAt = 8, kLastReceiptAt = 10, kLastSlipAt = 12,
                   kDrawerCashAt = 16, kCashInAt = 24, kCashOutAt = 32, kRunningAt = 40,
                   kCountersAt = 64, kByTypeAt = 96;

void putLe(std::string& m, uint32_t at, uint64_t v, int bytes) {
  // Only the low bytes are kept, lowest first: 0x0109 in two bytes is stored as 09 01, and a count
  // of 65537 would read back as 1. Negative amounts cast to uint64_t come out in two's complement.
  for (int i = 0; i < bytes; ++i) m[at + uint32_t(i)] = char(v >> (8 * i));
}

// A text of at most n bytes, the rest 0.
void putText(std::string& m, uint32_t at, const std::string& text, std::size_t n) {
  // Clearing first keeps the end of a longer old text from showing behind a shorter new one. A
  // text that fills all n bytes has no 0 after it.
  std::fill_n(m.begin() + at, n, '\0');
  std::copy_n(text.begin(), std::min(text.size(), n), m.begin() + at);
}

// Stamp::minutes() back to a date and a time.
Stamp stampOf(int64_t minutes) {
  using namespace std::chrono;
  // Division rounds towards zero, so negative minutes need the shift by 1439 to round down: -1
  // gives day -1 and minute 1439 of it, which is 23:59 on 31.12.1969.
  const int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  const year_month_day d{sys_days{std::chrono::days{days}}};
  const int64_t inDay = minutes - days * 1440;
  return {{int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))},
          int(inDay / 60),
          int(inDay % 60)};
}

// One decimal digit goes in each half byte, so 59 becomes 0x59; hundreds are dropped.
uint8_t bcd(int n) { return uint8_t((n / 10 % 10) << 4 | n % 10); }

void putStart(std::string& m, const Facts& f) {
  putText(m, kSerialAt, f.serial, 13);
  putLe(m, kCmosVersionAt, kCmosVersion, 2);
  // flag, seconds, minutes, hours, day of the week, day, month, year
  const uint8_t clock[] = {0,
                           bcd(f.second),
                           bcd(f.now.minute),
                           bcd(f.now.hour),
                           uint8_t(f.weekday),
                           bcd(f.now.date.day),
                           bcd(f.now.date.month),
                           bcd(f.now.date.year % 100)};
  std::copy(std::begin(clock), std::end(clock), m.begin() + kClockAt);
  m[kHardwareAt] = 0;
  putLe(m, kPagesAt, 0, 2);
  putLe(m, kErrorsAt, 0, 2);
  putText(m, kEklzAt, f.eklzNumber, 11);
  m[kRegistrationsAt] = char(f.registrations);
}

void putProgramming(std::string& m, const Programming& p) {
  const uint32_t b = kProgramming;
  putLe(m, b + kParamsAt, p.docParam, 2);
  putLe(m, b + kParamsAt + 2, p.docParam1, 2);
  putLe(m, b + kParamsAt + 4, p.slipTime, 2);
  m[b + kDrawerAt] = char(p.drawerOn);
  m[b + kDrawerAt + 1] = char(p.drawerOff);
  m[b + kGroupAt] = char(p.group);
  auto lines = [&](uint32_t at, const auto& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      putText(m, b + at + uint32_t(i) * kLine, texts[i], kLine);
  };
  lines(kHeaderAt, p.header);
  lines(kTailAt, p.tail);
  lines(kFullHeaderAt, p.fullHeader);
  // Operation and payment names are converted to CP866 here, while the header and tail lines above
  // are copied byte for byte as the programming holds them.
  for (int i = 0; i < 6; ++i)
    putText(m, b + kOperationsAt + uint32_t(i) * kLine, toCp866(p.operationName(i)), kLine);
  for (int i = 0; i < Programming::kPayments; ++i) {
    const PaymentType& t = p.payments[std::size_t(i)];
    const uint32_t at = b + kPaymentsAt + uint32_t(i) * kPayment;
    putText(m, at, toCp866(p.paymentName(i)), 20);
    m[at + 20] = char(t.twoLines);
    m[at + 21] = char(t.change);
    m[at + 22] = char(t.currency);
    m[at + 23] = char(t.operations);
  }
  for (int i = 0; i < Programming::kTaxes; ++i) {
    const TaxRate& t = p.taxes[std::size_t(i)];
    const uint32_t at = b + kTaxesAt + uint32_t(i) * kTax;
    putText(m, at, t.name, 20);
    m[at + 20] = char(t.kind);
    // The rate and the minimum are kept as text in the programming; one that parseMoney() cannot
    // read is stored as 0.
    putLe(m, at + 24, uint64_t(parseMoney(t.percent).value_or(0)), 8);
    putLe(m, at + 32, uint64_t(parseMoney(t.minimum).value_or(0)), 8);
  }
}

void putShift(std::string& m, const Shift& s, bool documentOpen) {
  const uint32_t b = kShift;
  putLe(m, b + kNumberAt, s.number, 2);
  m[b + kOpenAt] = char(s.open);
  m[b + kDocumentAt] = char(documentOpen);
  // the date and time of the shift's opening, the last one's while it is
  // closed; 0 before the first
  const bool opened = s.open || (s.number != 0 && s.openedAt != 0);
  const Stamp at = stampOf(s.openedAt);
  putLe(m, b + kOpenedDateAt, opened ? packDate(at.date) : 0, 2);
  // Minutes since midnight, so an opening at 13:45 is stored as 825.
  putLe(m, b + kOpenedTimeAt, opened ? uint32_t(at.hour * 60 + at.minute) : 0, 2);
  putLe(m, b + kLastDocAt, s.lastDocument, 2);
  putLe(m, b + kLastReceiptAt, s.lastReceipt, 2);
  putLe(m, b + kLastSlipAt, s.lastSlip, 2);
  putLe(m, b + kDrawerCashAt, uint64_t(s.drawer), 8);
  putLe(m, b + kCashInAt, uint64_t(s.cashIn), 8);
  putLe(m, b + kCashOutAt, uint64_t(s.cashOut), 8);
  for (std::size_t i = 0; i < s.running.size(); ++i)
    putLe(m, b + kRunningAt + uint32_t(i) * 8, uint64_t(s.running[i]), 8);
  for (std::size_t i = 0; i < s.counters.size(); ++i)
    putLe(m, b + kCountersAt + uint32_t(i) * 2, s.counters[i], 2);
  for (int t = 0; t < kDocTypes; ++t)
    putLe(m, b + kByTypeAt + uint32_t(t) * 8, uint64_t(s.byType(t)), 8);
}

uint32_t wordAt(const std::string& m, uint32_t at) {
  uint32_t v = 0;
  // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
  // be sign-extended and set all the higher bits of the word.
  for (int i = 0; i < 4; ++i)
    v |= uint32_t(static_cast<unsigned char>(m[at + uint32_t(i)])) << (8 * i);
  return v;
}

}  // namespace

const std::string& initial() {
  static const std::string image = [] {
    std::string m(kSize, '\0');
    putText(m, kFamilyAt, toCp866("ТОРВ-ЭМУ"), 8);
    putText(m, kVersionAt, "EMU01.09", 8);
    m[kTypeAt] = char(kType);
    m.replace(kEndSignatureAt, 4, "CMOS");
    return m;
  }();
  return image;
}

uint32_t areaSum(const std::string& image, const SumArea& area) {
  // The unsigned sum wraps at 2^32 by itself. The area's length must be a multiple of 4, as in
  // kAreas: the first one, 0 to 3300, is 825 words, and its own sum at 3300 stays out.
  uint32_t sum = 0;
  for (uint32_t at = area.from; at < area.sumAt; at += 4) sum += wordAt(image, at);
  return sum;
}

uint32_t storedSum(const std::string& image, const SumArea& area) {
  return wordAt(image, area.sumAt);
}

std::string live(std::string m, const Facts& f) {
  putStart(m, f);
  // Without programming or shift facts that area keeps the bytes of the image passed in; its sum
  // is still made anew below.
  if (f.programming) putProgramming(m, *f.programming);
  if (f.shift) putShift(m, *f.shift, f.documentOpen);
  for (const SumArea& a : kAreas) putLe(m, a.sumAt, areaSum(m, a), 4);
  return m;
}

}  // namespace kktemu::cmos
