// Cash, the shift, its totals and counters, the Z report and the document
// numbers.
#include <algorithm>

#include "RegisterClient.h"

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;

// Drives an emulated register through its commands and checks how money, counters and document
// numbers move as shifts open, take receipts and close. The helpers send a report command and
// return its answer as text fields, which the tests compare by position. day() plays one fixed set
// of documents whose sums the totals, Z report and fiscal memory tests rely on, so a changed
// amount there means working out their expected values again. Snapshots, the printed tape and the
// fiscal memory image are read from the server object instead of through a command.
class ShiftTest : public RegisterTest {
protected:
  // Field 10 is the sales sum over all payments; cash in, cash out and the drawer are fields 16,
  // 17 and 18.
  Fields mony() { return dataOf(reg.call(cmd::GetMony)); }
  // Fields 15 to 17 are the running totals, which a Z report leaves alone.
  Fields extended() { return dataOf(reg.call(cmd::GetEReport, {"55", "0"})); }
  // Same six receipt types as in extended(), but for the single payment p, from 0 to 15.
  Fields byPayment(int p) { return dataOf(reg.call(cmd::GetEReport, {"54", std::to_string(p)})); }
  Fields counters() { return dataOf(reg.call(cmd::GetCounters)); }
  Fields numbers() { return dataOf(reg.call(cmd::GetNumbers)); }

  // A day: cash in 100, sales by cash and card, a storno sale, a return, a
  // purchase, a storno return and purchase, one cancelled receipt, cash out.
  void day() {
    // Comes first because it opens the shift and puts in the cash that the later return, purchase
    // and cash out draw on.
    ASSERT_EQ(reg.error(cmd::ToCashEx, {"100", ""}), 0u);
    // Quantities are in thousandths: 10 x 1.000 + 2.50 x 2.000 = 15.00.
    ASSERT_EQ(reg.receipt(0, {{"10", 1000}, {"2.50", 2000}}, {{0, "20"}}), 0u);  // 15.00, change 5.00
    ASSERT_EQ(reg.receipt(0, {{"30", 1000}}, {{2, "20"}, {1, "10"}}), 0u);
    ASSERT_EQ(reg.receipt(1, {{"4", 1000}}, {{0, "4"}}), 0u);
    ASSERT_EQ(reg.receipt(2, {{"6", 1000}}, {{0, "6"}}), 0u);
    ASSERT_EQ(reg.receipt(3, {{"1", 1000}}, {{0, "1"}}), 0u);
    ASSERT_EQ(reg.receipt(4, {{"20", 1000}}, {{0, "12"}, {2, "8"}}), 0u);
    // Paid back by payment 2, not in cash, so these 3.00 do not show in the drawer.
    ASSERT_EQ(reg.receipt(5, {{"3", 1000}}, {{2, "3"}}), 0u);
    // The cancelled receipt takes a document and a receipt number, but its 99.00 must not reach
    // any total.
    ASSERT_EQ(reg.open(0), 0u);
    ASSERT_EQ(reg.item("99"), 0u);
    ASSERT_EQ(reg.error(cmd::CancelReceipt), 0u);
    ASSERT_EQ(reg.error(cmd::FromCashEx, {"50", ""}), 0u);
  }
};

TEST_F(ShiftTest, TotalsAndCountersAfterADay) {
  day();
  // drawer: 100 + 15 - 4 - 6 + 1 - 12 - 50
  EXPECT_EQ(mony(), (Fields{"15.00", "4.00", "6.00", "1.00", "12.00", "0.00",  // cash by type
                            "10.00", "0.00",                                   // credit
                            "20.00", "0.00",                                   // payment card
                            "45.00", "0.00", "4.00", "0.00", "0.00", "0.00",   // all payments, tare
                            "100.00", "50.00", "44.00"}));
  // Running totals are net of storno: 45 - 4 = 41.00 sales, 6 - 1 = 5.00 returns, 20 - 3 = 17.00
  // purchases.
  EXPECT_EQ(extended(), (Fields{"45.00", "4.00", "6.00", "1.00", "20.00", "3.00",  // by type
                                "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",   // tare
                                "100.00", "50.00", "44.00",
                                "41.00", "5.00", "17.00"}));                     // running
  EXPECT_EQ(byPayment(2), (Fields{"20.00", "0.00", "0.00", "0.00", "8.00", "3.00"}));
  EXPECT_EQ(byPayment(15), (Fields{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
  // shift opening, cash in, 7 receipts, the cancelled one, cash out
  EXPECT_EQ(counters(), (Fields{"11", "8", "1", "0", "0", "0", "0",
                                "2", "1", "1", "1", "1",  // sale, storno sale, return, purchase, storno purchase
                                "1", "1"}));
  EXPECT_EQ(numbers(), (Fields{"11", "8", "0"}));
  auto s = reg.server.snapshot();
  // The snapshot holds cash in hundredths, so 44.00 is 4400.
  EXPECT_EQ(s.cash, 4400);
  EXPECT_EQ(s.lastDocument, 11u);
}

TEST_F(ShiftTest, ReportCodesOutsideTheTableAreRefused) {
  // Just past the edges: 54 takes payments up to 15, as the test above shows, and 55 is asked with
  // 0 elsewhere.
  for (auto args : {Fields{"54", "16"}, Fields{"54", "-1"}, Fields{"55", "1"}, Fields{"53", "0"}, Fields{"0", "0"}})
    EXPECT_EQ(reg.error(cmd::GetEReport, args), unsigned(KKT_R_PARAM)) << args[0] << "," << args[1];
}

TEST_F(ShiftTest, CashInAndOut) {
  EXPECT_EQ(reg.error(cmd::FromCashEx, {"0.01", ""}), unsigned(KKT_R_NO_CASH));
  EXPECT_FALSE(reg.server.snapshot().shiftOpen);  // a refusal opens no shift
  for (const char* bad : {"0", "", "-5", "1.001", "abc"})
    EXPECT_EQ(reg.error(cmd::ToCashEx, {bad, ""}), unsigned(KKT_R_PARAM)) << bad;

  // The text is sent in cp866 but looked up on the tape as a plain literal, so the conversion is
  // checked too.
  auto a = reg.call(cmd::ToCashEx, {"100", cp866("Размен")});
  EXPECT_EQ(dataOf(a), (Fields{"0.00", "100.00"}));
  EXPECT_TRUE(reg.server.snapshot().shiftOpen);  // cash in opened the shift
  // A comma also works as the decimal separator. The answer gives the drawer before and after:
  // 100.00 - 30.50 = 69.50.
  a = reg.call(cmd::FromCashEx, {"30,5", ""});
  EXPECT_EQ(dataOf(a), (Fields{"100.00", "69.50"}));
  // One hundredth more than the drawer holds is refused; the exact amount below is paid out and
  // leaves zero.
  EXPECT_EQ(reg.error(cmd::FromCashEx, {"69.51", ""}), unsigned(KKT_R_NO_CASH));
  a = reg.call(cmd::FromCashEx, {"69.50", ""});
  EXPECT_EQ(dataOf(a), (Fields{"69.50", "0.00"}));
  auto m = mony();
  EXPECT_EQ(m[16], "100.00");
  EXPECT_EQ(m[17], "100.00");
  EXPECT_EQ(m[18], "0.00");
  auto c = counters();
  EXPECT_EQ(c[12], "1");
  // Only the two payouts made are counted, not the two refused for lack of cash.
  EXPECT_EQ(c[13], "2");
  auto tape = reg.server.printed();
  EXPECT_NE(std::find(tape.begin(), tape.end(), "Размен"), tape.end());
}

TEST_F(ShiftTest, ShiftOpenAndClose) {
  EXPECT_EQ(reg.error(cmd::ShiftClose), unsigned(KKT_R_SHIFT_CLOSED));
  EXPECT_EQ(reg.error(cmd::ShiftOpen, {cp866("Смена Петрова")}), 0u);
  EXPECT_EQ(reg.error(cmd::ShiftOpen, {""}), unsigned(KKT_R_SHIFT_OPEN));
  auto s = reg.server.snapshot();
  EXPECT_TRUE(s.shiftOpen);
  EXPECT_EQ(s.shiftNumber, 1u);
  EXPECT_EQ(reg.error(cmd::ShiftCloseEx), 0u);
  EXPECT_EQ(reg.error(cmd::ShiftCloseEx), unsigned(KKT_R_SHIFT_CLOSED));
  EXPECT_FALSE(reg.server.snapshot().shiftOpen);
  EXPECT_EQ(reg.error(cmd::XReport), 0u);  // X with the shift closed
  EXPECT_EQ(reg.error(cmd::ShiftOpen, {""}), 0u);
  EXPECT_EQ(reg.server.snapshot().shiftNumber, 2u);
  auto tape = reg.server.printed();
  EXPECT_NE(std::find(tape.begin(), tape.end(), "Смена Петрова"), tape.end());
}

TEST_F(ShiftTest, ShiftOpenOverADayTakesNoDocumentUntilItsZReport) {
  reg.server.setDate(2026, 3, 1);
  ASSERT_EQ(reg.receipt(0, {{"10", 1000}}, {{0, "10"}}), 0u);
  // Two dates on, more than 24 hours have passed since the receipt above opened the shift,
  // whatever the time of day.
  reg.server.setDate(2026, 3, 3);
  const unsigned over = KKT_R_SHIFT_OVER;
  EXPECT_EQ(reg.open(0), over);
  EXPECT_EQ(reg.error(cmd::ToCashEx, {"5", ""}), over);
  EXPECT_EQ(reg.error(cmd::FromCashEx, {"5", ""}), over);
  // Reports must still work on an overdue shift, since the Z report is the way out of it.
  EXPECT_EQ(reg.error(cmd::XReport), 0u);
  EXPECT_EQ(reg.error(cmd::ShiftClose), 0u);
  EXPECT_EQ(reg.open(0), 0u);  // a new shift of today
  EXPECT_EQ(reg.server.snapshot().shiftNumber, 2u);
}

TEST_F(ShiftTest, ZReportClearsTheShiftAndKeepsRunningTotalsAndCash) {
  day();
  auto before = extended();
  auto runningBefore = Fields(before.begin() + 15, before.end());
  ASSERT_EQ(reg.error(cmd::XReport), 0u);
  EXPECT_EQ(mony()[10], "45.00");  // X changes nothing
  ASSERT_EQ(reg.error(cmd::ShiftClose), 0u);

  auto m = mony();
  // The last field is left out because it is the drawer, the one value here that outlives the
  // shift.
  EXPECT_TRUE(std::all_of(m.begin(), m.end() - 1, [](const std::string& v) { return v == "0.00"; }));
  EXPECT_EQ(m.back(), "44.00");  // the cash stays in the drawer
  auto e = extended();
  EXPECT_EQ(Fields(e.begin() + 15, e.end()), runningBefore);
  auto c = counters();
  EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](const std::string& v) { return v == "0"; }));
  // shift numbers and document numbers go on: the X and the Z were documents 12, 13
  EXPECT_EQ(numbers(), (Fields{"13", "8", "0"}));

  ASSERT_EQ(reg.receipt(0, {{"1", 1000}}, {{0, "1"}}), 0u);
  auto s = reg.server.snapshot();
  EXPECT_EQ(s.shiftNumber, 2u);
  EXPECT_EQ(numbers(), (Fields{"15", "9", "0"}));  // the new shift's opening, then the receipt
  e = extended();
  // Running sales go on across the Z report: 41.00 + 1.00.
  EXPECT_EQ(e[15], "42.00");

  auto tape = reg.server.printed();
  auto z = std::find_if(tape.begin(), tape.end(), [](const std::string& l) { return l.rfind("Z-ОТЧЕТ", 0) == 0; });
  ASSERT_NE(z, tape.end());
  // The search starts at the Z heading, so the closing line has to be printed after it.
  EXPECT_NE(std::find(z, tape.end(), "СМЕНА ЗАКРЫТА"), tape.end());
}

TEST_F(ShiftTest, ZRecordHoldsTheShiftsTotals) {
  // The record is compared byte for byte, so the date has to be fixed.
  reg.server.setDate(2024, 3, 15);
  day();
  ASSERT_EQ(reg.error(cmd::ShiftClose), 0u);
  auto fm = reg.server.fiscalMemory();
  // Slots of 528 bytes are indexed by shift number: slot 0 stays blank and shift 1 goes to slot 1.
  ASSERT_EQ(fm.size(), 1584u + 2 * 528u);  // Z record 1 at 1584 + 528
  const uint8_t* z = fm.data() + 1584 + 528;
  // sales 45 - 4 - 6 + 1 = 36.00, purchases 20 - 3 = 17.00
  const uint8_t expected[32] = {'Z', 0x01, 0x00, 0x6F, 0x38,
                                0x10, 0x0E, 0, 0, 0, 0, 0, 0,  // 3600
                                0xA4, 0x06, 0, 0, 0, 0, 0, 0,  // 1700
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0x70};
  // The last byte is the sum of bytes 1 to 30 modulo 256, without the leading 'Z': here 0x170,
  // kept as 0x70.
  EXPECT_TRUE(std::equal(expected, expected + 32, z));
  EXPECT_TRUE(std::all_of(z + 32, z + 528, [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(std::all_of(fm.begin() + 1584, fm.begin() + 1584 + 528, [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(ShiftTest, NegativeTotalIsWrittenAsSigned) {
  reg.server.setDate(2024, 3, 15);
  // Gives the drawer money for the cash return that follows.
  ASSERT_EQ(reg.error(cmd::ToCashEx, {"10", ""}), 0u);
  ASSERT_EQ(reg.receipt(2, {{"0.50", 1000}}, {{0, "0.50"}}), 0u);  // a return only
  ASSERT_EQ(reg.error(cmd::ShiftClose), 0u);
  auto fm = reg.server.fiscalMemory();
  const uint8_t* z = fm.data() + 1584 + 528;
  // Little-endian two's complement: 256 - 50 = 206 = 0xCE, with the sign carried through the upper
  // seven bytes.
  const uint8_t sales[8] = {0xCE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // -50
  // Sales start at byte 5, after the 'Z', the two-byte shift number and two more bytes.
  EXPECT_TRUE(std::equal(sales, sales + 8, z + 5));
}

}  // namespace
