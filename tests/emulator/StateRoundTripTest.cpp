// The register's state file keeps the shift, totals, counters, numbers and
// the fiscal memory between runs.
#include "RegisterClient.h"

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;

class StateRoundTrip : public StateDirTest {
protected:
  kktemu::Options opts() const {
    kktemu::Options o = Register::noPrintTime();
    o.stateFile = file;
    return o;
  }
  void write(const std::string& text) const { std::ofstream(file) << text; }

  // What a run can see of the register.
  struct Seen {
    Fields mony, extended, counters, numbers;
    std::vector<uint8_t> fm;
    kktemu::Snapshot snapshot;
  };
  static Seen see(Register& r) {
    return {dataOf(r.call(cmd::GetMony)), dataOf(r.call(cmd::GetEReport, {"55", "0"})),
            dataOf(r.call(cmd::GetCounters)), dataOf(r.call(cmd::GetNumbers)),
            r.server.fiscalMemory(), r.server.snapshot()};
  }
};

TEST_F(StateRoundTrip, ShiftTotalsCountersAndFiscalMemorySurvive) {
  Seen before;
  {
    Register r(opts());
    r.server.setDate(2024, 3, 15);
    ASSERT_EQ(r.error(cmd::FiscalizationNew, {"0", "4321", "12", "34", "", "2", "1"}), 0u);
    ASSERT_EQ(r.error(cmd::ToCashEx, {"100", ""}), 0u);
    ASSERT_EQ(r.receipt(0, {{"12.34", 2000}}, {{2, "4.68"}, {0, "50"}}), 0u);
    ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
    ASSERT_EQ(r.receipt(4, {{"7", 1000}}, {{0, "7"}}), 0u);
    ASSERT_EQ(r.open(), 0u);
    before = see(r);
    ASSERT_EQ(r.item("1"), 0u);  // left open at exit
  }
  EXPECT_EQ(contents().find("KWTB"), std::string::npos);

  Register r(opts());
  Seen after = see(r);
  EXPECT_EQ(after.mony, before.mony);
  EXPECT_EQ(after.extended, before.extended);
  EXPECT_EQ(after.counters, before.counters);
  EXPECT_EQ(after.numbers, before.numbers);
  EXPECT_EQ(after.fm, before.fm);
  EXPECT_TRUE(after.snapshot.shiftOpen);
  EXPECT_EQ(after.snapshot.shiftNumber, 2u);
  EXPECT_EQ(after.snapshot.cash, before.snapshot.cash);
  EXPECT_EQ(after.snapshot.lastDocument, before.snapshot.lastDocument);
  EXPECT_EQ(after.snapshot.registrations, 1);
  EXPECT_FALSE(after.snapshot.documentOpen);  // the open receipt is dropped
  // the shift keeps its opening time: years later it takes no document
  EXPECT_EQ(r.open(), unsigned(KKT_R_SHIFT_OVER));
  r.server.setDate(2024, 3, 15);
  EXPECT_EQ(r.open(), 0u);
  // the inspector password is the registered one
  EXPECT_EQ(r.error(cmd::CancelReceipt), 0u);
  EXPECT_EQ(r.error(cmd::GetNumReport, {"0", "0", "1", "1"}), unsigned(KKT_R_INSP_PASSWORD));
  EXPECT_EQ(dataOf(r.call(cmd::GetNumReport, {"0", "4321", "1", "1"})), (Fields{"24.68", "0.00"}));
}

TEST_F(StateRoundTrip, DamagedZRecordIsLeftOutOfReports) {
  {
    Register r(opts());
    ASSERT_EQ(r.error(cmd::FiscalizationNew, {"0", "1", "1", "1", "", "0", "0"}), 0u);
    for (const char* sum : {"10", "20"}) {
      ASSERT_EQ(r.receipt(0, {{sum, 1000}}, {{0, sum}}), 0u);
      ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
    }
  }
  std::string text = contents();
  auto fm = text.find("\nfm=");
  ASSERT_NE(fm, std::string::npos);
  std::size_t salesOfZ1 = fm + 4 + 2 * (1584 + 528 + 5);
  ASSERT_EQ(text.substr(salesOfZ1, 4), "E803");  // 1000 hundredths
  text.replace(salesOfZ1, 2, "E9");               // checksum no longer matches
  write(text);
  Register r(opts());
  EXPECT_EQ(dataOf(r.call(cmd::GetNumReport, {"0", "1", "1", "2"})), (Fields{"20.00", "0.00"}));
}

TEST_F(StateRoundTrip, BrokenValuesStopTheStart) {
  const char* const broken[] = {
      "fm=ABC\n",                   // odd count of digits
      "fm=ZZ\n",                    // not hex
      "fm=FFFF\n",                  // not an image of the layout
      "totals=1 2 3\n",             // too few
      "counters=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n",  // too many
      "counters=1 2 3 4 5 6 7 8 9 10 11 12 13 -1\n",
      "cash=-1\n",
      "shiftno=2001\n",             // beyond the fiscal memory
      "running=1 x 3\n",
  };
  for (const char* text : broken) {
    write(text);
    EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error) << text;
  }
}

TEST_F(StateRoundTrip, NoPlaceForAnotherShift) {
  write("shiftno=2000\ncash=500\n");
  Register r(opts());
  EXPECT_EQ(r.error(cmd::ShiftOpen, {""}), unsigned(KKT_R_FM_FULL));
  EXPECT_EQ(r.open(), unsigned(KKT_R_FM_FULL));
  EXPECT_EQ(r.error(cmd::ToCashEx, {"1", ""}), unsigned(KKT_R_FM_FULL));
  EXPECT_EQ(r.error(cmd::FromCashEx, {"1", ""}), unsigned(KKT_R_FM_FULL));
  auto s = r.server.snapshot();
  EXPECT_FALSE(s.shiftOpen);
  EXPECT_EQ(s.cash, 500);
  EXPECT_EQ(r.error(cmd::XReport), 0u);  // what needs no shift still works
}

TEST_F(StateRoundTrip, LastShiftStillCloses) {
  write("shiftno=1999\n");
  Register r(opts());
  ASSERT_EQ(r.error(cmd::ShiftOpen, {""}), 0u);
  ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
  auto fm = r.server.fiscalMemory();
  ASSERT_EQ(fm.size(), 1584u + 2001u * 528u);
  EXPECT_EQ(fm[1584 + 2000 * 528], 'Z');
  EXPECT_EQ(fm[1584 + 2000 * 528 + 1] | fm[1584 + 2000 * 528 + 2] << 8, 2000);
}

}  // namespace
