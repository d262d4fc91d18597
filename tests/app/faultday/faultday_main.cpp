// tools/faultday.sh SECONDS [SEED]: working days under random faults for
// SECONDS (0: the one day of SEED, as a mismatch line names it), then the
// summary line. FAULTDAY_FAULTS names the fault kinds (default "all").
#include "FaultDay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

struct Config {
  double seconds = 0;
  uint64_t seed = 0;
  std::vector<faultday::Fault> mix;
};
// Filled by main before RUN_ALL_TESTS and read by the test, since gtest constructs the fixture
// itself and passes it no arguments.
Config config;

class Campaign : public faultday::FaultDay {};

TEST_F(Campaign, WorkingDays) {
  faultday::Figures all;
  QElapsedTimer t;
  t.start();
  uint64_t seed = config.seed;
  qint64 shown = 0;
  // The time is looked at only after a day has ended, so SECONDS 0 still runs one day, and a
  // longer run may pass its limit by the rest of the day under way.
  do {
    all += runDay(seed++, config.mix, true);
    if (t.elapsed() - shown >= 300000) {  // a long run says how far it is
      shown = t.elapsed();
      std::printf("%s so far, %.0f s\n", faultday::SummaryLine(all).c_str(), shown / 1000.0);
      std::fflush(stdout);
    }
  } while (t.elapsed() < config.seconds * 1000);
  std::printf("%s\n", faultday::SummaryLine(all).c_str());
  // seed already stands one past the last day run: three days from seed 7 leave it at 10 and print
  // 7 to 9.
  std::printf("faultday: %ld days (seeds %llu to %llu), %ld restarts, %.0f s\n", all.days,
              static_cast<unsigned long long>(config.seed),
              static_cast<unsigned long long>(seed - 1), all.restarts, t.elapsed() / 1000.0);
  for (const faultday::Mismatch& m : all.found)
    std::printf("faultday: replay: tools/faultday.sh 0 %llu  (step %d)\n",
                static_cast<unsigned long long>(m.seed), m.step);
  EXPECT_EQ(all.mismatches, 0);
  EXPECT_EQ(all.twice, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QApplication is constructed, so the variable has to be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has taken its own flags out of argv by now, so the count covers only SECONDS
  // and SEED.
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: faultday SECONDS [SEED]\n");
    return 2;
  }
  char* end = nullptr;
  config.seconds = std::strtod(argv[1], &end);
  if (*end || config.seconds < 0) {
    std::fprintf(stderr, "faultday: SECONDS is a number of seconds, not \"%s\"\n", argv[1]);
    return 2;
  }
  if (argc == 3) {
    config.seed = std::strtoull(argv[2], &end, 10);
    // An empty SEED leaves end at the terminator just as a good number does, hence the second
    // test.
    if (*end || !*argv[2]) {
      std::fprintf(stderr, "faultday: SEED is a whole number, not \"%s\"\n", argv[2]);
      return 2;
    }
  } else {
    // A drawn seed is printed below before the tests start, so the run can be repeated from its
    // output.
    config.seed = std::random_device{}() % 1000000000u;
  }
  const char* faults = std::getenv("FAULTDAY_FAULTS");
  config.mix = faultday::ParseFaults(faults && *faults ? faults : "all");
  if (config.mix.empty()) {
    std::fprintf(stderr, "faultday: FAULTDAY_FAULTS: unknown fault kind in \"%s\"\n", faults);
    return 2;
  }
  std::printf("faultday: seed %llu, faults %s, %.0f s\n",
              static_cast<unsigned long long>(config.seed), faults && *faults ? faults : "all",
              config.seconds);
  return RUN_ALL_TESTS();
}
