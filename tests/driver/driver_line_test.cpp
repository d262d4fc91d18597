// The driver against the emulator over a line that carries noise (a relay
// between the two).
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

}  // namespace
