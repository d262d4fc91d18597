// Reports and free documents print for (lines x line time), through the real
// driver: the result 64609, the poll, the interrupt, the last answer.
#include <functional>
#include <thread>

#include "RegisterModel.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "kktemu.h"
#include "kktwire.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Calls the driver's functions against an emulator on a loopback TCP port and checks what a caller
// sees while paper is still running. setLineMs fixes the time of one line and SetCommTimeoutMs how
// long the driver waits; when the lines take longer, the call returns KKT_STILL_RUNNING. The print
// then ends through pollUntilDone or interrupt, and GetLastAnswer gives its outcome. Until that
// happens other commands are answered busy, so a test has to finish one long print before the next
// call. The closing test asks the model alone for its computed print times.
class LongPrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    port = emu.listenTcp();
    emu.start();
    ASSERT_EQ(OpenTCPDLL("Иванов", "KWTB", "127.0.0.1", port, 0), 0);
  }
  void TearDown() override {
    CloseDLL();
    emu.stop();
  }
  static std::string field(int32_t i) {
    char buf[100];
    return GetFldStr(i, buf, sizeof buf);
  }
  // Polls with 10h 30h until a reply has bit 08h; returns the busy replies.
  static int pollUntilDone() {
    int busy = 0;
    // 500 ticks of 20 ms give the printer at least 10 s. Reading comes before asking in each tick,
    // so the answer to the previous request is collected first.
    for (int tick = 0; tick < 500; ++tick) {
      char b = 0;
      if (ReadComm(&b, 1) == 1) {
        if (b & 0x08) return busy;
        ++busy;
      }
      EXPECT_EQ(WriteComm("\x10\x30", 2), 2);
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "never done";
    return busy;
  }
  // Interrupts: 1Bh, then 10h 36h, which is answered 38h.
  static void interrupt() {
    ASSERT_EQ(WriteComm("\x1B", 1), 1);
    ASSERT_EQ(WriteComm("\x10\x36", 2), 2);
    char status = 0;
    // Waits about 2 s at 10 ms a try. With no answer status stays 0 and the comparison fails
    // instead of hanging.
    for (int i = 0; i < 200 && ReadComm(&status, 1) == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(status, '\x38');
  }
  static void oneShift() {
    ASSERT_EQ(ToCashEx("10", ""), 0);
    ASSERT_EQ(StartReceiptPlus(0, 1, "", "", "", ""), 0);
    ASSERT_EQ(ItemReceiptEx("x", "", "", "", "", "5", 1000, 1), 0);
    ASSERT_EQ(TotalReceiptPlus(""), 0);
    ASSERT_EQ(TenderReceiptEx(0, "5", "", nullptr), 0);
    ASSERT_EQ(CloseReceipt(), 0);
  }

  kktemu::Server emu;  // line time 100 ms by default
  uint16_t port = 0;
};

TEST_F(LongPrintTest, ReportPolledToItsEnd) {
  oneShift();
  emu.setLineMs(40);
  ASSERT_EQ(SetCommTimeoutMs(100, 500), 0);
  auto printedBefore = emu.printed().size();
  ASSERT_EQ(XReport(), KKT_STILL_RUNNING);
  EXPECT_TRUE(emu.snapshot().longRunning);
  // More than three new lines means at least 4 x 40 = 160 ms of printing, already beyond the 100
  // ms the driver waits.
  EXPECT_GT(emu.printed().size(), printedBefore + 3);  // the paper is already running
  EXPECT_EQ(GetLastAnswer(), KKT_R_BUSY);
  EXPECT_GE(pollUntilDone(), 1);
  EXPECT_FALSE(emu.snapshot().longRunning);
  EXPECT_EQ(GetLastAnswer(), 0);
  EXPECT_EQ(GetLastDllError(), 0);
  EXPECT_EQ(GetFldsCount(), 5);
}

TEST_F(LongPrintTest, InterruptedZReportStaysDone) {
  oneShift();
  emu.setLineMs(1000);
  ASSERT_EQ(SetCommTimeoutMs(100, 500), 0);
  ASSERT_EQ(ShiftClose(), KKT_STILL_RUNNING);
  interrupt();
  EXPECT_EQ(GetLastAnswer(), KKT_R_INTERRUPTED);
  EXPECT_EQ(GetLastDllError(), KKT_R_INTERRUPTED);
  auto s = emu.snapshot();
  EXPECT_FALSE(s.longRunning);
  EXPECT_FALSE(s.shiftOpen);  // the Z report was printed, its record written
  auto fm = emu.fiscalMemory();
  // 1584 + 2 x 528 = 2640 bytes, so index 2112 below is in range; ASSERT ends the test before a
  // read past the end.
  ASSERT_GE(fm.size(), 1584u + 2 * 528u);
  EXPECT_EQ(fm[1584 + 528], 'Z');
  EXPECT_EQ(ShiftClose(), KKT_R_SHIFT_CLOSED);  // answers at once: nothing printed
}

TEST_F(LongPrintTest, FreeDocumentWaitsForItsLines) {
  emu.setLineMs(100);
  ASSERT_EQ(SetCommTimeoutMs(1000, 500), 0);
  const char one[] = "одна строка";  // 100 ms: within the time-out
  EXPECT_EQ(FreeDoc(one, int32_t(sizeof one - 1)), 0);
  std::string many;
  for (int i = 0; i < 40; ++i) many += "строка " + std::to_string(i) + "\r\n";  // 4 s
  EXPECT_EQ(FreeDoc(many.data(), int32_t(many.size())), KKT_STILL_RUNNING);
  EXPECT_EQ(emu.printed().size(), 41u);  // all of it is on the paper already
  EXPECT_EQ(StartSeans(), KKT_R_BUSY);
  interrupt();
  EXPECT_EQ(GetLastAnswer(), KKT_R_INTERRUPTED);
  EXPECT_EQ(StartSeans(), 0);
  // One session, not two: the start refused as busy was not counted.
  EXPECT_EQ(emu.snapshot().sessions, 1u);
}

TEST_F(LongPrintTest, WhatPrintsLongAndWhatDoesNot) {
  struct Case {
    const char* name;
    std::function<int()> call;
    bool waits;
  };
  const char doc[] = "строка\r\n";
  // The order matters, as all calls share one register: the receipt steps follow one another and
  // ShiftCloseEx ends the shift they ran in. The FreeDoc row holds doc by reference, so doc must
  // outlive the loop.
  const Case cases[] = {
      {"ShiftOpen", [] { return ShiftOpen("текст"); }, false},
      {"ToCashEx", [] { return ToCashEx("50", "текст"); }, false},
      {"FromCashEx", [] { return FromCashEx("10", ""); }, false},
      {"XReport", [] { return XReport(); }, true},
      {"StartReceiptPlus", [] { return StartReceiptPlus(0, 1, "", "", "", "a|b|c"); }, false},
      {"ItemReceiptEx", [] { return ItemReceiptEx("x", "", "", "", "a|b", "1", 1000, 1); }, false},
      {"TotalReceiptPlus", [] { return TotalReceiptPlus(""); }, false},
      {"TenderReceiptEx", [] { return TenderReceiptEx(0, "1", "", nullptr); }, false},
      {"CloseReceipt", [] { return CloseReceipt(); }, false},
      {"GetMony", [] { return GetMony(); }, false},
      {"ShiftCloseEx", [] { return ShiftCloseEx(); }, true},
      {"FreeDoc", [&doc] { return FreeDoc(doc, int32_t(sizeof doc - 1)); }, true},
      {"FiscalizationNew", [] { return FiscalizationNew("0", "1", "1", "1", "", 0, 0); }, true},
      {"GetDateReport", [] { return GetDateReport(0, "1", "010100", "311299"); }, true},
      {"GetNumReport", [] { return GetNumReport(1, "1", 0, 100); }, true},
      {"cut", [] { return GRunCommand(29, "", 1); }, false},
  };
  // One line takes 2000 ms against a wait of 300 ms, so a single line is enough to show that a
  // call waits for its paper.
  emu.setLineMs(2000);
  ASSERT_EQ(SetCommTimeoutMs(300, 500), 0);
  for (const auto& c : cases) {
    int rc = c.call();
    EXPECT_EQ(rc, c.waits ? KKT_STILL_RUNNING : 0) << c.name;
    if (rc != KKT_STILL_RUNNING) continue;
    // Without the interrupt the next row would be answered busy instead of showing its own
    // behaviour.
    interrupt();
    EXPECT_EQ(GetLastAnswer(), KKT_R_INTERRUPTED) << c.name;
  }
  // The registration stands although its print was interrupted.
  EXPECT_EQ(emu.snapshot().registrations, 1);
}

TEST_F(LongPrintTest, LineTimeChangesAtRunTime) {
  ASSERT_EQ(SetCommTimeoutMs(300, 500), 0);
  emu.setLineMs(0);
  EXPECT_EQ(XReport(), 0);
  emu.setLineMs(2000);
  EXPECT_EQ(XReport(), KKT_STILL_RUNNING);
  interrupt();
}

TEST_F(LongPrintTest, AnswerComesWhenPrintingEndsWithinTheTimeOut) {
  emu.setLineMs(5);
  ASSERT_EQ(SetCommTimeoutMs(5000, 500), 0);
  EXPECT_EQ(XReport(), 0);
  EXPECT_EQ(field(3), "0");
  EXPECT_FALSE(emu.snapshot().longRunning);
}

TEST_F(LongPrintTest, CutTakesTheSlipsEmptyData) {
  EXPECT_EQ(GRunCommand(29, "", 1), 0);  // one zero byte
  EXPECT_EQ(GRunCommand(29, nullptr, 0), 0);
  // Both forms of empty data are accepted, and each cut adds one entry to the printed lines.
  EXPECT_EQ(emu.printed().size(), 2u);
}

}  // namespace

// With the default line time an X or Z report outlasts the normal answer
// time-out (5 s) and needs the long pair; a short fiscal memory report ends
// within the report pair's second.
TEST(ReportPrintTime, DefaultsNeedTheLongPairForXAndZOnly) {
  kktemu::RegisterModel model("KWTB");
  // Holds the model by reference, so the shift opened by one command is seen by the next. A
  // refused check is recorded as a failure but does not stop the command from running.
  auto run = [&model](uint8_t code, std::vector<std::string> args = {}) {
    kktwire::Command c{"KWTB", '!', code, std::move(args)};
    EXPECT_EQ(model.check(c), 0u);
    return model.run(c);
  };
  ASSERT_EQ(run(0x60, {"0", "1", "12", "34", "", "0", "0"}).error, 0u);  // registration
  ASSERT_EQ(run(0x20, {"10", ""}).error, 0u);                            // cash in opens the shift
  const kktemu::Reply x = run(0x22);
  const kktemu::Reply z = run(0x23);
  EXPECT_GT(x.printMs, 5000);
  EXPECT_GT(z.printMs, 5000);
  const kktemu::Reply shortReport = run(0x62, {"0", "1", "1", "1"});
  EXPECT_EQ(shortReport.error, 0u);
  EXPECT_GT(shortReport.printMs, 0);
  EXPECT_LT(shortReport.printMs, 1000);
}
