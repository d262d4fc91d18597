/*
 * Talks to an in-process register over a pseudo-terminal, then checks the settings that outlive a
 * server in a file. The Pty fixture starts a server and opens the slave side raw, so its tests
 * exchange frames and control bytes through line and look at the outcome through snapshot().
 * StateFileTest gives each server the same file: one server takes commands, and a later one must
 * show what they left.
 */
#include <fcntl.h>
#include <termios.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EmuClient.h"

using namespace emutest;

namespace {

// A started server with its pseudo-terminal and the slave side open raw.
class Pty : public ::testing::Test {
protected:
  void SetUp() override {
    std::string path = server.openPty();
    server.start();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    line = std::make_unique<Line>(fd);
    // Raw mode turns off echo, the rewriting of CR and the signal characters, which would
    // otherwise damage frames. The settings are read first because cfmakeraw changes only some of
    // them; the speed stays as it was.
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
  }

  // Declared before line, so line is destroyed first and the server outlives its client.
  kktemu::Server server;
  std::unique_ptr<Line> line;
};

TEST_F(Pty, CommandOverThePseudoTerminal) {
  line->sendCommand(kktwire::kCmdConnect, {"Петров"}, 'p');
  auto a = line->answer();
  EXPECT_EQ(a.seq, 'p');
  EXPECT_EQ(field(a, 3), "0");
  EXPECT_EQ(server.snapshot().operatorName, "Петров");
  // Control bytes pass the raw line unchanged.
  line->send("\x10\x30");
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::kStatusDone));
}

TEST_F(Pty, BytesAtAnotherSpeedThanTheRegistersAreNotUnderstood) {
  termios t{};
  ASSERT_EQ(tcgetattr(line->fd(), &t), 0);
  EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));  // the register's speed to begin with
  line->sendCommand(0x05, {"19200", "0", "0"});
  EXPECT_EQ(field(line->answer(), 3), "0");  // answered at the speed it came at
  EXPECT_EQ(server.snapshot().baud, "19200");
  // the side not changed: the command is noise to the register
  line->sendCommand(0x02, {}, 'a');
  EXPECT_EQ(line->byte(300ms), std::nullopt);
  EXPECT_EQ(server.snapshot().sessions, 0u);
  // the side at the register's speed again
  struct Case {
    speed_t side;
    const char* registers;
  } cases[] = {{B19200, "19200"}, {B115200, "115200"}};
  // First pass: the register is at 19200, the side joins it, and command 04h moves the register to
  // 115200. Second pass: the side follows to 115200. Each pass begins one session, hence 2 at the
  // end; command 'a' added none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registers);
    cfsetspeed(&t, c.side);
    ASSERT_EQ(tcsetattr(line->fd(), TCSANOW, &t), 0);
    line->sendCommand(0x02, {}, 'b');
    EXPECT_EQ(line->answer().seq, 'b');
    line->sendCommand(0x04, {"115200"});
    EXPECT_EQ(field(line->answer(), 3), "0");
  }
  EXPECT_EQ(server.snapshot().sessions, 2u);
}

TEST_F(Pty, TcpAndPtyServeOneRegister) {
  Line tcp(connectTo(server.listenTcp(0)));
  line->sendCommand(0x02);
  EXPECT_EQ(field(line->answer(), 5), "1");
  tcp.sendCommand(0x02);
  EXPECT_EQ(field(tcp.answer(), 5), "2");
}

TEST_F(Pty, LineThatTakesNoAnswersIsNotReadFurther) {
  line->sendCommand(0x02);
  line->answer();
  // every NAK asks for that answer again; the answers are never read
  int fd = line->fd();
  // A blocking write would hang once the buffers are full, so the descriptor must report EAGAIN
  // instead.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const std::string naks(4096, kktwire::NAK);
  std::size_t sent = 0;
  bool blocked = false;
  while (!blocked && sent < 8 * 1024 * 1024) {
    ssize_t n = ::write(fd, naks.data(), naks.size());
    if (n > 0) {
      sent += std::size_t(n);
      continue;
    }
    ASSERT_EQ(errno, EAGAIN);
    // A full buffer may be a mere pause while the server reads, so the line counts as blocked only
    // after 500 ms without room. Otherwise the loop writes again, up to about 8 MiB.
    pollfd p{fd, POLLOUT, 0};
    blocked = ::poll(&p, 1, 500) == 0;
  }
  EXPECT_TRUE(blocked) << sent << " bytes taken";
}

class StateFileTest : public StateDirTest {
protected:
  kktemu::Options opts() const {
    kktemu::Options o;
    o.stateFile = file;
    return o;
  }

  // Runs one server on the file and sends the given commands.
  void runCommands(const std::vector<kktwire::Command>& commands, std::vector<kktwire::Answer>* out = nullptr) {
    kktemu::Server server(opts());
    auto port = server.listenTcp(0);
    server.start();
    Line line(connectTo(port));
    for (const auto& c : commands) {
      line.send(kktwire::encodeCommand(c));
      auto a = line.answer();
      if (out) out->push_back(a);
    }
  }
};

TEST_F(StateFileTest, SessionCounterAndSettingsPersist) {
  runCommands({{"KWTB", '!', 0x02, {}},
               {"KWTB", '"', 0x02, {}},
               {"KWTB", '#', 0x01, {"Сидоров 100%"}},
               {"KWTB", '$', 0x05, {"57600", "1", "0"}},
               {"KWTB", '%', 0x03, {"0"}}});
  EXPECT_EQ(contents().find("KWTB"), std::string::npos);  // no password at rest
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  std::vector<kktwire::Answer> answers;
  runCommands({{"KWTB", '!', 0x02, {}}}, &answers);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(field(answers[0], 5), "3");

  // Not started: the constructor alone loads the file. Commands add up over both runs, 5 + 1 = 6,
  // and three of them were 02h, which gives 3 sessions.
  kktemu::Server server(opts());
  auto s = server.snapshot();
  EXPECT_EQ(s.sessions, 3u);
  EXPECT_EQ(s.commands, 6u);
  EXPECT_EQ(s.operatorName, "Сидоров 100%");
  EXPECT_EQ(s.baud, "57600");
  EXPECT_TRUE(s.fiveWire);
  EXPECT_FALSE(s.dateTimeInCommand);
  EXPECT_EQ(s.drawerEnable, 0);
}

TEST_F(StateFileTest, BrokenFileIsReportedAndKept) {
  // The inner block closes the stream, so the text is in the file before the server reads it.
  for (const char* text : {"sessions=abc\n", "nonsense\n", "baud=1234\n", "operator=%4\n"}) {
    { std::ofstream(file) << text; }
    EXPECT_THROW(kktemu::Server{opts()}, std::runtime_error) << text;
    EXPECT_EQ(contents(), text);
  }
}

TEST_F(StateFileTest, MissingFileStartsFresh) {
  kktemu::Server server(opts());
  EXPECT_EQ(server.snapshot().sessions, 0u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
