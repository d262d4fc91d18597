// A working day under random faults: the real program (main window, driver,
// the emulator on a loopback port, as the end-to-end tests have them) goes
// through a day of commands chosen from a seed, while the emulator injects
// faults between and during them and is now and then killed and restarted
// from its state file. After each command the oracle compares what the
// program showed with what the register ran.
#pragma once

#include "Oracle.h"
#include "ShellFixture.h"

#include <QSet>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class QDialog;

namespace faultday {

// The fault kinds a campaign draws from.
enum class Fault {
  None,
  Delay,       // the answer later than the answer time-out
  ShortDelay,  // later, within the time-out
  Drop,        // ACKed, run, no answer
  Corrupt,     // answers with bad check characters
  Nak,         // NAKs instead of running
  Noise,       // bytes between the ACK and the answer
  Refuse,      // the register refuses the command
  Close,       // the link dropped on the command
  CloseMid,    // the command runs, the link drops halfway through its answer
  Silence,     // nothing answered
  Long,        // the command runs longer than the answer time-out
  SlowLine,    // the answer's bytes come slower than the answer time-out needs
  Restart,     // the emulator killed and restarted from its state file
};

const char* FaultName(Fault f);
// "delay,drop" or "all"; the names of FaultName. Empty: invalid.
std::vector<Fault> ParseFaults(const std::string& text);

struct Mismatch {
  uint64_t seed = 0;
  int step = 0;
  std::string command, fault, seen, did, what;
};

struct Figures {
  long commands = 0, faults = 0, mismatches = 0, twice = 0, restarts = 0, days = 0;
  std::vector<Mismatch> found;
  Figures& operator+=(const Figures& o);
};

std::string SummaryLine(const Figures& f);
std::string MismatchLine(const Mismatch& m);

struct Action;
class CampaignUi;

class FaultDay : public ShellFixture {
public:
  FaultDay();
  ~FaultDay() override;

protected:
  void SetUp() override;
  void TearDown() override;

  // One day of this seed with faults from mix, or its first steps;
  // mismatches are reported as they are found when report is set.
  Figures runDay(uint64_t seed, const std::vector<Fault>& mix, bool report, int steps = -1);

private:
  void newRegister();
  void killAndRestart(Figures& fig, uint64_t seed, int step);
  const Action& choose(std::mt19937_64& rng, int step, int dayLength);
  Fault arm(std::mt19937_64& rng, const std::vector<Fault>& mix, const Action& a);
  void waitIdle();
  void reconnectIfLost();
  void track(const std::vector<kktemu::Executed>& runs);

  QString statePath;
  std::unique_ptr<CampaignUi> campaignUi;
  // the day's own notes: what was run, for the choice of the next command
  bool nfOpen = false;
  QString due;  // still due on the receipt, as the register last answered
  int docType = 0;
  const Action* repeat = nullptr;  // a printing command shown failed, done again
};

}  // namespace faultday
