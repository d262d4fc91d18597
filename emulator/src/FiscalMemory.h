// The fiscal memory as the byte image a dump of it gives (little-endian):
//   0..79       header: a CP866 text with the family word, the register's
//               serial number at 12..23 (in the dump), then 00h
//   528 + 48*i  registration record i (0..4)
//   1056..      EKLZ activation records, 16 bytes (none: FFh)
//   1584 + 528*n  Z record of shift n
// Every free place is FFh. The image grows by whole Z records as shifts are
// closed, up to kMaxShifts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "StateFile.h"
#include "Tape.h"

namespace kktemu {

class FiscalMemory {
public:
  static constexpr std::size_t kHeaderSize = 80;
  static constexpr std::size_t kSerialAt = 12, kSerialSize = 12;  // in the dump's header
  static constexpr std::size_t kRegistrationBase = 528;
  static constexpr std::size_t kRegistrationSize = 48;
  static constexpr int kRegistrations = 5;
  static constexpr std::size_t kEklzBase = 1056;
  static constexpr std::size_t kEklzSize = 16;
  static constexpr std::size_t kZBase = 1584;
  static constexpr int kActivations = int((kZBase - kEklzBase) / kEklzSize);
  static constexpr std::size_t kZSize = 528;
  static constexpr uint32_t kMaxShifts = 2000;

  struct Registration {
    std::string password;  // CP866, up to 16 bytes
    std::string regNo;     // digits, up to 10
    std::string inn;       // digits, up to 12
    Date date;
    int group = 0;
    bool purchases = false;
    uint16_t firstZ = 0;  // the next shift's number
  };
  struct ZRecord {
    uint16_t number = 0;
    Date date;
    int64_t sales = 0;
    int64_t purchases = 0;
  };

  FiscalMemory();  // a blank memory: the header, all the rest free
  // nullopt when the bytes are no image of this layout.
  static std::optional<FiscalMemory> fromImage(std::vector<uint8_t> bytes);
  const std::vector<uint8_t>& image() const { return image_; }
  // The memory as a dump of it reads (kktemu --fm-dump, the FLASH from 0):
  // the image with its header carrying the serial number (CP866; none:
  // twelve FFh).
  std::vector<uint8_t> dump(const std::string& serial) const;

  int registrations() const;
  std::optional<Registration> registration(int i) const;
  // The last registration's password, or factory before the first.
  std::string inspectorPassword(const std::string& factory) const;
  // Writes the next registration record; false when all five are used.
  bool addRegistration(const Registration& r);

  // EKLZ activation record: 0 "A"; 1-2 the activation report's number;
  // 3-4 date, packed; 5-14 the EKLZ number; 15 the sum of bytes 1..14.
  struct Activation {
    uint16_t report = 0;
    Date date;
    std::string eklz;  // up to 10 digits
  };
  int activations() const;
  // Writes the next activation record; false when the area is full.
  bool addActivation(const Activation& a);

  bool canHoldShift(uint32_t number) const { return number >= 1 && number <= kMaxShifts; }
  // Z record places in the image (0 .. the highest shift closed).
  std::size_t zPlaces() const { return (image_.size() - kZBase) / kZSize; }
  // number: canHoldShift()
  void writeZ(const ZRecord& z);
  // The Z records with a good marker and checksum, by number.
  std::vector<ZRecord> zRecords() const;

  // Its part of the state file: the image in hexadecimal.
  void stateRows(StateRows& rows);

  // Counts the changes of the image: each mutator adds one, refused or not.
  uint64_t revision() const { return revision_; }

private:
  std::vector<uint8_t> image_;
  uint64_t revision_ = 0;
};

// Sum of the bytes [first, last] of a record, mod 256.
uint8_t recordSum(const uint8_t* record, std::size_t first, std::size_t last);

// The Z records whose date (byDate, as Date::key()) or number lies in
// [first, last].
std::vector<FiscalMemory::ZRecord> selectZ(const std::vector<FiscalMemory::ZRecord>& all,
                                           bool byDate, int first, int last);

struct ZTotals {
  int64_t sales = 0;
  int64_t purchases = 0;
};
// nullopt when a sum leaves 64 bits.
std::optional<ZTotals> sumZ(const std::vector<FiscalMemory::ZRecord>& records);

// The registration report of record number (1..5); kpp as on the wire.
void printRegistration(Tape& tape, const FiscalMemory::Registration& r, int number,
                       const std::string& kpp, uint32_t docNumber, const Stamp& stamp);
// A fiscal memory report: range names the interval; a full report lists the
// records, a short one only the sums (totals: sumZ of records).
void printFiscalReport(Tape& tape, bool full, const std::string& range,
                       const std::vector<FiscalMemory::ZRecord>& records, const ZTotals& totals,
                       uint32_t docNumber, const Stamp& stamp);

}  // namespace kktemu
