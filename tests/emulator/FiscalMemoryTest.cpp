// The fiscal memory image, registrations and the reports over Z records.
#include <algorithm>

#include "RegisterClient.h"

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// True when the bytes from "from" up to but not including "to" are FFh, the value of free memory.
// The caller keeps "to" within the image.
bool allFF(const Bytes& b, std::size_t from, std::size_t to) {
  return std::all_of(b.begin() + from, b.begin() + to, [](uint8_t v) { return v == 0xFF; });
}

// Helpers for a registered register with closed shifts. registration() returns the error code so
// that refusals can be tested with it; its defaults are valid, and a test need only name what it
// varies.
class FiscalTest : public RegisterTest {
protected:
  unsigned registration(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& regNo = "0001234567", const std::string& inn = "7701234567",
                        const std::string& kpp = "770101001", const std::string& group = "1",
                        const std::string& accumulation = "1") {
    return reg.error(cmd::FiscalizationNew, {oldPassword, newPassword, regNo, inn, kpp, group, accumulation});
  }
  // One shift on the date with a sale and a purchase, closed by a Z report.
  void shift(int y, int m, int d, const std::string& sale, const std::string& purchase) {
    // Set before the receipts, so the Z record of this shift carries the date the reports select
    // by.
    reg.server.setDate(y, m, d);
    ASSERT_EQ(reg.receipt(0, {{sale, 1000}}, {{0, sale}}), 0u);
    // "0" means a shift without a purchase. A failed ASSERT in here ends the helper only, not the
    // test.
    if (purchase != "0") {
      ASSERT_EQ(reg.receipt(4, {{purchase, 1000}}, {{0, purchase}}), 0u);
    }
    ASSERT_EQ(reg.error(cmd::ShiftClose), 0u);
  }
};

TEST_F(FiscalTest, BlankImage) {
  Bytes fm = reg.server.fiscalMemory();
  ASSERT_EQ(fm.size(), 1584u);
  std::string header(fm.begin(), fm.begin() + 80);
  EXPECT_NE(header.find("\x92\x8E\x90\x82"), std::string::npos);  // the family word in CP866
  auto text = header.find('\0');
  // Without a zero byte the position would be npos and the iterator below would run far outside
  // the image.
  ASSERT_NE(text, std::string::npos);
  EXPECT_TRUE(std::all_of(fm.begin() + text, fm.begin() + 80, [](uint8_t b) { return b == 0; }));
  // Behind the 80 header bytes everything is free.
  EXPECT_TRUE(allFF(fm, 80, fm.size()));
  EXPECT_EQ(reg.server.snapshot().registrations, 0);
}

TEST_F(FiscalTest, RegistrationRecordBytes) {
  // A fixed date makes the record predictable. Its bytes 6Fh 38h are 386Fh = 28 * 512 + 3 * 32 +
  // 15: day 15, month 3 and 28 for the year 2024.
  reg.server.setDate(2024, 3, 15);
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields[2], "0");  // status word: not registered
  ASSERT_EQ(registration("0", "1234"), 0u);
  Bytes fm = reg.server.fiscalMemory();
  // The 48 bytes in order: the mark F, 16 bytes of password, 10 of registration number, 12 of INN,
  // 2 of date, the group, the accumulation, 2 of first shift, 2 zeros and the check sum. Short
  // texts are filled up with FFh. The KPP has no place in the record. Bytes 1 to 46 add up to
  // 4972, and 4972 mod 256 = 108 = 6Ch.
  const Bytes expected = {'F',  '1',  '2',  '3',  '4',  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, '0',  '0',  '0',  '1',  '2',  '3',  '4',
                          '5',  '6',  '7',  '7',  '7',  '0',  '1',  '2',  '3',  '4',  '5',  '6',
                          '7',  0xFF, 0xFF, 0x6F, 0x38, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x6C};
  EXPECT_EQ(Bytes(fm.begin() + 528, fm.begin() + 576), expected);
  EXPECT_TRUE(allFF(fm, 576, 1584));  // the other records and the EKLZ area stay free
  EXPECT_EQ(reg.server.snapshot().registrations, 1);
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields[2], "8");  // registered
  auto tape = reg.server.printed();
  EXPECT_NE(std::find(tape.begin(), tape.end(), "РЕГ. НОМЕР                    0001234567"), tape.end());
}

TEST_F(FiscalTest, RegistrationRefusals) {
  struct Case {
    const char* what;
    Fields args;  // old, new, regNo, INN, KPP, group, accumulation
    unsigned expected;
  };
  // Each row spoils one field of a registration that is otherwise good. FFh is refused in a
  // password because it is the filler of that field, so the stored text could not be told from its
  // padding.
  const Case cases[] = {
      {"wrong old password", {"1", "2", "1", "1", "", "0", "0"}, KKT_R_INSP_PASSWORD},
      {"empty old password", {"", "2", "1", "1", "", "0", "0"}, KKT_R_INSP_PASSWORD},
      {"regNo not digits", {"0", "2", "12A", "1", "", "0", "0"}, KKT_R_PARAM},
      {"regNo empty", {"0", "2", "", "1", "", "0", "0"}, KKT_R_PARAM},
      {"INN not digits", {"0", "2", "1", "77-01", "", "0", "0"}, KKT_R_PARAM},
      {"INN empty", {"0", "2", "1", "", "", "0", "0"}, KKT_R_PARAM},
      {"KPP not digits", {"0", "2", "1", "1", "7701 01", "0", "0"}, KKT_R_PARAM},
      {"group 5", {"0", "2", "1", "1", "", "5", "0"}, KKT_R_PARAM},
      {"accumulation 2", {"0", "2", "1", "1", "", "0", "2"}, KKT_R_PARAM},
      {"password with FFh", {"0", "\xFF", "1", "1", "", "0", "0"}, KKT_R_PARAM},
  };
  for (const auto& c : cases) EXPECT_EQ(reg.error(cmd::FiscalizationNew, c.args), c.expected) << c.what;
  // Checked after the whole table: none of the refusals wrote a record or printed a line.
  EXPECT_EQ(reg.server.snapshot().registrations, 0);
  EXPECT_TRUE(reg.server.printed().empty());

  ASSERT_EQ(reg.error(cmd::ShiftOpen, {""}), 0u);
  // The same call succeeds once the shift is closed, so the open shift alone was in the way.
  EXPECT_EQ(registration("0", "2"), unsigned(KKT_R_SHIFT_OPEN));
  ASSERT_EQ(reg.error(cmd::ShiftClose), 0u);
  EXPECT_EQ(registration("0", "2"), 0u);
}

TEST_F(FiscalTest, FiveRegistrationsEachUnderThePreviousPassword) {
  ASSERT_EQ(registration("0", "11", "1"), 0u);
  EXPECT_EQ(registration("0", "22"), unsigned(KKT_R_INSP_PASSWORD));  // the factory one is gone
  // Closes shift 1 between the first two registrations, so that their records start at different
  // shifts.
  shift(2024, 3, 15, "1", "0");
  ASSERT_EQ(registration("11", "22", "2", "2", "", "4", "0"), 0u);
  ASSERT_EQ(registration("22", "", "3"), 0u);  // an empty password is a password too
  ASSERT_EQ(registration("", "44", "4"), 0u);
  ASSERT_EQ(registration("44", "55", "5"), 0u);
  EXPECT_EQ(reg.server.snapshot().registrations, 5);
  // The old password is right here; it fails because the fifth record was the last free one.
  EXPECT_EQ(registration("55", "66", "6"), unsigned(KKT_R_FM_FULL));

  Bytes fm = reg.server.fiscalMemory();
  for (int i = 0; i < 5; ++i) {
    // The records follow each other in steps of 48 from 528, so the third (i = 2) begins at 624.
    const uint8_t* r = fm.data() + 528 + 48 * i;
    EXPECT_EQ(r[0], 'F') << i;
    unsigned sum = 0;
    // The sum leaves out the mark in byte 0 and the sum itself in byte 47, which keeps only the
    // low 8 bits.
    for (int b = 1; b <= 46; ++b) sum += r[b];
    EXPECT_EQ(r[47], uint8_t(sum)) << i;
    // The registration numbers are the single digits 1 to 5, so the first byte of that field tells
    // the records apart.
    EXPECT_EQ(r[17], '1' + i) << i;  // the registration number
  }
  const uint8_t* second = fm.data() + 528 + 48;
  EXPECT_EQ(second[41], 4);                         // group
  EXPECT_EQ(second[42], 0);                         // no purchases accumulated
  // Two bytes, the low one first.
  EXPECT_EQ(second[43] | second[44] << 8, 2);       // after shift 1 the period starts at 2
  EXPECT_EQ(fm[528 + 43] | fm[528 + 44] << 8, 1);   // the first one at shift 1
  // An empty password leaves its field at FFh from the first byte on.
  EXPECT_EQ(fm[528 + 48 * 2 + 1], 0xFF);            // the empty password
}

TEST_F(FiscalTest, ReportsNeedARegistrationAndItsPassword) {
  EXPECT_EQ(reg.error(cmd::GetNumReport, {"0", "0", "1", "10"}), unsigned(KKT_R_NOT_FISCAL));
  ASSERT_EQ(registration("0", "777"), 0u);
  // Near misses: the factory password, a beginning of the right one ("77") and the right one with
  // a digit added ("7770"). Only the whole text counts.
  const Fields cases[] = {{"0", "0", "1", "10"}, {"1", "77", "1", "10"}, {"0", "7770", "1", "10"}};
  for (const auto& args : cases)
    EXPECT_EQ(reg.error(cmd::GetNumReport, args), unsigned(KKT_R_INSP_PASSWORD)) << args[1];
  EXPECT_EQ(reg.error(cmd::GetNumReport, {"2", "777", "1", "10"}), unsigned(KKT_R_PARAM));
  // Dates are six digits, day, month and year: here the 32nd, 29 February 2023, a text too short
  // and one with dots. Either end of the range can cause the refusal.
  for (const auto& [first, last] : {std::pair{"320124", "311224"}, {"010124", "290223"}, {"1124", "311224"},
                                    {"01.01.24", "311224"}})
    EXPECT_EQ(reg.error(cmd::GetDateReport, {"0", "777", first, last}), unsigned(KKT_R_PARAM)) << first << last;
  EXPECT_EQ(reg.error(cmd::GetDateReport, {"2", "777", "010124", "311224"}), unsigned(KKT_R_PARAM));
  // A good range without records is no error, the sums are just zero.
  auto a = reg.call(cmd::GetDateReport, {"1", "777", "010124", "311224"});
  EXPECT_EQ(dataOf(a), (Fields{"0.00", "0.00"}));  // no Z record yet
}

TEST_F(FiscalTest, ReportsOverDatesAndNumbers) {
  ASSERT_EQ(registration("0", "777"), 0u);
  shift(2024, 3, 15, "10", "0");
  shift(2024, 3, 16, "20", "5");
  shift(2024, 4, 1, "40", "0.25");
  struct Case {
    uint8_t code;
    const char* first;
    const char* last;
    Fields totals;
  };
  // Both ends belong to the range: 160324 to 010424 takes shifts 2 and 3, so 20 + 40 = 60.00 in
  // sales and 5 + 0.25 = 5.25 in purchases. A reversed range, or one beyond the last shift, is
  // answered with zeros and not refused.
  const Case cases[] = {
      {cmd::GetDateReport, "150324", "160324", {"30.00", "5.00"}},
      {cmd::GetDateReport, "160324", "010424", {"60.00", "5.25"}},
      {cmd::GetDateReport, "010124", "140324", {"0.00", "0.00"}},
      {cmd::GetDateReport, "010424", "150324", {"0.00", "0.00"}},  // reversed
      {cmd::GetDateReport, "010123", "311299", {"70.00", "5.25"}},
      {cmd::GetNumReport, "1", "1", {"10.00", "0.00"}},
      {cmd::GetNumReport, "2", "3", {"60.00", "5.25"}},
      {cmd::GetNumReport, "0", "65535", {"70.00", "5.25"}},
      {cmd::GetNumReport, "3", "1", {"0.00", "0.00"}},
      {cmd::GetNumReport, "4", "9", {"0.00", "0.00"}},
  };
  // The kind changes what is printed, not the totals, so each range is asked for with both.
  for (const auto& c : cases)
    for (const char* kind : {"0", "1"})
      EXPECT_EQ(dataOf(reg.call(c.code, {kind, "777", c.first, c.last})), c.totals)
          << int(c.code) << " " << c.first << "-" << c.last << " kind " << kind;
}

TEST_F(FiscalTest, FullReportListsTheRecordsShortOneOnlySums) {
  ASSERT_EQ(registration("0", "777"), 0u);
  shift(2024, 3, 15, "10", "0");
  shift(2024, 3, 16, "20", "5");
  // Counts the tape lines equal to the given one, on a tape read anew at each call.
  auto count = [this](const std::string& line) {
    auto tape = reg.server.printed();
    return std::count(tape.begin(), tape.end(), line);
  };
  const std::string record2 = "СМЕНА 00002                   16.03.2024";
  // The short report has to come first: the tape keeps growing, and after the full report the
  // record line would be on it.
  ASSERT_EQ(reg.error(cmd::GetNumReport, {"0", "777", "1", "2"}), 0u);
  EXPECT_EQ(count(record2), 0);
  EXPECT_EQ(count("КРАТКИЙ ФИСКАЛЬНЫЙ ОТЧЕТ"), 1);
  ASSERT_EQ(reg.error(cmd::GetNumReport, {"1", "777", "1", "2"}), 0u);
  EXPECT_EQ(count(record2), 1);
  EXPECT_EQ(count("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ"), 1);
  // Both reports print the sum 10 + 20 = 30.00, so the line is there twice by now.
  EXPECT_EQ(count("ИТОГО ПРОДАЖ                      =30.00"), 2);
}

}  // namespace
