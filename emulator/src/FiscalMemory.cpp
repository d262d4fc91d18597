#include "FiscalMemory.h"

#include <algorithm>
#include <cstring>

#include "Money.h"

namespace kktemu {

namespace {

constexpr uint8_t kFree = 0xFF;
constexpr const char* kGroupNames[] = {"МАГАЗИНЫ", "УСЛУГИ", "ОТЕЛИ", "РЕСТОРАНЫ", "ТОПЛИВО"};
constexpr char kHeaderText[] = "ФП ТОРВ-ЭМУ ";  // the serial number follows it in a dump

// Registration record fields.
constexpr std::size_t kPassword = 1, kPasswordLen = 16;
constexpr std::size_t kRegNo = 17, kRegNoLen = 10;
constexpr std::size_t kInn = 27, kInnLen = 12;
constexpr std::size_t kRegDate = 39, kGroup = 41, kFlags = 42, kFirstZ = 43, kRegSum = 47;
// Z record fields.
constexpr std::size_t kZNumber = 1, kZDate = 3, kZSales = 5, kZPurchases = 13, kZSum = 31;

// Unused places of the field stay FFh, which is where getText() stops; text longer than the field
// is cut.
void putText(uint8_t* at, const std::string& text, std::size_t length) {
  std::memset(at, kFree, length);
  std::memcpy(at, text.data(), std::min(text.size(), length));
}

std::string getText(const uint8_t* at, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length && at[i] != kFree; ++i) out += static_cast<char>(at[i]);
  return out;
}

// Lowest byte first: 0x1234 in two bytes becomes 34h 12h. Higher bytes that do not fit are
// dropped.
void putLe(uint8_t* at, uint64_t v, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t getLe(const uint8_t* at, std::size_t bytes) {
  uint64_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v |= uint64_t(at[i]) << (8 * i);
  return v;
}

}  // namespace

uint8_t recordSum(const uint8_t* record, std::size_t first, std::size_t last) {
  unsigned sum = 0;
  for (std::size_t i = first; i <= last; ++i) sum += record[i];
  return static_cast<uint8_t>(sum);
}

FiscalMemory::FiscalMemory() : image_(kZBase, kFree) {
  std::fill(image_.begin(), image_.begin() + kHeaderSize, 0);
  std::string header = toCp866(kHeaderText);
  std::copy(header.begin(), header.end(), image_.begin());
}

std::vector<uint8_t> FiscalMemory::dump(const std::string& serial) const {
  std::vector<uint8_t> out = image_;
  std::fill(out.begin(), out.begin() + kHeaderSize, 0);
  const std::string header = toCp866(kHeaderText);
  std::copy(header.begin(), header.end(), out.begin());
  if (serial.empty())
    std::fill_n(out.begin() + kSerialAt, kSerialSize, kFree);
  else
    std::copy_n(serial.begin(), std::min(serial.size(), kSerialSize), out.begin() + kSerialAt);
  return out;
}

std::optional<FiscalMemory> FiscalMemory::fromImage(std::vector<uint8_t> bytes) {
  // One place more than kMaxShifts is allowed, because shift numbers start at 1 while the places
  // start at 0. The largest image is 1584 + 528 * 2001 = 1058112 bytes.
  if (bytes.size() < kZBase || (bytes.size() - kZBase) % kZSize != 0 ||
      bytes.size() > kZBase + kZSize * (kMaxShifts + 1))
    return std::nullopt;
  // The family word may stand anywhere in the 80 header bytes, so an image with other text around
  // it loads too.
  std::string header(bytes.begin(), bytes.begin() + kHeaderSize);
  if (header.find(toCp866("ТОРВ")) == std::string::npos) return std::nullopt;
  FiscalMemory fm;
  fm.image_ = std::move(bytes);
  return fm;
}

// Counts marked slots up to the first unmarked one, so the result is also the index of the next
// slot to write. Slots have to be filled without gaps; a record after a gap would not be seen.
int FiscalMemory::registrations() const {
  int n = 0;
  while (n < kRegistrations && image_[kRegistrationBase + kRegistrationSize * n] == 'F') ++n;
  return n;
}

std::optional<FiscalMemory::Registration> FiscalMemory::registration(int i) const {
  if (i < 0 || i >= registrations()) return std::nullopt;
  const uint8_t* r = image_.data() + kRegistrationBase + kRegistrationSize * i;
  return Registration{getText(r + kPassword, kPasswordLen),
                      getText(r + kRegNo, kRegNoLen),
                      getText(r + kInn, kInnLen),
                      unpackDate(static_cast<uint16_t>(getLe(r + kRegDate, 2))),
                      r[kGroup],
                      (r[kFlags] & 1) != 0,
                      static_cast<uint16_t>(getLe(r + kFirstZ, 2))};
}

std::string FiscalMemory::inspectorPassword(const std::string& factory) const {
  int n = registrations();
  return n == 0 ? factory : registration(n - 1)->password;
}

bool FiscalMemory::addRegistration(const Registration& reg) {
  ++revision_;
  int n = registrations();
  if (n == kRegistrations) return false;
  uint8_t* r = image_.data() + kRegistrationBase + kRegistrationSize * n;
  // Bytes 45 and 46 belong to no field and stay zero. They still count in the checksum, which has
  // to be taken last.
  std::memset(r, 0, kRegistrationSize);
  r[0] = 'F';
  putText(r + kPassword, reg.password, kPasswordLen);
  putText(r + kRegNo, reg.regNo, kRegNoLen);
  putText(r + kInn, reg.inn, kInnLen);
  putLe(r + kRegDate, packDate(reg.date), 2);
  r[kGroup] = static_cast<uint8_t>(reg.group);
  r[kFlags] = reg.purchases ? 1 : 0;
  putLe(r + kFirstZ, reg.firstZ, 2);
  r[kRegSum] = recordSum(r, 1, kRegSum - 1);
  return true;
}

int FiscalMemory::activations() const {
  int n = 0;
  while (n < kActivations && image_[kEklzBase + kEklzSize * std::size_t(n)] == 'A') ++n;
  return n;
}

bool FiscalMemory::addActivation(const Activation& a) {
  ++revision_;
  const int n = activations();
  if (n == kActivations) return false;
  uint8_t* r = image_.data() + kEklzBase + kEklzSize * std::size_t(n);
  // No clearing is needed: marker, fields and checksum cover all sixteen bytes.
  r[0] = 'A';
  putLe(r + 1, a.report, 2);
  putLe(r + 3, packDate(a.date), 2);
  putText(r + 5, a.eklz, 10);
  r[15] = recordSum(r, 1, 14);
  return true;
}

void FiscalMemory::writeZ(const ZRecord& z) {
  ++revision_;
  // Shift 3 goes to 1584 + 528 * 3 = 3168, so the image must reach 3696 bytes. Places skipped on
  // the way are filled with FFh, and zRecords() passes over them. A record already in the place is
  // overwritten.
  std::size_t at = kZBase + kZSize * z.number;
  if (image_.size() < at + kZSize) image_.resize(at + kZSize, kFree);
  uint8_t* r = image_.data() + at;
  // The whole place is freed first, then bytes 0 to 31 are zeroed, so the gap between the
  // purchases total and the checksum reads 0 and everything after the checksum stays FFh.
  std::memset(r, kFree, kZSize);
  std::memset(r, 0, kZSum + 1);
  r[0] = 'Z';
  putLe(r + kZNumber, z.number, 2);
  putLe(r + kZDate, packDate(z.date), 2);
  putLe(r + kZSales, static_cast<uint64_t>(z.sales), 8);
  putLe(r + kZPurchases, static_cast<uint64_t>(z.purchases), 8);
  r[kZSum] = recordSum(r, 1, kZSum - 1);
}

std::vector<FiscalMemory::ZRecord> FiscalMemory::zRecords() const {
  std::vector<ZRecord> out;
  for (std::size_t at = kZBase; at + kZSize <= image_.size(); at += kZSize) {
    const uint8_t* r = image_.data() + at;
    // A free place or a damaged record is skipped, not reported, and the rest still comes out.
    if (r[0] != 'Z' || recordSum(r, 1, kZSum - 1) != r[kZSum]) continue;
    out.push_back({static_cast<uint16_t>(getLe(r + kZNumber, 2)),
                   unpackDate(static_cast<uint16_t>(getLe(r + kZDate, 2))),
                   static_cast<int64_t>(getLe(r + kZSales, 8)),
                   static_cast<int64_t>(getLe(r + kZPurchases, 8))});
  }
  return out;
}

void FiscalMemory::stateRows(StateRows& rows) {
  rows.push_back(durableRow({"fm", [this] { return hexText(image_); },
                  [this](const std::string& v) {
                    std::vector<uint8_t> bytes;
                    // The image is replaced only after both the hexadecimal and the layout have
                    // been accepted.
                    if (!parseHexBytes(v, bytes)) return false;
                    auto fm = fromImage(std::move(bytes));
                    if (!fm) return false;
                    *this = std::move(*fm);
                    return true;
                  }},
                            [this] { return revision_; }));
}

std::vector<FiscalMemory::ZRecord> selectZ(const std::vector<FiscalMemory::ZRecord>& all,
                                           bool byDate, int first, int last) {
  std::vector<FiscalMemory::ZRecord> out;
  for (const auto& z : all) {
    int at = byDate ? z.date.key() : z.number;
    if (at >= first && at <= last) out.push_back(z);
  }
  return out;
}

std::optional<ZTotals> sumZ(const std::vector<FiscalMemory::ZRecord>& records) {
  ZTotals t;
  // The builtin stores even a wrapped sum in t, but t is dropped in that case. No records give
  // zero totals.
  for (const auto& z : records)
    if (__builtin_add_overflow(t.sales, z.sales, &t.sales) ||
        __builtin_add_overflow(t.purchases, z.purchases, &t.purchases))
      return std::nullopt;
  return t;
}

void printRegistration(Tape& tape, const FiscalMemory::Registration& r, int number,
                       const std::string& kpp, uint32_t docNumber, const Stamp& stamp) {
  tape.print("РЕГИСТРАЦИЯ", std::to_string(number) + " ИЗ " + std::to_string(FiscalMemory::kRegistrations));
  tape.print("РЕГ. НОМЕР", r.regNo);
  tape.print("ИНН", r.inn);
  if (!kpp.empty()) tape.print("КПП", kpp);
  tape.print("ГРУППА", kGroupNames[r.group]);
  tape.print("НАКОПЛЕНИЕ ПОКУПОК", r.purchases ? "ДА" : "НЕТ");
  tape.print("ПЕРВАЯ СМЕНА", zeroPad5(r.firstZ));
  tape.printStamp(docNumber, stamp.text());
}

void printFiscalReport(Tape& tape, bool full, const std::string& range,
                       const std::vector<FiscalMemory::ZRecord>& records, const ZTotals& t,
                       uint32_t docNumber, const Stamp& stamp) {
  tape.print(full ? "ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ" : "КРАТКИЙ ФИСКАЛЬНЫЙ ОТЧЕТ");
  tape.print(range);
  if (full) {
    for (const auto& z : records) {
      tape.print("СМЕНА " + zeroPad5(z.number), formatDate(z.date));
      tape.print(" ПРОДАЖИ", "=" + formatMoney(z.sales));
      tape.print(" ПОКУПКИ", "=" + formatMoney(z.purchases));
    }
  }
  // t is taken as given, so it has to be summed from these same records, or a full report would
  // contradict its own list.
  tape.print("СМЕН", std::to_string(records.size()));
  tape.print("ИТОГО ПРОДАЖ", "=" + formatMoney(t.sales));
  tape.print("ИТОГО ПОКУПОК", "=" + formatMoney(t.purchases));
  tape.printStamp(docNumber, stamp.text());
}

}  // namespace kktemu
