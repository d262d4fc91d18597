// The kktemu program itself: passwords from a file or the environment, the
// help's warning, the state file's mode.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "EmuClient.h"

// POSIX leaves the declaration of environ to the program. Its entries are passed on to the child.
extern char** environ;

using namespace emutest;

namespace {

// Runs one kktemu child at a time. start() spawns it and learns its port, stop() ends it, and the
// port file lives in the private directory of StateDirTest.
class CommandLine : public StateDirTest {
protected:
  // Also ends a child left running by a failed assertion, and does so before the directory it
  // works in is removed.
  void TearDown() override {
    stop();
    StateDirTest::TearDown();
  }
  // Starts kktemu with args and extra environment; returns its port.
  uint16_t start(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    const std::string portFile = (dir / "port").string();
    // Put before the test's own arguments, so the program path becomes argv[0]. Port 0 lets the
    // system choose a free port, which the child reports through the port file.
    args.insert(args.begin(), {KKTEMU_PATH, "--port", "0", "--port-file", portFile, "--line-ms", "0"});
    // posix_spawn wants arrays of char* closed by a null pointer. The pointers lead into args and
    // envText, so neither may change once they are taken.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's entries stand before the inherited ones, so a lookup that stops at the first
    // match finds them even when the caller has set the same name.
    std::vector<std::string> envText(env);
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, KKTEMU_PATH, nullptr, nullptr, argv.data(), envp.data()), 0);
    // Up to 500 tries 10 ms apart, about 5 s. A missing or still empty file fails the extraction
    // and is tried again.
    for (int i = 0; i < 500; ++i) {
      std::ifstream f(portFile);
      int port = 0;
      if (f >> port) return uint16_t(port);
      std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "kktemu wrote no port";
    return 0;
  }
  // Gives the raw wait status, or -1 when no child runs. Resetting pid lets TearDown call it again
  // after a test already has.
  int stop() {
    if (pid <= 0) return -1;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  // The error code of StartSeans sent with the link password psw.
  static std::string startSeans(uint16_t port, const std::string& psw) {
    Line line(connectTo(port));
    line.sendCommand(0x02, {}, '!', psw);
    return field(line.answer(), 3);
  }

  pid_t pid = -1;
};

TEST_F(CommandLine, LinkPasswordFromAFileOrTheEnvironment) {
  const std::string pswFile = (dir / "psw").string();
  // The line end is not part of the password: "FILE" alone is accepted below.
  std::ofstream(pswFile) << "FILE\r\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    // What the client must send. It is four characters long here, so the option "OPT" is met by
    // "OPT " with a blank at the end.
    std::string accepted;
  } cases[] = {
      {{"--password-file", pswFile}, {}, "FILE"},
      {{}, {"KKTEMU_PASSWORD=ENV1"}, "ENV1"},
      {{"--password", "OPT"}, {"KKTEMU_PASSWORD=ENV1"}, "OPT "},  // the option wins
      {{"--password-file", pswFile}, {"KKTEMU_PASSWORD=ENV1"}, "FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accepted);
    auto port = start(c.args, c.env);
    EXPECT_EQ(startSeans(port, c.accepted), "0");
    // The default password of sendCommand must fail, which shows that the given one replaced it.
    EXPECT_NE(startSeans(port, "KWTB"), "0");
    stop();
    // Otherwise the next start() would read the old port at once and connect to a process that is
    // gone.
    std::filesystem::remove(dir / "port");
  }
}

TEST_F(CommandLine, InspectorPasswordFromAFileOrTheEnvironment) {
  const std::string pswFile = (dir / "insp").string();
  std::ofstream(pswFile) << "4321\n";
  // a registration with the factory password succeeds only with the right one
  const std::vector<std::string> registration = {"4321", "1", "1", "1", "", "0", "0"};
  // The list takes its element type from the first pair, so only that one spells it out.
  for (const auto& [args, env] :
       {std::pair<std::vector<std::string>, std::vector<std::string>>{{"--insp-password-file", pswFile}, {}},
        {{}, {"KKTEMU_INSP_PASSWORD=4321"}}}) {
    auto port = start(args, env);
    Line line(connectTo(port));
    // The wrong password goes first, because a successful registration would replace the inspector
    // password with "1".
    auto wrong = registration;
    wrong[0] = "0";
    line.sendCommand(0x60, wrong);
    EXPECT_NE(field(line.answer(), 3), "0");
    line.sendCommand(0x60, registration);
    EXPECT_EQ(field(line.answer(), 3), "0");
    stop();
    std::filesystem::remove(dir / "port");
  }
}

TEST_F(CommandLine, AnUnreadablePasswordFileStopsIt) {
  const std::string missing = (dir / "none").string();
  // Not the fixture's pid or start(): this child ends by itself and writes no port, so start()
  // would wait its 5 s and fail.
  pid_t child = 0;
  std::vector<std::string> args = {KKTEMU_PATH, "--password-file", missing};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawn(&child, KKTEMU_PATH, nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Status 2 counts only with a normal exit; death by a signal fails the test.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

TEST_F(CommandLine, HelpSaysTheCommandLineIsVisible) {
  std::string cmd = std::string(KKTEMU_PATH) + " --help";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string text;
  char buf[512];
  // Reads to the end of the output before pclose, whose 0 means that the command exited with
  // status 0.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  EXPECT_EQ(::pclose(p), 0);
  for (const char* s : {"--password-file", "--insp-password-file", "KKTEMU_PASSWORD", "KKTEMU_INSP_PASSWORD",
                        "visible to other users"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST_F(CommandLine, TheStateFileIsTheUsersAloneWhateverTheUmask) {
  // With an empty mask nothing strips permission bits, so 0600 has to come from the program. Under
  // a mask of 077 even a file created with 0666 would pass.
  const mode_t old = ::umask(0);  // the child inherits it
  auto port = start({"--state", file});
  ::umask(old);
  EXPECT_EQ(startSeans(port, "KWTB"), "0");
  stop();
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
