// The driver against the emulator over a line that carries noise or runs at
// a serial line's speed (a relay between the two).
#include "DriverTexts.h"
#include "LineRelay.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "kktemu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace drvtext;
using Clock = std::chrono::steady_clock;
using Noise = LineRelay::Noise;

namespace {

class LineTest : public ::testing::Test {
protected:
  void SetUp() override {
    emu.setLineMs(5);
    emu.start();
  }
  void TearDown() override {
    CloseDLL();
    emu.stop();
  }
  int open() { return OpenTCPDLL("Иванов", "KWTB", "127.0.0.1", relay.port(), 0); }
  int timesReceived(const std::string& code) {
    auto bodies = emu.receivedCommands();
    return int(std::count_if(bodies.begin(), bodies.end(),
                             [&](const std::string& b) { return b.substr(5, 2) == code; }));
  }
  int timesPrinted(const std::string& text) {
    auto lines = emu.printed();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  kktemu::Server emu;
  std::uint16_t emuPort = emu.listenTcp();
  LineRelay relay{emuPort};
};

// Noise on the register's side around the X report's ACK (the second ACK of
// the connection: the first is the opening's) while the report prints.
struct NoiseCase {
  const char* name;
  std::vector<Noise> noise;
  int framesSent;  // the command's frame on the wire
};

void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.name; }

class NoisyLineTest : public LineTest, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(NoisyLineTest, XReportIsReportedAsPrinted) {
  ASSERT_EQ(SetCommTimeoutMs(5000, 500), 0);
  ASSERT_EQ(open(), 0);
  for (const Noise& n : GetParam().noise) relay.addNoise(n);
  EXPECT_EQ(XReport(), 0);
  EXPECT_EQ(GetLastDllError(), 0);
  EXPECT_EQ(GetFldWord(3), 0);
  EXPECT_EQ(timesPrinted("X-ОТЧЕТ"), 1);
  EXPECT_EQ(timesReceived("22"), GetParam().framesSent);
  // the line is fit for the next command
  EXPECT_EQ(StartSeans(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Noise, NoisyLineTest,
    ::testing::Values(
        NoiseCase{"NakAfterAck", {{.ack = 2, .bytes = "\x15"}}, 1},
        NoiseCase{"NakInGarbageAfterAck", {{.ack = 2, .bytes = "\xFF\x15\x7F\x15"}}, 1},
        NoiseCase{"BrokenFrameAfterAck", {{.ack = 2, .bytes = "\x02garbage\x15"}}, 1},
        NoiseCase{"StxOnlyAfterAck", {{.ack = 2, .bytes = "\x02\x02\x02"}}, 1},
        NoiseCase{"PollLikeBytesAfterAck", {{.ack = 2, .bytes = "\x10\x15\x10\x38"}}, 1},
        NoiseCase{"ByteInsideTheAnswer", {{.ack = 2, .bytes = "\x7F", .intoAnswer = 8}}, 1},
        NoiseCase{"NakInsideTheAnswer", {{.ack = 2, .bytes = "\x15", .intoAnswer = 8}}, 1},
        NoiseCase{"NakAfterAckAndInsideTheAnswer",
                  {{.ack = 2, .bytes = "\x15"}, {.ack = 2, .bytes = "\x15", .intoAnswer = 3}},
                  1},
        // before the ACK the driver cannot tell noise from the register's
        // NAK: it sends the frame again, and the register refuses the
        // repeat "busy" while the report prints
        NoiseCase{"NakBeforeAck", {{.ack = 2, .bytes = "\x15", .beforeAck = true}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer time-out is the silence allowed on the line: an answer longer
// than the line carries within one time-out arrives whole.
struct SpeedCase {
  const char* name;
  long baud;
  int answerMs;
  int fields;  // data fields of 100 bytes
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SlowLineTest : public LineTest, public ::testing::WithParamInterface<SpeedCase> {
protected:
  // The link at the case's speed; the next answer the case's size.
  void SetUp() override {
    LineTest::SetUp();
    const SpeedCase& c = GetParam();
    ASSERT_EQ(open(), 0);
    relay.pace(c.baud);
    ASSERT_EQ(SetCommTimeoutMs(c.answerMs, 500), 0);
    emu.answerDataFields(c.fields, 1, 100);
    // the answer takes at least twice the time-out on the line
    ASSERT_GT(c.fields * 101 * 10 * 1000 / c.baud, 2 * c.answerMs);
  }
};

TEST_P(SlowLineTest, LongAnswerArrivesWhole) {
  const SpeedCase& c = GetParam();
  ASSERT_EQ(StartSeans(), 0);
  ASSERT_EQ(GetFldsCount(), 5 + c.fields);
  EXPECT_EQ(field(4 + c.fields), std::string(100, '0'));
  EXPECT_EQ(StartSeans(), 0);
}

TEST_P(SlowLineTest, LineGoingSilentMidAnswerEndsTheWait) {
  relay.silenceAfter(relay.relayedToDriver() + std::size_t(GetParam().fields) * 50);
  const auto start = Clock::now();
  EXPECT_EQ(StartSeans(), KKT_STILL_RUNNING);  // the ACK came, the answer did not
  EXPECT_EQ(GetFldsCount(), 0);
  // about half the answer's time on the line and one time-out, far from
  // the longest wait a line of bytes may extend it to
  EXPECT_LT(Clock::now() - start, 30s);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowLineTest,
                         ::testing::Values(SpeedCase{"TwentyKilobytesAt115200", 115200, 500, 200},
                                           SpeedCase{"TwoKilobytesAt9600", 9600, 300, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
