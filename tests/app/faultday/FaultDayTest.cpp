// The fault campaign's oracle as a table, and short working days under the
// faults the program passes.
#include "FaultDay.h"

#include <gtest/gtest.h>

namespace {

using faultday::Did;
using faultday::Expect;
using faultday::Judge;
using faultday::Seen;

Seen failedWith(const QString& text) {
  Seen s;
  s.errors << text;
  return s;
}
Seen windowWith(QStringList values) {
  Seen s;
  s.windowShown = true;
  s.values = std::move(values);
  return s;
}

// The code is that of cash in, whose answer window is the TForm89 expected below. Judge gets these
// runs directly, without runDay's filter by code, so the same code serves every case.
kktemu::Executed run(unsigned error, std::vector<std::string> data = {}) {
  return {0, 0x20, error, std::move(data)};
}

// Each row pairs what the user saw with what the register ran and says whether Judge must object.
// The rows hold both sides of each rule: a done command shown failed is a mismatch, but not when
// the message says how to find out.
TEST(FaultDayOracle, ComparesWhatWasShownWithWhatTheRegisterDid) {
  const QString failed =
      QStringLiteral("Ошибка при выполнении команды (Соединение закрыто регистратором).");
  const QString findOut =
      failed + QStringLiteral(" Запрос последнего ответа покажет, чем она кончилась.");
  const Expect window{"TForm89"};
  struct Case {
    const char* name;
    Seen seen;
    std::vector<kktemu::Executed> runs;
    Expect expect;
    bool mismatch;
  };
  const Case cases[] = {
      {"done and shown done",
       windowWith({"0.00", "10.00"}),
       {run(0, {"0.00", "10.00"})},
       window,
       false},
      {"refused and shown failed", failedWith(failed), {run(8)}, window, false},
      {"not run and shown failed", failedWith(failed), {}, window, false},
      {"done, shown failed", failedWith(failed), {run(0, {"0.00", "10.00"})}, window, true},
      {"done, not known, how to find out said", failedWith(findOut), {run(0)}, window, false},
      {"not run, shown done", windowWith({"0.00", "10.00"}), {}, window, true},
      {"refused, shown done", Seen{}, {run(8)}, Expect{}, true},
      {"done twice", Seen{}, {run(0), run(0)}, Expect{}, true},
      {"another number shown",
       windowWith({"0.00", "11.00"}),
       {run(0, {"0.00", "10.00"})},
       window,
       true},
      {"a word shown as the number it is", windowWith({"1"}), {run(0, {"00001"})}, window, false},
      {"a value the answer lacks", windowWith({"0.00", "10.00"}), {run(0, {"0.00"})}, window, true},
      {"done, its window not shown", Seen{}, {run(0, {"0.00", "10.00"})}, window, true},
      {"done without a window", Seen{}, {run(0)}, Expect{}, false},
      {"a wait window that did not end",
       [] {
         Seen s;
         s.waitShown = s.waitStuck = true;
         return s;
       }(),
       {run(0)},
       Expect{},
       true},
      {"done, its window shown, then an error of what followed",
       [&] {
         Seen s = windowWith({"0.00", "10.00"});
         s.errors << QStringLiteral("Подтверждение оплаты картой не начато.");
         return s;
       }(),
       {run(0, {"0.00", "10.00"})},
       window,
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Judge(c.seen, Did{c.runs}, c.expect).has_value(), c.mismatch) << c.name;
}

TEST(FaultDayOracle, FaultNamesReadBack) {
  EXPECT_EQ(faultday::ParseFaults("delay,drop"),
            (std::vector<faultday::Fault>{faultday::Fault::Delay, faultday::Fault::Drop}));
  // A valid name does not save a list with an unknown one; the result is empty, not just the
  // delay.
  EXPECT_TRUE(faultday::ParseFaults("delay,nothing").empty());
  EXPECT_TRUE(faultday::ParseFaults("").empty());
  EXPECT_GT(faultday::ParseFaults("all").size(), 10u);
  // Each kind's name must parse back to that kind alone, which ties the two functions to the same
  // table. A kind missing from it would not show up here, as "all" is read from that table too.
  for (faultday::Fault f : faultday::ParseFaults("all"))
    EXPECT_EQ(faultday::ParseFaults(faultday::FaultName(f)), std::vector<faultday::Fault>{f});
}

// A day's first steps under the faults the program passes, by seed.
class ShortDays : public faultday::FaultDay, public ::testing::WithParamInterface<uint64_t> {};

// The lower bounds keep the test from passing on a day where little happened. A day has at least
// 20 steps, so more than 10 commands are sure to run, and with a fault on about 40 percent of 30
// steps some 12 are to be expected.
TEST_P(ShortDays, LandedFaultsGiveNoMismatch) {
  const faultday::Figures fig = runDay(GetParam(), faultday::ParseFaults("landed"), false, 30);
  for (const faultday::Mismatch& m : fig.found) ADD_FAILURE() << faultday::MismatchLine(m);
  EXPECT_EQ(fig.twice, 0);
  EXPECT_GT(fig.commands, 10);
  EXPECT_GT(fig.faults, 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShortDays, ::testing::Values(1u, 2u));

// Days on which the campaign once found a mismatch, each replayed under the
// fault kinds that found it; mended, they give none.
struct Mended {
  const char* what;  // what the user saw and the register did, before the mending
  uint64_t seed;
  const char* faults;
  // Steps count from 0, so a mismatch at step 12 needs 13 steps to be replayed.
  int steps;  // the day's steps up to the last of them
};
// A row replays its day only while the draws stay the same. A new command, another weight or a
// reordered fault list leads the seed elsewhere, and the row may then pass without reaching its
// case.
const Mended kMended[] = {
    {"noise after the ACK: the command sent again and run three times (steps 8, 12)", 200, "noise",
     13},
    {"noise after the ACK: a sale item sold three times, 125.00 shown, 375.00 on the receipt "
     "(step 13); a journal copy and a Z report printed but shown refused as busy (steps 23, 39)",
     204, "noise", 40},
    {"a line slower than the answer: a tender and a request done, shown still running "
     "(steps 11, 12)",
     403, "slow-line", 13},
    {"an answer later than the time-out: a shift opening, a non-fiscal document and a request "
     "done, shown still running (steps 2, 3, 4)",
     1300, "delay", 5},
    {"an answer lost after the ACK: a receipt opening and two sales done, shown still running "
     "(steps 1, 3, 4)",
     1301, "drop", 5},
    {"a command longer than the time-out: a shift opening, a non-fiscal document and a request "
     "done, shown still running (steps 2, 3, 4)",
     1300, "long", 5},
    {"a journal copy of a long document printed, shown still running (step 43)", 7059,
     "short-delay,nak,noise,refuse,close,silence,slow-line,restart", 44},
    {"the link closed mid-answer: an EKLZ report, a receipt and its sale done, shown only as "
     "the closed link, and the report printed again (steps 4, 5, 8, 10)",
     1401, "close-mid", 11},
    {"answers damaged beyond the repeats: a receipt closing done, shown only as a bad check "
     "(step 11)",
     50000, "corrupt", 12},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Mended; without it
// a failing row would be printed as raw bytes.
void PrintTo(const Mended& m, std::ostream* os) { *os << m.faults << ", day " << m.seed; }

class MendedDays : public faultday::FaultDay, public ::testing::WithParamInterface<Mended> {};

TEST_P(MendedDays, GiveNoMismatch) {
  const Mended& m = GetParam();
  // Reporting is off because the loop below turns each mismatch into a test failure, with the
  // row's history in front.
  const faultday::Figures fig = runDay(m.seed, faultday::ParseFaults(m.faults), false, m.steps);
  for (const faultday::Mismatch& found : fig.found)
    ADD_FAILURE() << m.what << ": " << faultday::MismatchLine(found);
  EXPECT_EQ(fig.twice, 0) << m.what;
  // Also catches a misspelt kind in a row: ParseFaults would return an empty list, no fault would
  // be armed, and the day would otherwise pass for nothing.
  EXPECT_GT(fig.faults, 0) << m.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, MendedDays, ::testing::ValuesIn(kMended),
                         [](const ::testing::TestParamInfo<Mended>& i) {
                           // The index is needed because test names must be unique and seed 1300
                           // stands in two rows, which become seed1300_3 and seed1300_5.
                           return "seed" + std::to_string(i.param.seed) + "_" +
                                  std::to_string(i.index);
                         });

}  // namespace
