// Intel-HEX records as the register's monitor mode sends and loads them:
// ":" count, address, type, data, check byte, two upper-case hex digits a
// byte (the check byte makes the sum of all bytes 0 mod 256).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kktemu {

inline constexpr std::string_view kHexEndRecord = ":00000001FF";

struct HexRecord {
  uint8_t type = 0;  // 0 data, 1 end, 2 segment, 4 extended linear address
  uint16_t address = 0;
  std::string data;  // the bytes
};

// The record's line, without a line end.
std::string hexRecordLine(const HexRecord& r);
// One line (its CR or LF left off); nullopt unless it is a whole record
// with the right check byte and a count that agrees with its length.
std::optional<HexRecord> parseHexRecord(std::string_view line);

// Upper-case hexadecimal of n with at least digits digits.
std::string upperHex(uint64_t n, int digits);
// The value of upper-case or lower-case hex digits (1 to 8); nullopt for
// anything else.
std::optional<uint32_t> hexValue(std::string_view digits);

}  // namespace kktemu
