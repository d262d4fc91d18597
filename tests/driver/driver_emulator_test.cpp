// The driver through its C API against the register emulator.
#include "DriverTexts.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "kktemu.h"
#include "kktwire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using namespace drvtext;

namespace {

// A body is four password characters, one sequence character and two hex digits of the command
// code, so the code sits at 5 and 6. Shorter bodies are skipped, as they hold no code.
int countOf(const std::vector<std::string>& bodies, const std::string& code) {
  int n = 0;
  for (const auto& b : bodies)
    if (b.size() >= 7 && b.substr(5, 2) == code) ++n;
  return n;
}

class EmulatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    port = emu.listenTcp();
    emu.start();
    ASSERT_EQ(SetCommTimeoutMs(1000, 500), 0);
  }
  void TearDown() override {
    CloseDLL();
    emu.stop();
  }
  int open(const char* psw = "KWTB") { return OpenTCPDLL("Иванов", psw, "127.0.0.1", port, 0); }

  // The wait of the long operation: poll 10h 30h until a byte with bit 08h.
  int pollUntilDone(int& busyReplies) {
    // At most 300 ticks of 20 ms, about 6 s, then -1. A reply without bit 08h counts as busy; the
    // caller uses that count to prove it polled while the operation was still running.
    for (int tick = 0; tick < 300; ++tick) {
      int32_t in = 0;
      GetCommStatus(&in, nullptr);
      if (in > 0) {
        char buf[64];
        int32_t n = ReadComm(buf, sizeof buf);
        if (n > 0 && (buf[0] & 0x08)) return tick;
        if (n > 0) ++busyReplies;
      }
      EXPECT_EQ(WriteComm("\x10\x30", 2), 2);
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  kktemu::Server emu;
  uint16_t port = 0;
};

}  // namespace

TEST_F(EmulatorTest, StartSeansLogsAndAnswers) {
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(emu.snapshot().operatorName, "Иванов");
  ASSERT_EQ(StartSeans(), 0);
  ASSERT_EQ(StartSeans(), 0);
  EXPECT_EQ(GetLastDllError(), 0);
  EXPECT_EQ(field(5), "2");
  EXPECT_EQ(GetFldWord(3), 0);
  EXPECT_EQ(emu.snapshot().sessions, 2u);

  std::string sent = command();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.substr(0, 5), "\x02****");
  EXPECT_EQ(sent.find("KWTB"), std::string::npos);
  // The emulator's list holds the body with the password masked as well, so it can be compared
  // with the driver's text directly.
  const std::string body = emu.receivedCommands().back();
  EXPECT_EQ(std::string(kktwire::bodyOf(sent)), body);
  // the check characters that went on the wire, over the real password
  EXPECT_EQ(sent, std::string(kktwire::frame("KWTB" + body.substr(4))).replace(1, 4, "****"));

  std::string got = answer();
  EXPECT_TRUE(kktwire::checkOk(got));
  auto a = kktwire::decodeAnswer(kktwire::bodyOf(got));
  ASSERT_TRUE(a);
  // In the frame text STX is at 0 and the password at 1 to 4, so index 5 is the sequence
  // character, which the answer must repeat.
  EXPECT_EQ(a->seq, sent[5]);
  EXPECT_EQ(a->code, 0x02);
  EXPECT_EQ(GetFldsCount(), static_cast<int32_t>(a->fields.size()));
}

// Long answers, in many short fields or fewer long ones, split in place; the
// next short answer shows only its own fields.
TEST_F(EmulatorTest, LongAnswersKeepEveryField) {
  ASSERT_EQ(open(), 0);
  // Five leading fields come before the data, so data starts at index 5 and the last index is 4 +
  // fields. With 2 fields of 900 characters that makes 7 fields in all, and field 6 is both the
  // first padding and the last field.
  for (auto [fields, width] : {std::pair{10000, 1}, std::pair{200, 100}, std::pair{2, 900}}) {
    emu.answerDataFields(fields, 1, width);  // the command's own field, then padding
    ASSERT_EQ(StartSeans(), 0) << fields;
    ASSERT_EQ(GetFldsCount(), 5 + fields);
    EXPECT_EQ(field(5), std::to_string(emu.snapshot().sessions));
    EXPECT_EQ(field(6), std::string(std::size_t(width), '0'));
    EXPECT_EQ(field(4 + fields), std::string(std::size_t(width), '0'));
    EXPECT_EQ(GetFldByte(3), 0);
    ASSERT_EQ(StartSeans(), 0);
    EXPECT_EQ(GetFldsCount(), 6);
    EXPECT_EQ(field(5), std::to_string(emu.snapshot().sessions));
  }
}

TEST_F(EmulatorTest, CommandArgumentsReachTheRegister) {
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(CashDriverEnable(1), 0);
  ASSERT_EQ(SetInterfaceParam("19200", 1, 1), 0);
  auto s = emu.snapshot();
  EXPECT_EQ(s.drawerEnable, 1);
  EXPECT_EQ(s.baud, "19200");
  EXPECT_TRUE(s.fiveWire);
  EXPECT_TRUE(s.dateTimeInCommand);
  EXPECT_EQ(ChangeBaudrate("12345"), KKT_R_PARAM);  // not a speed: the register refuses
  EXPECT_EQ(GetLastDllError(), KKT_R_PARAM);
  EXPECT_EQ(message(), messageNo(KKT_R_PARAM));
}

TEST_F(EmulatorTest, OverItsPseudoTerminal) {
  std::string path = emu.openPty();
  setenv("KKTDRV_EMUPT", path.c_str(), 1);
  ASSERT_EQ(OpenDLLPlus("Oper", "KWTB", "EMUPT", "9600", 0), 0);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "1");
  // One NAK and one spoiled answer hit the same command; both are made good within it, and the
  // count of 2 shows that it ran once.
  emu.nakCommands(1);
  emu.corruptAnswers(1);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "2");
  CloseDLL();
  unsetenv("KKTDRV_EMUPT");
}

TEST_F(EmulatorTest, ASpeedChangeNotFollowedOverThePseudoTerminalLosesTheLine) {
  std::string path = emu.openPty();
  setenv("KKTDRV_EMUPT", path.c_str(), 1);
  ASSERT_EQ(OpenDLLPlus("Oper", "KWTB", "EMUPT", "9600", 0), 0);
  ASSERT_EQ(SetInterfaceParam("19200", 0, 0), 0);
  EXPECT_EQ(StartSeans(), KKT_E_NO_ANSWER);  // still at 9600: the register hears noise
  CloseDLL();
  // Opening at the register's new speed brings the line back. One session in all shows that the
  // command sent at the old speed was not carried out.
  ASSERT_EQ(OpenDLLPlus("Oper", "KWTB", "EMUPT", "19200", 0), 0);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(emu.snapshot().sessions, 1u);
  CloseDLL();
  unsetenv("KKTDRV_EMUPT");
}

TEST_F(EmulatorTest, WrongPassword) {
  EXPECT_EQ(open("XXXX"), KKT_R_PASSWORD);
  EXPECT_EQ(GetLastDllError(), KKT_R_PASSWORD);
  EXPECT_EQ(message(), messageNo(KKT_R_PASSWORD));
  // The refused opening has closed the link, so the next command fails before anything is sent.
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
}

TEST_F(EmulatorTest, NakAndCorruptionRecoveredByARepeat) {
  ASSERT_EQ(open(), 0);
  emu.nakCommands(2);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(countOf(emu.receivedCommands(), "02"), 3);  // the frame and 2 repeats
  // A spoiled answer is asked for again; the command is not run again. Otherwise the session
  // number in field 5 would be above 2.
  emu.corruptAnswers(2);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "2");
  EXPECT_EQ(emu.snapshot().sessions, 2u);  // executed once
}

TEST_F(EmulatorTest, FaultsBeyondTheRepeats) {
  ASSERT_EQ(open(), 0);
  // Four NAKs or spoiled answers are one more than the 3 repeats can absorb. A dropped answer
  // still has its ACK, so the result is "still running"; in silence there is no ACK either, so it
  // is "no answer".
  struct Case {
    const char* name;
    void (*inject)(kktemu::Server&);
    int expected;
  } cases[] = {
      {"nak", [](kktemu::Server& e) { e.nakCommands(4); }, KKT_E_NO_ANSWER},
      {"corrupt", [](kktemu::Server& e) { e.corruptAnswers(4); }, KKT_E_BAD_CHECK},
      {"refuse", [](kktemu::Server& e) { e.refuseCommand(1, KKT_R_MODE); }, KKT_R_MODE},
      {"drop", [](kktemu::Server& e) { e.dropAnswers(1); }, KKT_STILL_RUNNING},
      {"silence", [](kktemu::Server& e) { e.silence(true); }, KKT_E_NO_ANSWER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.inject(emu);
    EXPECT_EQ(StartSeans(), c.expected);
    EXPECT_EQ(GetLastDllError(), c.expected);
    emu.silence(false);
    EXPECT_EQ(StartSeans(), 0);  // the next command goes through
  }
}

TEST_F(EmulatorTest, DroppedAnswerFetchedByGetLastAnswer) {
  ASSERT_EQ(open(), 0);
  emu.dropAnswers(1);
  ASSERT_EQ(StartSeans(), KKT_STILL_RUNNING);
  EXPECT_EQ(GetFldsCount(), 0);
  EXPECT_EQ(GetLastAnswer(), 0);
  EXPECT_EQ(field(5), "1");
  // The fetched answer carries the code of the command that lost it, not that of the request for
  // it.
  EXPECT_EQ(kktwire::decodeAnswer(kktwire::bodyOf(answer()))->code, 0x02);
}

TEST_F(EmulatorTest, ConnectionClosedMidAnswer) {
  ASSERT_EQ(open(), 0);
  emu.closeConnection(true);
  EXPECT_EQ(StartSeans(), KKT_E_CLOSED);
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
  ASSERT_EQ(open(), 0);  // a new connection works
  EXPECT_EQ(StartSeans(), 0);
}

TEST_F(EmulatorTest, LongOperationPolledToItsEnd) {
  ASSERT_EQ(open(), 0);
  emu.makeLong(0x02, 500);
  // The answer time-out of 100 ms is well below the operation's 500 ms, so StartSeans gives up
  // waiting first and the test has to poll.
  ASSERT_EQ(SetCommTimeoutMs(100, 500), 0);
  ASSERT_EQ(StartSeans(), KKT_STILL_RUNNING);
  EXPECT_TRUE(emu.snapshot().longRunning);
  int busy = 0;
  EXPECT_GE(pollUntilDone(busy), 0);
  EXPECT_GE(busy, 1);
  EXPECT_EQ(GetLastAnswer(), 0);
  EXPECT_EQ(GetLastDllError(), 0);
  EXPECT_EQ(field(5), "1");
  EXPECT_NE(emu.receivedRaw().find("\x10\x30"), std::string::npos);
}

TEST_F(EmulatorTest, LongOperationInterrupted) {
  ASSERT_EQ(open(), 0);
  emu.makeLong(0x02, 5000);
  ASSERT_EQ(SetCommTimeoutMs(100, 500), 0);
  ASSERT_EQ(StartSeans(), KKT_STILL_RUNNING);
  EXPECT_EQ(GetLastAnswer(), KKT_R_BUSY);  // still running
  ASSERT_EQ(WriteComm("\x1B", 1), 1);
  ASSERT_EQ(WriteComm("\x10\x36", 2), 2);
  char status = 0;
  // The status byte arrives in its own time, so it is awaited for up to 1 s. 38h has bit 08h set,
  // which pollUntilDone also takes as the end.
  for (int i = 0; i < 100 && ReadComm(&status, 1) == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(status, '\x38');
  EXPECT_EQ(GetLastAnswer(), KKT_R_INTERRUPTED);
  EXPECT_EQ(GetLastDllError(), KKT_R_INTERRUPTED);
  EXPECT_EQ(message(), messageNo(KKT_R_INTERRUPTED));
  EXPECT_EQ(emu.snapshot().sessions, 0u);
  // The two raw writes must reach the register in order with nothing of the driver's own between
  // them.
  EXPECT_NE(emu.receivedRaw().find("\x1B\x10\x36"), std::string::npos);
}

TEST_F(EmulatorTest, LongOperationEndingWhileTheDriverWaits) {
  ASSERT_EQ(open(), 0);
  emu.makeLong(0x02, 200);
  // The operation's 200 ms fit into the 2000 ms answer time-out, so the answer arrives inside the
  // same call and no polling is needed.
  ASSERT_EQ(SetCommTimeoutMs(2000, 500), 0);
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "1");
}
