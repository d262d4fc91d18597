// Number and money texts of the logic layer.
#include "Numbers.h"
#include "TempFiles.h"  // PrintTo of QString

#include <limits>
#include <optional>

namespace {

// Each text goes through both parsers, so the table shows where the two ranges part: 65536 is a
// good 32-bit number but no port, and 0 falls below the lower bound of 1.
TEST(Numbers, DecimalsInARangeAreDigitsWithAnOptionalSign) {
  struct Case {
    const char* text;
    std::optional<qint32> int32;
    std::optional<qint64> inPortRange;  // 1..65535
  };
  const Case cases[] = {
      {"0", 0, std::nullopt},
      {"1", 1, 1},
      {"+80", 80, 80},
      {"65535", 65535, 65535},
      {"65536", 65536, std::nullopt},
      {"-5", -5, std::nullopt},
      {"2147483647", 2147483647, std::nullopt},
      {"-2147483648", std::numeric_limits<qint32>::min(), std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {" 8", std::nullopt, std::nullopt},  // blanks are the caller's to trim
      {"+-1", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInt32(c.text), c.int32) << c.text;
    EXPECT_EQ(ParseDecimalIn(c.text, 1, 65535), c.inPortRange) << c.text;
  }
}

// Amounts become hundredths, with a point or a comma and at most two decimals. Empty text is 0,
// while a sign alone does not convert. Two leading minus signs cancel out, so --3 is 300 and ---3
// is -300.
TEST(Numbers, StrToKopecks) {
  const struct {
    const char* text;
    qint32 expected;
  } cases[] = {
      {"12.5", 1250},
      {"12,05", 1205},
      {".5", 50},
      {"7", 700},
      {"7.", 700},
      {"-0.50", -50},
      {"--3", 300},
      {"---3", -300},
      {"-12.34", -1234},
      {"0", 0},
      {"", 0},
      {"12,", 1200},
      {"1.234", kBadKopecks},
      {"abc", kBadKopecks},
      {"-", kBadKopecks},
      {"-.5", kBadKopecks},
      {"1.2x", kBadKopecks},
      {"1.-5", kBadKopecks},
      {"1 .50", kBadKopecks},
      {"1.2.3", kBadKopecks},
      {"1,2.3", kBadKopecks},
      {"21474836.47", 2147483647},
      {"-21474836.47", -2147483647},
      {"21474836.48", kBadKopecks},
      {"-21474836.48", std::numeric_limits<qint32>::min()},  // fits in 32 bits
      {"-21474836.49", kBadKopecks},
      {"99999999999", kBadKopecks},
      {"-1000.00", kBadKopecks},
      {"----5.25", 475},
      {"----99999999999", kBadKopecks},
      {"----21474837", kBadKopecks},
  };
  // Callers must compare with kBadKopecks, not test for a negative value, since negative amounts
  // are valid. The text -1000.00 gives that same result. The limits are those of 32 bits, so the
  // negative side reaches one kopeck further than the positive.
  for (const auto& c : cases) EXPECT_EQ(StrToKopecks(c.text), c.expected) << c.text;
}

TEST(Numbers, KopecksToStr) {
  const struct {
    qint32 value;
    const char* text;
  } cases[] = {
      {1250, "12.50"},
      {5, "0.05"},
      {-150, "-1.50"},
      {-50, "-0.50"},
      {0, "0.00"},
      {100, "1.00"},
      {std::numeric_limits<qint32>::min(), "-21474836.48"},
  };
  // Two decimals are printed even for whole amounts. The sign has to be written separately when
  // the whole part is 0, as for -50, and the smallest value has no positive counterpart in 32
  // bits.
  for (const auto& c : cases) EXPECT_EQ(KopecksToStr(c.value), c.text) << c.value;
  // What KopecksToStr prints must be read back by StrToKopecks as the same number, at both ends of
  // the range too.
  for (qint32 v : {0, 1, 99, 12345, -7, -100001, std::numeric_limits<qint32>::min(),
                   std::numeric_limits<qint32>::max()})
    EXPECT_EQ(StrToKopecks(KopecksToStr(v)), v) << v;
}

// The lower limit is 0 and max itself is allowed. Unlike ParseInt32, this parser accepts blanks
// around the digits. A number too long for any integer type is refused and does not wrap into the
// range.
TEST(Numbers, FieldNumbersOutsideTheirRangeDoNotConvert) {
  struct Case {
    const char* text;
    quint32 max;
    std::optional<quint32> value;
  };
  const Case cases[] = {
      {"0", 255, 0u},
      {"255", 255, 255u},
      {"256", 255, std::nullopt},
      {"300", 255, std::nullopt},
      {"-1", 255, std::nullopt},
      {" 12 ", 255, 12u},
      {"", 255, std::nullopt},
      {"1a", 255, std::nullopt},
      {"0x10", 255, std::nullopt},
      {"65535", 65535, 65535u},
      {"65536", 65535, std::nullopt},
      {"99999999999999999999", 65535, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInRange(c.text, c.max), c.value) << c.text;
}

// Missing decimals are filled up, so 1.5 is 1500, but a fourth decimal is refused and not rounded.
// Signs and exponents are refused too. The largest quantity is 2147483.647, which is the 32-bit
// maximum in thousandths.
TEST(Numbers, QuantityIsTheExactDecimalInThousandths) {
  struct Case {
    const char* text;
    // The characters accepted as separator. Even when both are listed, a number may contain only
    // one of them, once.
    const char* point;
    std::optional<qint32> value;
  };
  const Case cases[] = {
      {"2", ".", 2000},
      {"1.5", ".", 1500},
      {"1.005", ".", 1005},  // no floating-point truncation to 1004
      {"0.001", ".", 1},
      {"2.", ".", 2000},
      {".5", ".", 500},
      {"1,5", ",", 1500},
      {"4.35", ".", 4350},
      {"1,5", ".", std::nullopt},  // not the locale's separator
      {"1.5", ",", std::nullopt},
      {"1.0005", ".", std::nullopt},
      {"-1", ".", std::nullopt},
      {"", ".", std::nullopt},
      {".", ".", std::nullopt},
      {"1.2.3", ".", std::nullopt},
      {"1e3", ".", std::nullopt},
      {"+1", ".", std::nullopt},
      {"2147483.647", ".", 2147483647},
      {"2147483.648", ".", std::nullopt},
      {"2147484", ".", std::nullopt},
      {"99999999999999999999999", ".", std::nullopt},
      {"0", ".", 0},
      // either separator, whatever the locale
      {"1.5", ".,", 1500},
      {"1,5", ".,", 1500},
      {"1,005", ".,", 1005},
      {"1.5,5", ".,", std::nullopt},
      {"1,,5", ".,", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseQuantity(QString::fromLatin1(c.text), QString::fromLatin1(c.point)), c.value)
        << c.text << " with " << c.point;
}

// A result of 0 can mean either no discount or text that does not convert, and the caller cannot
// tell them apart. 2,5 gives 250, while a third decimal gives 0.
TEST(Numbers, DiscountPercentIsInHundredthsAndZeroWhenItDoesNotConvert) {
  struct Case {
    const char* text;
    qint32 value;
  };
  const Case cases[] = {{"2.00", 200}, {"2", 200}, {"2,5", 250}, {"12.34", 1234},
                        {"", 0},       {"abc", 0}, {"1.234", 0}};
  for (const Case& c : cases) EXPECT_EQ(DiscountPercent(c.text), c.value) << c.text;
}

}  // namespace
