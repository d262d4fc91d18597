// The electronic journal of the register model: what it keeps of the paper,
// its refusals by state, its pages and the journal over a restart.
#include "Journal.h"
#include "RegisterClient.h"

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;

// The order is a contract: the refusals test casts 0, 1 and 2 to these values and uses the same
// number as the index into a row's refusal array.
enum class At { Empty, Kept, DocumentOpen };

// Kept: a shift opening (document 1), a receipt (2) and the Z report (3).
void reach(Register& r, At at) {
  // Empty needs no command at all: a newly made register has nothing in its journal.
  if (at == At::Empty) return;
  // An ASSERT in a helper returns from the helper only, so after a failure here the calling test
  // still runs on with a half-prepared register.
  ASSERT_EQ(r.receipt(0, {{"10", 1000}}, {{0, "10"}}), 0u);
  ASSERT_EQ(r.error(cmd::ShiftClose), 0u);
  if (at == At::DocumentOpen) {
    ASSERT_EQ(r.open(), 0u);
  }
}

struct Row {
  const char* name;
  uint8_t code;
  Fields args;
  std::array<unsigned, 3> refusal;  // Empty, Kept, DocumentOpen
};

constexpr unsigned kOk = 0, kDoc = KKT_R_DOC_OPEN, kEmpty = KKT_R_EJ_EMPTY, kNone = KKT_R_NOT_FOUND;

// An open document is reported before a missing one: shift 5 gives kNone when the journal is kept
// but kDoc while a document is open. Page reads and the state query print nothing on the tape and
// are answered with a document open too. Erasing an empty journal succeeds.
const Row kRows[] = {
    {"last document", cmd::PrintEjournal, {}, {kEmpty, kOk, kDoc}},
    {"this shift", cmd::EJPrint, {}, {kEmpty, kOk, kDoc}},
    {"shift 1", cmd::EJPrintEx, {"1"}, {kEmpty, kOk, kDoc}},
    {"shift 5", cmd::EJPrintEx, {"5"}, {kEmpty, kNone, kDoc}},
    {"all day", cmd::EJTimeReport, {"0000", "2359"}, {kEmpty, kOk, kDoc}},
    {"another day", cmd::EJDateTimeReport, {"0000", "2359", "010100"}, {kEmpty, kNone, kDoc}},
    {"numbers", cmd::EJNoReport, {"2", "3"}, {kEmpty, kOk, kDoc}},
    {"one document", cmd::EJNoDoc, {"2"}, {kEmpty, kOk, kDoc}},
    {"Z report", cmd::EJZreport, {"1"}, {kEmpty, kOk, kDoc}},
    {"page 1", cmd::EJReadPageEx, {"1"}, {kEmpty, kOk, kOk}},
    {"page 9", cmd::EJReadPageEx, {"9"}, {kEmpty, kNone, kNone}},
    {"state", cmd::GetEJParam, {}, {kOk, kOk, kOk}},
    {"erase", cmd::EJErase, {}, {kOk, kOk, kDoc}},
};

TEST(JournalRefusals, EachCommandInEachState) {
  for (const Row& row : kRows) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(row.name) + " in state " + std::to_string(i));
      // Every cell gets its own register, since a row such as the erase or a print changes the
      // journal that the next row would meet.
      Register r;
      reach(r, At(i));
      EXPECT_EQ(r.error(row.code, row.args), row.refusal[std::size_t(i)]);
    }
  }
  Register r;
  // In the Kept state these commands succeed with good arguments, so a refusal below can come only
  // from the arguments.
  reach(r, At::Kept);
  // Each value is just past a limit or badly written: hour 24, minute 60, 31 February, pages 0 and
  // 1025 around the range 1 to 1024, and numbers with a sign.
  for (const auto& [code, args] :
       std::vector<std::pair<uint8_t, Fields>>{{cmd::EJTimeReport, {"2400", "2359"}},
                                               {cmd::EJTimeReport, {"0060", "2359"}},
                                               {cmd::EJDateTimeReport, {"0000", "2359", "310224"}},
                                               {cmd::EJReadPageEx, {"0"}},
                                               {cmd::EJReadPageEx, {"1025"}},
                                               {cmd::EJReadPageEx, {"+1"}},
                                               {cmd::EJPrintEx, {"-1"}}})
    EXPECT_EQ(r.error(code, args), unsigned(KKT_R_PARAM)) << int(code) << " " << args[0];
  // A refused command must leave nothing open or locked, so a receipt can still be started.
  ASSERT_EQ(r.open(), 0u);
}

TEST(Journal, KeepsEachDocumentWithItsNumberShiftAndLinesButNotItsOwnPrints) {
  Register r;
  reach(r, At::Kept);
  // This print takes document number 4 and the one after it number 5, which the range query
  // further down relies on.
  EXPECT_EQ(r.error(cmd::EJPrint), 0u);
  // The tape only grows, so its length at this point marks where the next print begins.
  const auto before = r.server.printed().size();
  ASSERT_EQ(r.error(cmd::EJNoDoc, {"2"}), 0u);
  const auto printed = r.server.printed();
  std::vector<std::string> copy(printed.begin() + long(before), printed.end());
  // the receipt whole, between the print's title and its count
  EXPECT_EQ(copy[0], "ЭЛЕКТРОННЫЙ ЖУРНАЛ");
  EXPECT_NE(std::find(copy.begin(), copy.end(), kktemu::labelled("ИТОГ", "=10.00")), copy.end());
  EXPECT_EQ(copy[copy.size() - 2], kktemu::labelled("ДОКУМЕНТОВ", "1"));
  // prints take through numbers (4, 5) but are not kept
  EXPECT_EQ(r.error(cmd::EJNoReport, {"4", "5"}), unsigned(KKT_R_NOT_FOUND));
  const Fields state = dataOf(r.call(cmd::GetEJParam));
  EXPECT_EQ(state[0], "1024");
  EXPECT_EQ(state[1], "0");
  // A page comes back as one field for each line, still in CP866, and so is converted before it is
  // compared.
  const auto page1 = dataOf(r.call(cmd::EJReadPageEx, {"1"}));
  EXPECT_EQ(page1.size(), std::size_t(kktemu::Journal::kPageLines));
  EXPECT_EQ(kktemu::fromCp866(page1.at(0)), kktemu::labelled("ОТКРЫТИЕ СМЕНЫ", "00001"));
}

class JournalState : public StateDirTest {};

TEST_F(JournalState, KeptOverARestart) {
  kktemu::Options o = Register::noPrintTime();
  o.stateFile = file;
  Fields page, state;
  {
    // The inner scope ends the first register before the second one reads the same state file.
    Register r(o);
    reach(r, At::Kept);
    page = dataOf(r.call(cmd::EJReadPageEx, {"1"}));
    state = dataOf(r.call(cmd::GetEJParam));
  }
  Register r(o);
  EXPECT_EQ(dataOf(r.call(cmd::EJReadPageEx, {"1"})), page);
  EXPECT_EQ(dataOf(r.call(cmd::GetEJParam)), state);
  // Equal pages alone would not show that the documents can still be looked up by shift, so the Z
  // report is printed as well.
  EXPECT_EQ(r.error(cmd::EJZreport, {"1"}), 0u);
}

TEST(JournalText, BrokenPartsAreNotRead) {
  kktemu::Journal j;
  // A header holds two numbers, then year, month, day, hour and minute, and last the count of text
  // lines that follow. Here 2 announces "line one" and "line two".
  ASSERT_TRUE(j.fromText("3 1 2024 5 3 10 0 2\nline one\nline two\n"));
  EXPECT_EQ(j.lineCount(), 2u);
  // Writing must give back exactly what was read, or the state file would change with each
  // restart.
  EXPECT_EQ(j.toText(), "3 1 2024 5 3 10 0 2\nline one\nline two\n");
  for (const char* bad : {"3 1 2024 5 3 10 0 3\nline one\n",        // fewer lines than said
                          "3 1 2024 2 30 10 0 0\n",                 // no such date
                          "3 1 2024 5 3 24 0 0\n",                  // no such time
                          "3 1 2024 5 3 10 0 0 9\n",                // a field too many
                          "3 1 2024 5 3 10 0 1\nline\x1c field\n",  // a control byte
                          "3 1 2024 5 3 10 0 -16\n",               // a count that wraps round
                          "-1 1 2024 5 3 10 0 0\n",                // a number that would wrap round
                          "3 1 2024 5 3 10 0 +1\nline\n",          // a sign the writer never writes
                          "3 x\n"}) {
    kktemu::Journal k;
    EXPECT_FALSE(k.fromText(bad)) << bad;
    // A failed read leaves no part behind, even where the header was good and only a later line
    // was broken.
    EXPECT_TRUE(k.empty());
  }
}

}  // namespace
