// Money texts and the calendar, directly.
#include <gtest/gtest.h>

#include <optional>

#include "Clock.h"
#include "Money.h"

using namespace kktemu;

namespace {

// Checks the money and calendar functions directly with tables of literal inputs and expected
// results, with no register or line in between. Amounts are whole hundredths in int64_t, and an
// empty optional marks a text or date that must be refused. The tests share no state. Only the
// last one builds a Clock, where a set date holds until useHostDate() is called.
struct MoneyCase {
  const char* text;
  std::optional<int64_t> hundredths;
};

TEST(Money, ParsesTheWireForms) {
  // Point and comma both separate, at most two decimals may follow, and at least one digit must
  // stand before the separator: "25." is 2500 but ".5" is refused.
  const MoneyCase cases[] = {
      {"25", 2500},          {"25.5", 2550},        {"25,50", 2550},   {"10.50", 1050},
      {"0", 0},              {"0.01", 1},           {"25.", 2500},     {"007", 700},
      {"42949672.95", 4294967295LL},                // the largest: 32 bits of hundredths
      {"42949672.96", std::nullopt}, {"42949673", std::nullopt},
      {"99999999999999", std::nullopt},             // no overflow on the way
      {"", std::nullopt},    {"-1", std::nullopt},  {"+1", std::nullopt}, {".5", std::nullopt},
      {"1.234", std::nullopt}, {"1.2.3", std::nullopt}, {"1,2,3", std::nullopt},
      {"1 000", std::nullopt}, {"12a", std::nullopt}, {"1.a", std::nullopt}, {" 1", std::nullopt},
      {"25,50.00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMoney(c.text), c.hundredths) << '"' << c.text << '"';
}

TEST(Money, FormatsIntegerPointTwoDigits) {
  // INT64_MIN is listed because it has no positive counterpart, so negating it before splitting
  // off the last two digits would overflow.
  const std::pair<int64_t, const char*> cases[] = {
      {2100, "21.00"}, {0, "0.00"}, {5, "0.05"}, {-50, "-0.50"}, {-12345, "-123.45"},
      {4294967295LL, "42949672.95"}, {INT64_MIN, "-92233720368547758.08"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(formatMoney(v), text) << v;
}

TEST(Money, ProductRoundsHalfUp) {
  // Each row is a * b / d = q. For the first, 99 * 1500 = 148500, and 148500 / 1000 = 148.5
  // becomes 149.
  const struct {
    int64_t a, b, d, q;
  } cases[] = {
      {99, 1500, 1000, 149},     // 1.485 -> 1.49
      {99, 500, 1000, 50},       // 0.495 -> 0.50
      {1, 499, 1000, 0},         // 0.00499 -> 0.00
      {1250, 2000, 1000, 2500},  // exact
      {149, 1000, 10000, 15},    // 10 % of 1.49: 0.149 -> 0.15
      {-99, 1500, 1000, -149},   // away from zero
      {4294967295LL, 2147483647LL, 1000, 9223372030412325LL},  // no overflow in the product
  };
  for (const auto& c : cases) EXPECT_EQ(mulDivRound(c.a, c.b, c.d), c.q) << c.a << " x " << c.b;
}

TEST(Calendar, DdmmyyIsARealDate) {
  EXPECT_EQ(parseDdmmyy("150324"), (Date{2024, 3, 15}));
  EXPECT_EQ(parseDdmmyy("290224"), (Date{2024, 2, 29}));
  EXPECT_EQ(parseDdmmyy("010100"), (Date{2000, 1, 1}));
  EXPECT_EQ(parseDdmmyy("311299"), (Date{2099, 12, 31}));
  // In turn: 29 February of a common year, day 32, day 0, month 13, month 0, five digits, seven
  // digits, and texts that are not six digits.
  for (const char* bad : {"290223", "320124", "001224", "151324", "150024", "15032", "1503244",
                          "15-3-24", "", "aabbcc"})
    EXPECT_EQ(parseDdmmyy(bad), std::nullopt) << bad;
}

TEST(Calendar, PackedDateBits) {
  // day bits 0-4, month bits 5-8, year - 1996 bits 9-15
  EXPECT_EQ(packDate({2024, 3, 15}), 15 | 3 << 5 | 28 << 9);
  // Year 1996 packs as 0, leaving 1 << 5 | 1 = 0x21. Seven year bits end at 1996 + 127 = 2123,
  // which is why setDate() below refuses 1995 and 2124.
  EXPECT_EQ(packDate({1996, 1, 1}), 0x0021);
  EXPECT_EQ(packDate({2123, 12, 31}), 0xFF9F);
  for (Date d : {Date{2024, 3, 15}, Date{1996, 1, 1}, Date{2123, 12, 31}, Date{2000, 2, 29}})
    EXPECT_EQ(unpackDate(packDate(d)), d);
}

TEST(Calendar, SetDateRefusesWhatCannotBePacked) {
  Clock c;
  EXPECT_THROW(c.setDate(1995, 12, 31), std::invalid_argument);
  EXPECT_THROW(c.setDate(2124, 1, 1), std::invalid_argument);
  EXPECT_THROW(c.setDate(2023, 2, 29), std::invalid_argument);
  c.setDate(2024, 2, 29);
  EXPECT_EQ(c.now().date, (Date{2024, 2, 29}));
  c.useHostDate();
  EXPECT_NE(c.now().date, (Date{2024, 2, 29}));
}

}  // namespace
