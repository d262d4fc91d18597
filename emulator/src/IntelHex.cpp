/*
 * Turns records into lines and back with shared hex helpers. hexRecordLine() lays the fields out
 * as raw bytes, then prints and sums them in one pass. parseHexRecord() rebuilds the same bytes,
 * check byte included, and tests them before it fills a record.
 */
#include "IntelHex.h"

namespace kktemu {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string upperHex(uint64_t n, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Runs at least once, so 0 still gives a digit.
  do {
    out.insert(out.begin(), kDigits[n & 0xF]);
    n >>= 4;
  } while (n != 0);
  if (int(out.size()) < digits) out.insert(0, std::size_t(digits) - out.size(), '0');
  return out;
}

std::optional<uint32_t> hexValue(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d < 0) return std::nullopt;
    v = v << 4 | uint32_t(d);
  }
  return v;
}

std::string hexRecordLine(const HexRecord& r) {
  std::string bytes;
  // One byte holds the count, so data may be at most 255 bytes long.
  bytes += char(r.data.size());
  bytes += char(r.address >> 8);
  bytes += char(r.address & 0xFF);
  bytes += char(r.type);
  bytes += r.data;
  unsigned sum = 0;
  std::string line = ":";
  for (char b : bytes) {
    sum += static_cast<unsigned char>(b);
    line += upperHex(static_cast<unsigned char>(b), 2);
  }
  // The end record has bytes 00 00 00 01, sum 1, hence check byte FF. The outer mask turns 100h
  // into 00 when the sum is already 0 mod 256.
  return line + upperHex((0x100 - (sum & 0xFF)) & 0xFF, 2);
}

std::optional<HexRecord> parseHexRecord(std::string_view line) {
  // The shortest line is the colon and five bytes, 1 + 10 characters; whole bytes after the colon
  // make the length odd.
  if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) return std::nullopt;
  std::string bytes;
  unsigned sum = 0;
  for (std::size_t i = 1; i < line.size(); i += 2) {
    auto b = hexValue(line.substr(i, 2));
    if (!b) return std::nullopt;
    bytes += char(*b);
    sum += *b;
  }
  const auto count = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() != std::size_t(count) + 5 || (sum & 0xFF) != 0) return std::nullopt;
  HexRecord r;
  r.address = uint16_t(static_cast<unsigned char>(bytes[1]) << 8 | static_cast<unsigned char>(bytes[2]));
  r.type = static_cast<unsigned char>(bytes[3]);
  r.data = bytes.substr(4, count);
  return r;
}

}  // namespace kktemu
