/*
 * Converts amounts between wire text and whole hundredths with integer arithmetic alone, so no
 * kopeck is lost to floating point.
 */
#include "Money.h"

#include <charconv>
#include <cstdlib>
#include <iterator>

namespace kktemu {

std::optional<int64_t> parseMoney(std::string_view text) {
  int64_t whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits is refused before whole can overflow.
    if (whole > kMaxMoneyArg) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  int64_t fraction = 0;
  if (i < text.size()) {
    if (text[i] != '.' && text[i] != ',') return std::nullopt;
    std::string_view digits = text.substr(i + 1);
    if (digits.size() > 2) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      fraction = fraction * 10 + (c - '0');
    }
    // A single digit means tens of kopecks: "25.5" gives 50 here and 2550 in all.
    if (digits.size() == 1) fraction *= 10;
  }
  int64_t v = whole * 100 + fraction;
  if (v > kMaxMoneyArg) return std::nullopt;
  return v;
}

std::string formatMoney(int64_t hundredths) {
  // magnitude as unsigned, so that the lowest value has one too
  uint64_t m = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char text[24];  // "-", 18 digits, ".", 2 digits
  char* at = text;
  if (hundredths < 0) *at++ = '-';
  at = std::to_chars(at, std::end(text), m / 100).ptr;
  *at++ = '.';
  *at++ = char('0' + m % 100 / 10);
  *at++ = char('0' + m % 10);
  return std::string(text, at);
}

int64_t mulDivRound(int64_t a, int64_t b, int64_t d) {
  // The product of two 64-bit values may need 128 bits. For 5 * 1 / 2 the next line gives (10 + 2)
  // / 4 = 3, and for -5 it gives -3.
  __int128 p = static_cast<__int128>(a) * b;
  __int128 q = p >= 0 ? (2 * p + d) / (2 * d) : -((-2 * p + d) / (2 * d));
  return static_cast<int64_t>(q);
}

}  // namespace kktemu
