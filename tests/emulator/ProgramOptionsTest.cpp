// The emulator program's fault options: each makes the register misbehave as
// the in-process fault injection does, for a person or a script.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "RegisterClient.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment as the test.
extern char** environ;

using namespace emutest;

namespace {

// kktemu started with the given options on a free port; stopped at the end.
class EmulatorProgram : public StateDirTest {
protected:
  void TearDown() override {
    // The program must have ended before the base class takes down the directory that holds its
    // port file.
    stop();
    StateDirTest::TearDown();
  }
  // Starts it; false when it ended at once (exit code in exitCode).
  bool start(std::vector<std::string> options) {
    const std::string portFile = (dir / "port").string();
    // A test may start the program several times in one directory, and a port file left from the
    // previous run would be read as the new port.
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {KKTEMU_PATH, "--port", "0", "--line-ms", "0", "--port-file",
                                     portFile};
    args.insert(args.end(), options.begin(), options.end());
    // The pointers refer into the strings of args, so they are collected only after the last
    // insertion, which could move the strings. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, KKTEMU_PATH, nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Waits about 3 seconds at most, 300 rounds of 10 ms, for either the port or the end of the
    // program.
    for (int i = 0; i < 300; ++i) {
      std::ifstream in(portFile);
      int p = 0;
      if (in >> p) {
        line = std::make_unique<Line>(connectTo(uint16_t(p)));
        return true;
      }
      int status = 0;
      // With WNOHANG the call returns 0 while the child runs. Once it returns the pid the child is
      // reaped and the number may be reused, so pid is cleared to keep stop() from signalling it.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        // An end by a signal has no exit code and is recorded as -1.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
      }
      std::this_thread::sleep_for(10ms);
    }
    // The program is still running here; pid stays set so that stop() can end it.
    return false;
  }
  void stop() {
    line.reset();
    // Besides having nothing to stop, a pid of 0 given to kill would signal the test's own process
    // group.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
  }

  pid_t pid = 0;
  int exitCode = 0;
  std::unique_ptr<Line> line;
};

TEST_F(EmulatorProgram, EveryFaultIsAnOption) {
  using Kind = kktwire::Decoder::Kind;
  struct Case {
    std::vector<std::string> options;
    // what the first command, StartSeans, meets
    std::function<void(Line&)> check;
  };
  const Case cases[] = {
      {{"--nak", "1"}, [](Line& l) { EXPECT_EQ(l.byte(), std::optional<char>(kktwire::NAK)); }},
      {{"--drop", "1"},
       [](Line& l) {
         // The command is acknowledged, so what is lost is the answer and not the command.
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::ACK));
         EXPECT_EQ(l.drain(300ms), "");
       }},
      {{"--corrupt", "1"},
       [](Line& l) {
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::ACK));
         EXPECT_EQ(l.event().kind, Kind::BadFrame);
       }},
      {{"--refuse", "1:7"}, [](Line& l) { EXPECT_EQ(errorOf(l.answer()), 7u); }},
      {{"--close"}, [](Line& l) { EXPECT_TRUE(l.closedWithin(2000ms)); }},
      {{"--close-mid-answer"},
       [](Line& l) {
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::ACK));
         const std::string half = l.drain(300ms);
         EXPECT_FALSE(half.empty());
         // Without ETX the frame is incomplete, so the client has received bytes but no answer it
         // could use.
         EXPECT_EQ(half.find(kktwire::ETX), std::string::npos) << half;
         EXPECT_TRUE(l.closedWithin(2000ms));
       }},
      {{"--silence"}, [](Line& l) { EXPECT_EQ(l.drain(300ms), ""); }},
      {{"--delay", "400"},
       [](Line& l) {
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::ACK));
         EXPECT_EQ(l.drain(100ms), "");  // not yet
         // The ACK was already read above, so only the frame is awaited here.
         EXPECT_EQ(errorOf(l.frameAnswer()), 0u);
       }},
      {{"--long", "02:400"},
       [](Line& l) {
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::ACK));
         const std::string poll{kktwire::kPollFirst, kktwire::kPollStatus};
         l.send(poll);
         EXPECT_EQ(l.byte(), std::optional<char>(kktwire::kStatusBusy));
         // polled until it ends (within 3 s), as the driver polls
         std::optional<char> state;
         // 150 polls with 20 ms between them give the 3 seconds. Any state but busy ends the loop,
         // a missing byte included, so the check after it still has to ask for done.
         for (int i = 0; i < 150; ++i) {
           l.send(poll);
           state = l.byte();
           if (state != std::optional<char>(kktwire::kStatusBusy)) break;
           std::this_thread::sleep_for(20ms);
         }
         EXPECT_EQ(state, std::optional<char>(kktwire::kStatusDone));
         l.sendCommand(kktwire::kCmdLastAnswer);  // the answer kept after a poll
         EXPECT_EQ(errorOf(l.answer()), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    // Options are read at the start, so each case needs a process of its own.
    ASSERT_TRUE(start(c.options));
    line->sendCommand(cmd::StartSeans);
    c.check(*line);
    stop();
  }
  // a count applies to that many commands, then the register is itself again
  ASSERT_TRUE(start({"--nak", "2"}));
  for (int i = 0; i < 2; ++i) {
    line->sendCommand(cmd::StartSeans);
    EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));
  }
  line->sendCommand(cmd::StartSeans);
  EXPECT_EQ(errorOf(line->answer()), 0u);
}

TEST_F(EmulatorProgram, BadFaultValuesStopTheStart) {
  // A count of 0, a negative count, text in place of a number and a refusal without its error code
  // are all rejected.
  const std::vector<std::vector<std::string>> bad = {
      {"--drop", "0"}, {"--nak", "x"},        {"--corrupt", "-1"}, {"--refuse", "3"},
      {"--refuse", "0:7"}, {"--delay", "100:0"}, {"--delay", "ms"},
  };
  for (const auto& options : bad) {
    SCOPED_TRACE(options[0] + " " + options[1]);
    EXPECT_FALSE(start(options));
    // Code 2 tells a rejected option from a crash, which would give -1.
    EXPECT_EQ(exitCode, 2);
  }
}

}  // namespace
