// The control memory (CMOS) as monitor mode's letter "C" reads it: 6024h
// bytes, three areas of 32-bit little-endian words, each followed by the
// sum of its words mod 2^32 (the layout the program's image viewer calls
// "LPC"): the start area, the programming and the shift. The fields the
// register keeps elsewhere in the model are written into their places
// whenever the memory is read; emulator/kktemu.img describes them for the
// image viewer, and docs/emulator.md lists them.
#pragma once

#include <cstdint>
#include <string>

#include "Clock.h"

namespace kktemu {

class Programming;
struct Shift;

namespace cmos {

inline constexpr uint32_t kSize = 0x6024;
// Each area's first byte and the place of its sum, right after it.
struct SumArea {
  uint32_t from;
  uint32_t sumAt;
};
inline constexpr SumArea kAreas[] = {{0, 3300}, {3304, 10340}, {10344, 17380}};
inline constexpr uint32_t kStart = 0, kProgramming = 3304, kShift = 10344;
inline constexpr uint32_t kTypeAt = 0x0010;  // the register-type byte
inline constexpr uint8_t kType = 0x01;
inline constexpr uint32_t kEndSignatureAt = kSize - 4;

// What the register keeps elsewhere, for the fields of its CMOS.
struct Facts {
  std::string serial;  // CP866
  std::string eklzNumber;
  Stamp now;
  int second = 0;
  int weekday = 1;  // 1 Sunday .. 7 Saturday
  int registrations = 0;
  bool documentOpen = false;
  const Programming* programming = nullptr;
  const Shift* shift = nullptr;
};

// The image the register starts with and goes back to at the
// reinitialisation: the family word, the firmware version, the type byte,
// "CMOS" at its end, the rest 0.
const std::string& initial();
// stored with the facts written into their fields and the three sums made.
std::string live(std::string stored, const Facts& facts);
// The sum of the words of an area as the image holds them, and the one stored.
uint32_t areaSum(const std::string& image, const SumArea& area);
uint32_t storedSum(const std::string& image, const SumArea& area);

}  // namespace cmos
}  // namespace kktemu
