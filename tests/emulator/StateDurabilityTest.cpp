// The state file: what a printed record depends on is on disk before the
// answer; other changes are written a little later and at the end of a run.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "FiscalMemory.h"
#include "RegisterModel.h"
#include "StateFile.h"
#include "RegisterClient.h"

#include <set>

extern char** environ;

using namespace emutest;

namespace {

class StateDurability : public StateDirTest {
protected:
  kktemu::Options opts() const {
    kktemu::Options o = Register::noPrintTime();
    o.stateFile = file;
    return o;
  }
  bool exists() const { return std::filesystem::exists(file); }
  // What a register started on a copy of the state and its log as they are
  // on disk now sees: what a run killed now would leave.
  kktemu::Snapshot onDisk() const {
    const auto copy = dir / "copy";
    std::filesystem::create_directories(copy);
    for (const char* ext : {"", ".log"}) {
      std::filesystem::remove(copy / ("register.state" + std::string(ext)));
      if (std::filesystem::exists(file + ext))
        std::filesystem::copy_file(file + ext, copy / ("register.state" + std::string(ext)));
    }
    kktemu::Options o = opts();
    o.stateFile = (copy / "register.state").string();
    return kktemu::Server(o).snapshot();
  }
  // The value of key in the file ("" when it is not there).
  std::string value(const std::string& key) const {
    std::istringstream in(contents());
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
  }
};

// The emulator program killed (no chance to write anything more) at once
// after the answer to its Z report: a restart finds the Z report.
TEST_F(StateDurability, KilledRightAfterAZReportTheFileHoldsIt) {
  const std::string portFile = (dir / "port").string();
  std::vector<std::string> args = {KKTEMU_PATH, "--port", "0", "--line-ms", "0", "--state", file,
                                   "--port-file", portFile};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, KKTEMU_PATH, nullptr, nullptr, argv.data(), environ), 0);
  uint16_t port = 0;
  for (int i = 0; i < 200 && port == 0; ++i) {
    std::ifstream in(portFile);
    int p = 0;
    if (in >> p) port = uint16_t(p);
    else std::this_thread::sleep_for(10ms);
  }
  ASSERT_NE(port, 0) << "the emulator did not start";
  {
    Line line(connectTo(port));
    line.sendCommand(cmd::ShiftOpen, {""}, 'a');
    ASSERT_EQ(errorOf(line.answer()), 0u);
    line.sendCommand(cmd::ShiftClose, {}, 'b');
    ASSERT_EQ(errorOf(line.answer()), 0u);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));

  Register again(opts());
  const auto s = again.server.snapshot();
  EXPECT_FALSE(s.shiftOpen);
  EXPECT_EQ(s.shiftNumber, 1u);
  const auto fm = again.server.fiscalMemory();
  ASSERT_GE(fm.size(), kktemu::FiscalMemory::kZBase + 2 * kktemu::FiscalMemory::kZSize);
  EXPECT_NE(fm[kktemu::FiscalMemory::kZBase + kktemu::FiscalMemory::kZSize], 0xFF);  // shift 1's record
  EXPECT_EQ(again.error(cmd::ShiftClose), unsigned(KKT_R_SHIFT_CLOSED));
}

TEST_F(StateDurability, APrintedDocumentIsWrittenBeforeItsAnswer) {
  Register r(opts());
  ASSERT_EQ(r.error(cmd::ShiftOpen, {""}), 0u);
  EXPECT_EQ(onDisk().lastDocument, 1u);
  ASSERT_EQ(r.receipt(0, {{"10.00", 1000}}, {{0, "10.00"}}), 0u);
  const auto s = onDisk();  // no wait: on disk when the answer came
  EXPECT_EQ(s.lastDocument, 2u);
  EXPECT_EQ(s.shiftNumber, 1u);
  EXPECT_TRUE(std::filesystem::exists(file + ".log"));  // what the answers waited for went there
}

// Commands that change no record: not a write per command, but one soon
// after, and whatever waits when the run ends.
TEST_F(StateDurability, OtherChangesAreWrittenSoonAndAtTheEnd) {
  {
    Register r(opts());
    for (int i = 0; i < 20; ++i) ASSERT_EQ(r.error(cmd::StartSeans), 0u);
    EXPECT_FALSE(exists()) << "written at once";
    for (int i = 0; i < 300 && value("sessions") != "20"; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(value("sessions"), "20");
    ASSERT_EQ(r.error(cmd::StartSeans), 0u);
  }  // the end of the run writes the last one
  EXPECT_EQ(value("sessions"), "21");
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

}  // namespace

namespace {

// A state that cannot be written (a full disk, say) is tried again now and
// then, neither lost from memory nor retried in a busy loop.
TEST(StateStoreFailing, IsTriedAgainLaterAndKeptMeanwhile) {
  int writes = 0;
  bool failing = true;
  std::string kept;
  kktemu::StateStore store{"failing",
                           [] { return std::optional<std::string>(); },
                           [&](const std::string& text) {
                             ++writes;
                             if (failing) throw std::runtime_error("disk full");
                             kept = text;
                           },
                           {}};
  kktemu::RegisterModel model("KWTB", store);
  auto deadlineAfter = [&] { return model.saveDeadline(); };
  kktwire::Command c{"KWTB", '!', cmd::StartSeans, {}};
  ASSERT_EQ(model.run(c).error, 0u);
  const auto first = deadlineAfter();
  ASSERT_TRUE(first);
  std::this_thread::sleep_for(2ms);
  model.flushState();
  EXPECT_EQ(writes, 1);
  auto retry = deadlineAfter();
  ASSERT_TRUE(retry) << "the change is still to be written";
  EXPECT_GT(*retry, *first) << "due again at once: a busy loop once the first time has passed";
  failing = false;
  model.flushState();
  EXPECT_EQ(writes, 2);
  EXPECT_NE(kept.find("sessions=1"), std::string::npos);
  EXPECT_FALSE(deadlineAfter());
}

// What a save writes is keptText() as it stands (the fuzz target's restart
// check reads that text instead of a store).
TEST(StateStoreText, ASaveWritesTheKeptText) {
  std::string kept;
  kktemu::StateStore store{"kept",
                           [] { return std::optional<std::string>(); },
                           [&](const std::string& text) { kept = text; },
                           {}};
  kktemu::RegisterModel model("KWTB", store);
  kktwire::Command c{"KWTB", '!', cmd::StartSeans, {}};
  ASSERT_EQ(model.run(c).error, 0u);
  model.flushState();
  EXPECT_NE(kept.find("sessions=1"), std::string::npos);
  EXPECT_EQ(kept, model.keptText());
}

// The log in memory: whole records are replayed over the state, a torn last
// one is dropped and cut off, a damaged one with more after it stops the
// start, a log the state was written over since is not replayed.
TEST(StateLog, WholeRecordsReplayedATornLastOneDropped) {
  using Text = std::shared_ptr<std::optional<std::string>>;
  const Text state = std::make_shared<std::optional<std::string>>();
  const Text log = std::make_shared<std::optional<std::string>>();
  auto start = [&] {
    return std::make_unique<kktemu::RegisterModel>("KWTB", kktemu::memoryStore(state, log));
  };
  auto run = [](kktemu::RegisterModel& m, uint8_t code, std::vector<std::string> args = {}) {
    ASSERT_EQ(m.run({"KWTB", '!', code, std::move(args)}).error, 0u) << int(code);
  };
  {
    auto m = start();
    run(*m, cmd::ShiftOpen, {""});  // document 1
    m->flushState();                // the state whole, the log begun afresh
    run(*m, cmd::XReport);          // 2
    run(*m, cmd::XReport);          // 3
    ASSERT_TRUE(*log && *state);
    // the run ends without writing the state again (killed)
    const std::string keptState = **state, keptLog = **log;
    m.reset();
    *state = keptState;
    *log = keptLog;
  }
  const std::string whole = **log, stateText = **state;
  ASSERT_EQ(whole.rfind("kktemu log 1\n", 0), 0u) << whole;
  const std::size_t lastCheck = whole.rfind("\n.", whole.size() - 2);
  const std::size_t last =
      whole.find('\n', whole.rfind("\n.", lastCheck - 1) + 1) + 1;  // the last record
  ASSERT_LT(last, whole.size());
  std::string logAtStart;  // the log as the last start left it
  auto lastDocument = [&](const std::string& logText) {
    *state = stateText;
    *log = logText;
    const auto m = start();
    logAtStart = log->value_or("");
    return m->state().shift.lastDocument;
  };
  EXPECT_EQ(lastDocument(whole), 3u);
  // cut anywhere within the last record: dropped, and the log cut to the whole ones
  for (std::size_t cut = last; cut < whole.size(); ++cut) {
    EXPECT_EQ(lastDocument(whole.substr(0, cut)), 2u) << cut;
    EXPECT_EQ(logAtStart, whole.substr(0, last)) << cut;
  }
  std::string badCheck = whole;
  badCheck[badCheck.size() - 2] = badCheck[badCheck.size() - 2] == '0' ? '1' : '0';
  EXPECT_EQ(lastDocument(badCheck), 2u);
  // the first record damaged, the second after it: the start stops, nothing changed
  std::string damaged = whole;
  damaged[whole.find("lastdoc=") + 8] = '7';
  *state = stateText;
  *log = damaged;
  try {
    start();
    ADD_FAILURE() << "started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("state log (log in memory) line "), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(**log, damaged);
  EXPECT_EQ(**state, stateText);
  // a log of another generation follows another state: not replayed
  std::string stale = whole;
  stale.replace(0, 12, "kktemu log 0");
  EXPECT_EQ(lastDocument(stale), 1u);
  // only the beginning of a header: no record yet
  EXPECT_EQ(lastDocument("kktemu lo"), 1u);
  for (const char* notALog : {"kktemu log x\n", "garbage"}) {
    *state = stateText;
    *log = notALog;
    EXPECT_THROW(start(), std::runtime_error) << notALog;
  }
}

// A day of documents with the EKLZ active, the state written whole halfway:
// a start on the state and the log as a kill leaves them finds the register
// as the last answer left it, the journal's, the EKLZ's and the fiscal
// memory's records appended as what they added.
TEST(StateLog, AStartOnTheLogFindsTheRegisterAsItWas) {
  using Text = std::shared_ptr<std::optional<std::string>>;
  const Text state = std::make_shared<std::optional<std::string>>();
  const Text log = std::make_shared<std::optional<std::string>>();
  auto model = std::make_unique<kktemu::RegisterModel>("KWTB", kktemu::memoryStore(state, log));
  auto run = [&](uint8_t code, std::vector<std::string> args = {}) {
    ASSERT_EQ(model->run({"KWTB", '!', code, std::move(args)}).error, 0u) << int(code);
  };
  auto receipt = [&] {
    run(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""});
    run(cmd::ItemReceiptEx, {"Item", "", "", "", "", "2.50", "1000", "1"});
    run(cmd::TotalReceiptPlus, {""});
    run(cmd::TenderReceiptEx, {"0", "5", "", ""});
    run(cmd::CloseReceipt);
  };
  run(cmd::FiscalizationNew, {"0", "1", "1", "1", "", "0", "0"});
  run(cmd::EKLActivization);
  receipt();
  run(cmd::ShiftClose);
  model->flushState();
  for (int i = 0; i < 3; ++i) receipt();
  run(cmd::ShiftClose);  // the fiscal memory written whole to the log, the next Z report as what it
                         // adds
  receipt();
  run(cmd::ShiftClose);
  receipt();
  run(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""});  // left open
  const std::string before = model->keptText();
  ASSERT_NE(log->value_or("").find("\neklz:"), std::string::npos)
      << "the EKLZ appended as what it added";
  ASSERT_NE(log->value_or("").find("\njournal:"), std::string::npos);
  ASSERT_NE(log->value_or("").find("\nfm:"), std::string::npos);
  const std::string keptState = **state, keptLog = **log;
  model.reset();  // its stop writes the state whole: a kill would not
  *state = keptState;
  *log = keptLog;
  kktemu::RegisterModel again("KWTB", kktemu::memoryStore(state, log));
  EXPECT_EQ(again.stateText(), before);
}

// An append that fails writes the state whole instead; once that is done the
// log takes the next records again.
TEST(StateLog, AFailedAppendWritesTheStateWhole) {
  std::string kept, logText;
  bool failing = true;
  kktemu::StateStore store{
      "kept",
      [] { return std::optional<std::string>(); },
      [&](const std::string& t) { kept = t; },
      {"log", [] { return std::optional<std::string>(); },
       [&](const std::string& t) {
         if (failing) throw std::runtime_error("disk full");
         logText += t;
       },
       [&](const std::string& t) { logText = t; }, [&](std::size_t n) { logText.resize(n); }}};
  kktemu::RegisterModel model("KWTB", store);
  ASSERT_EQ(model.run({"KWTB", '!', cmd::ShiftOpen, {""}}).error, 0u);
  EXPECT_NE(kept.find("\nlastdoc=1\n"), std::string::npos);
  EXPECT_EQ(logText, "kktemu log 1\n");
  failing = false;
  ASSERT_EQ(model.run({"KWTB", '!', cmd::XReport, {}}).error, 0u);
  EXPECT_NE(logText.find("\nlastdoc=2\n"), std::string::npos);
  EXPECT_NE(kept.find("\nlastdoc=1\n"), std::string::npos);
}

// A stop writes the state whole and leaves the log with its header alone.
TEST_F(StateDurability, AStopFoldsTheLogIntoTheState) {
  {
    Register r(opts());
    ASSERT_EQ(r.receipt(0, {{"10.00", 1000}}, {{0, "10.00"}}), 0u);
  }
  std::ifstream in(file + ".log");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str(), "kktemu log " + value("logno") + "\n");
  EXPECT_EQ(value("lastdoc"), "2");
  Register again(opts());
  EXPECT_EQ(again.server.snapshot().lastDocument, 2u);
}

// Each key once: a state file's line is read by the one row of its key.
TEST(StateStoreText, EveryKeyIsWrittenOnce) {
  kktemu::RegisterModel model("KWTB", kktemu::StateStore{});
  const std::string text = model.keptText();
  std::set<std::string> keys;
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.empty() || line[0] == '#') continue;
    ++lines;
    EXPECT_TRUE(keys.insert(line.substr(0, line.find('='))).second) << line;
  }
  EXPECT_GT(lines, 20u);
}

}  // namespace
