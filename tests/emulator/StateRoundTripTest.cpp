// The register's state file keeps the shift, totals, counters, numbers and
// the fiscal memory between runs.
#include <algorithm>

#include "FiscalMemory.h"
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
  static std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) out += kktwire::hex2(b);
    return out;
  }
  // A fiscal memory with Z records of shifts 1 and 2 (sales 10.00 and
  // 20.00), registered with the inspector password "1".
  static std::vector<uint8_t> twoShifts() {
    Register r;
    EXPECT_EQ(r.error(cmd::FiscalizationNew, {"0", "1", "1", "1", "", "0", "0"}), 0u);
    for (const char* sum : {"10", "20"}) {
      EXPECT_EQ(r.receipt(0, {{sum, 1000}}, {{0, sum}}), 0u);
      EXPECT_EQ(r.error(cmd::ShiftClose), 0u);
    }
    return r.server.fiscalMemory();
  }

  // The fiscal memory of a register whose shifts 1..closed are closed.
  static std::string closedShifts(uint32_t closed) {
    kktemu::FiscalMemory fm;
    for (uint32_t n = 1; n <= closed; ++n) fm.writeZ({uint16_t(n), {2024, 1, 1}, 0, 0});
    return "fm=" + hex(fm.image()) + "\n";
  }
  // The text with each key's line set to its value (appended when absent).
  static std::string edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [key, value] : edits) {
      const std::size_t at = text.find("\n" + key + "=");
      const std::string line = key + "=" + value;
      if (at == std::string::npos) {
        text += line + "\n";
      } else {
        const std::size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, line);
      }
    }
    return text;
  }
  // The number of the line that sets key.
  static int lineOf(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    return at == std::string::npos ? 0 : int(std::count(text.begin(), text.begin() + long(at) + 1, '\n')) + 1;
  }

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
    // a free-form document on a slip: the slip number survives too
    ASSERT_EQ(r.error(cmd::OpenFiscalDoc, {"0", "0", "0", "1", "1", "1", "44", "3", "24", "100"}), 0u);
    Fields positions;
    for (int i = 1; i <= 7; ++i) positions.insert(positions.end(), {std::to_string(i), "1", "0"});
    ASSERT_EQ(r.error(cmd::AddPosField, positions), 0u);
    ASSERT_EQ(r.error(cmd::PrintFiscalSlip), 0u);
    ASSERT_EQ(r.open(), 0u);
    before = see(r);
    EXPECT_EQ(before.numbers.at(2), "1");
    ASSERT_EQ(r.item("1"), 0u);  // left open at exit
  }
  EXPECT_EQ(contents().find("KWTB"), std::string::npos);

  Register r(opts());
  Seen after = see(r);
  EXPECT_EQ(after.mony, before.mony);
  EXPECT_EQ(after.extended, before.extended);
  Fields counters = before.counters;
  counters[2] = std::to_string(std::stoi(counters[2]) + 1);
  EXPECT_EQ(after.counters, counters);  // the receipt open at exit counts as cancelled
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
      "fm=ABC\n",                                        // odd count of digits
      "fm=ZZ\n",                                         // not hex
      "fm=FFFF\n",                                       // not an image of the layout
      "totals=1 2 3\n",                                  // too few
      "counters=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n",  // too many
      "counters=1 2 3 4 5 6 7 8 9 10 11 12 13 -1\n",
      "cash=-1\n",
      "shiftno=2001\n",  // beyond the fiscal memory
      "running=1 x 3\n",
      "shiftopened=-1\n",  // before 1970
      "cashin=-1\n",
      "cashout=-1\n",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row in two lines
      "totals=-1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
      "0 0 0 0 "
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
      "0 0 0 0\n",
  };
  for (const char* text : broken) {
    write(text);
    EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error) << text;
  }
}

TEST_F(StateRoundTrip, ContradictionsStopTheStartNamingTheirLine) {
  {
    // registered, the EKLZ active, a receipt and a Z report in the journal
    Register r(opts());
    r.server.setDate(2024, 3, 15);
    ASSERT_EQ(r.error(cmd::FiscalizationNew, {"0", "1", "1", "1", "", "0", "0"}), 0u);
    ASSERT_EQ(r.error(cmd::EKLActivization), 0u);
    ASSERT_EQ(r.receipt(0, {{"10", 1000}}, {{0, "10"}}), 0u);
    ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
  }
  const std::string good = contents();
  ASSERT_NO_THROW(kktemu::Server{opts()});
  struct Case {
    std::vector<std::pair<std::string, std::string>> edits;
    const char* named;  // the key whose line the message names
    const char* reason;
  } cases[] = {
      {{{"lastdoc", "1"}}, "lastdoc", "the journal holds document"},
      {{{"journal", ""}, {"lastdoc", "1"}}, "lastdoc", "the EKLZ holds document"},
      {{{"lastreceipt", "0"}}, "lastreceipt", "the EKLZ holds 1"},
      {{{"cash", "4294967296"}}, "cash", "more than one cash-out can take"},
      {{{"serial", "1234567890123"}}, "serial", "longer than 12 characters"},
      {{{"shiftno", "3"}}, "shiftno", "shift 3 is closed, the fiscal memory holds Z records up to 1"},
      {{{"journal", "3 1 2024 3 15 10 0 1%0AA%0A2 1 2024 3 15 10 1 1%0AB%0A"}}, "journal",
       "the journal's document numbers do not rise"},
      {{{"journal", "2 1 2024 3 15 10 0 1%0AA%0A2 1 2024 3 15 10 1 1%0AB%0A"}}, "journal",
       "the journal's document numbers do not rise"},
      {{{"journalbad", "1025"}}, "journalbad", "1025 bad blocks, the journal has 1024 pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string text = edited(good, c.edits);
    write(text);
    const int line = lineOf(text, c.named);
    ASSERT_GT(line, 0);
    try {
      kktemu::Server server{opts()};
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("state file " + file + " line " + std::to_string(line) + ": ", 0), 0u)
          << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(), text);  // left as it is
  }
  // at the limits the state is taken
  for (const auto& edits : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"cash", "4294967295"}}, {{"serial", "123456789012"}}, {{"journalbad", "1024"}}}) {
    write(edited(good, edits));
    EXPECT_NO_THROW(kktemu::Server{opts()}) << edits[0].first;
  }
}

TEST_F(StateRoundTrip, NoPlaceForAnotherShift) {
  write("shiftno=2000\ncash=500\n" + closedShifts(2000));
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
  write("shiftno=1999\n" + closedShifts(1999));
  Register r(opts());
  ASSERT_EQ(r.error(cmd::ShiftOpen, {""}), 0u);
  ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
  auto fm = r.server.fiscalMemory();
  ASSERT_EQ(fm.size(), 1584u + 2001u * 528u);
  EXPECT_EQ(fm[1584 + 2000 * 528], 'Z');
  EXPECT_EQ(fm[1584 + 2000 * 528 + 1] | fm[1584 + 2000 * 528 + 2] << 8, 2000);
}

TEST_F(StateRoundTrip, ReceiptOpenAtExitIsCancelledAndOnlyThat) {
  {
    Register r(opts());
    ASSERT_EQ(r.receipt(0, {{"5", 1000}}, {{0, "5"}}), 0u);
    ASSERT_EQ(r.open(), 0u);
    ASSERT_EQ(r.item("1"), 0u);  // left open at exit
  }
  {
    Register r(opts());
    // receipts 2: one sale, one cancelled
    auto c = dataOf(r.call(cmd::GetCounters));
    EXPECT_EQ(Fields(c.begin() + 1, c.begin() + 3), (Fields{"2", "1"}));
    EXPECT_EQ(c[7], "1");
    ASSERT_EQ(r.open(), 0u);
    ASSERT_EQ(r.item("2"), 0u);
    ASSERT_EQ(r.total(), 0u);
    ASSERT_EQ(r.tender(0, "2"), 0u);
    ASSERT_EQ(r.close(), 0u);  // open for a while, then closed
  }
  Register r(opts());
  auto c = dataOf(r.call(cmd::GetCounters));
  EXPECT_EQ(Fields(c.begin() + 1, c.begin() + 3), (Fields{"3", "1"}));
  EXPECT_EQ(c[7], "2");
  EXPECT_EQ(dataOf(r.call(cmd::GetMony))[0], "7.00");
}

TEST_F(StateRoundTrip, ShiftNumberMayNotLetAZReportOverwriteTheFiscalMemory) {
  const std::string fm = "fm=" + hex(twoShifts()) + "\n";
  const char* const refused[] = {
      "shiftno=1\n",          // Z record 2 lies beyond the last shift closed
      "",                     // shiftno left out: 0
      "shift=1\nshiftno=2\n", // shift 2 is open, but its Z record is written
      "shift=1\nshiftno=1\n",
  };
  for (const char* text : refused) {
    write(text + fm);
    EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error) << text;
  }
  write("shift=1\nshiftno=0\n");  // an open shift before the first
  EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error);

  write("shiftno=2\n" + fm);
  {
    Register r(opts());
    EXPECT_EQ(dataOf(r.call(cmd::GetNumReport, {"0", "1", "1", "3"})), (Fields{"30.00", "0.00"}));
  }
  write("shift=1\nshiftno=3\n" + fm);
  Register r(opts());
  ASSERT_EQ(r.error(cmd::ShiftClose), 0u);  // of shift 3, next to the two kept
  auto image = r.server.fiscalMemory();
  ASSERT_EQ(image.size(), 1584u + 4 * 528u);
  EXPECT_EQ(image[1584 + 3 * 528 + 1], 3);
  EXPECT_EQ(dataOf(r.call(cmd::GetNumReport, {"0", "1", "1", "3"})), (Fields{"30.00", "0.00"}));
}

TEST_F(StateRoundTrip, UnreadableFileStopsTheStart) {
  std::filesystem::create_directory(file);  // opens, but cannot be read
  EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(StateRoundTrip, ReportSumBeyond64BitsIsRefused) {
  auto image = twoShifts();
  for (std::size_t n : {1, 2}) {  // sales 2^62 in each, checksums kept good
    uint8_t* z = image.data() + 1584 + 528 * n;
    std::fill(z + 5, z + 13, 0);
    z[12] = 0x40;
    unsigned sum = 0;
    for (int i = 1; i <= 30; ++i) sum += z[i];
    z[31] = uint8_t(sum);
  }
  write("shiftno=2\nfm=" + hex(image) + "\n");
  Register r(opts());
  EXPECT_EQ(dataOf(r.call(cmd::GetNumReport, {"0", "1", "2", "2"})), (Fields{"46116860184273879.04", "0.00"}));
  const auto printed = r.server.printed().size();
  EXPECT_EQ(r.error(cmd::GetNumReport, {"1", "1", "1", "2"}), unsigned(KKT_R_OVERFLOW));
  EXPECT_EQ(r.error(cmd::GetDateReport, {"0", "1", "010100", "311299"}), unsigned(KKT_R_OVERFLOW));
  EXPECT_EQ(r.server.printed().size(), printed);  // a refused report prints nothing
}

}  // namespace
