// The non-fiscal receipt and the free document sent in blocks: refusals by
// what is open, the tape, the bytes of the document and the counters.
#include <algorithm>

#include "RegisterClient.h"
#include "RefusalNames.h"

using namespace emutest;

namespace {

using namespace kktemu::codes;

// The values index both kOpenNames and Row::expected, and kOpens is their size. The order matters
// to reach as well, which treats everything above FiscalReceipt as opened by a single command
// without arguments.
enum Open { Nothing, FiscalReceipt, NonFiscalReceipt, FreeDocument, kOpens };
const char* const kOpenNames[kOpens] = {"nothing", "a fiscal receipt", "a non-fiscal receipt",
                                        "a free document"};

void reach(Register& r, Open o) {
  // Only the last two entries are sent from this table; a fiscal receipt goes through open()
  // because its command needs arguments.
  const uint8_t openers[kOpens] = {0, cmd::StartReceiptPlus, cmd::StartReceiptNF, cmd::OpenFDoc};
  if (o == FiscalReceipt) {
    ASSERT_EQ(r.open(), 0u);
  } else if (o > FiscalReceipt) {
    ASSERT_EQ(r.error(openers[o]), 0u);
  }
}

// The command takes ten fields at once, so unused lines are sent as empty fields.
const std::vector<std::string> kTenLines = {"a", "b", "", "", "", "", "", "", "", ""};

struct Row {
  const char* name;
  uint8_t code;
  std::vector<std::string> args;
  unsigned expected[kOpens];  // nothing, fiscal receipt, non-fiscal receipt, free document
};

// The refusals follow a pattern. A command that starts something gets DO whenever anything is
// open. A line, block or close gets ND when no non-fiscal document is open, a fiscal receipt
// included, and SQ when the open one is of the other non-fiscal kind. The counters can be read at
// any time.
const Row kRows[] = {
    {"StartReceiptNF", cmd::StartReceiptNF, {}, {OK, DO, DO, DO}},
    {"LineReceiptNF", cmd::LineReceiptNF, {"x"}, {ND, ND, OK, SQ}},
    {"LinesReceiptNF", cmd::LinesReceiptNF, kTenLines, {ND, ND, OK, SQ}},
    {"CloseReceiptNF", cmd::CloseReceiptNF, {}, {ND, ND, OK, SQ}},
    {"OpenFDoc", cmd::OpenFDoc, {}, {OK, DO, DO, DO}},
    {"PrintFDoc", cmd::PrintFDoc, {"block"}, {ND, ND, SQ, OK}},
    {"CloseFDoc", cmd::CloseFDoc, {}, {ND, ND, SQ, OK}},
    // nothing fiscal starts while a non-fiscal document is open
    {"StartReceiptPlus", cmd::StartReceiptPlus, {"0", "1", "", "", "", ""}, {OK, DO, DO, DO}},
    {"FreeDoc", cmd::FreeDoc, {"text"}, {OK, DO, DO, DO}},
    {"ToCashEx", cmd::ToCashEx, {"1", ""}, {OK, DO, DO, DO}},
    {"XReport", cmd::XReport, {}, {OK, DO, DO, DO}},
    {"ShiftOpen", cmd::ShiftOpen, {""}, {OK, DO, DO, DO}},
    {"ItemReceiptEx", cmd::ItemReceiptEx, {"x", "", "", "", "", "1", "1000", "1"}, {ND, OK, ND, ND}},
    {"GetCounters", cmd::GetCounters, {}, {OK, OK, OK, OK}},
};

TEST(NonFiscalStates, RefusalsByWhatIsOpen) {
  for (const Row& row : kRows) {
    for (int o = 0; o < kOpens; ++o) {
      Register r;
      reach(r, Open(o));
      // Counted after reach, so that what the opening itself printed is not blamed on the command
      // under test.
      const auto printed = r.server.printed().size();
      const unsigned got = r.error(row.code, row.args);
      EXPECT_EQ(got, row.expected[o]) << row.name << " with " << kOpenNames[o] << " open";
      // Accepted commands may or may not print, so the tape is compared for refusals only.
      if (got != 0) {
        EXPECT_EQ(r.server.printed().size(), printed) << row.name << " refused but printed";
      }
    }
  }
}

TEST_F(RegisterTest, NonFiscalReceiptPrintsItsLinesAndIsCounted) {
  const auto before = dataOf(reg.call(cmd::GetCounters));
  ASSERT_EQ(reg.error(cmd::StartReceiptNF), 0u);
  ASSERT_EQ(reg.error(cmd::LineReceiptNF, {cp866("Первая строка")}), 0u);
  // Fields 1 and 3 to 9 stay empty. The blank between two texts is printed, while those after the
  // last text are not, as the expected body shows.
  std::vector<std::string> ten(10);
  ten[0] = cp866("один");
  ten[2] = std::string(50, 'x');  // wider than the tape: two lines
  ASSERT_EQ(reg.error(cmd::LinesReceiptNF, ten), 0u);
  // The refusal must not end the receipt: the close that follows still succeeds, and no y reaches
  // the tape.
  EXPECT_EQ(reg.error(cmd::LineReceiptNF, {std::string(81, 'y')}), unsigned(KKT_R_PARAM));
  ASSERT_EQ(reg.error(cmd::CloseReceiptNF), 0u);

  const auto lines = reg.server.printed();
  ASSERT_GE(lines.size(), 6u);
  // The last six lines are five of text and the closing stamp. The 50 characters take two of the
  // five, 40 and 10.
  const std::vector<std::string> body(lines.end() - 6, lines.end() - 1);
  EXPECT_EQ(body, (std::vector<std::string>{"Первая строка", "один", "", std::string(40, 'x'),
                                            std::string(10, 'x')}));
  EXPECT_NE(lines.back().find("ДОК. 00001"), std::string::npos) << lines.back();
  EXPECT_NE(lines[lines.size() - 7].find("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"), std::string::npos);

  const auto after = dataOf(reg.call(cmd::GetCounters));
  EXPECT_EQ(std::stoi(after[0]), std::stoi(before[0]) + 1);  // documents
  EXPECT_EQ(after[1], before[1]);                            // receipts
  EXPECT_EQ(after[5], before[5]);                            // free documents
  EXPECT_EQ(reg.open(), 0u);  // a fiscal receipt may follow
}

TEST_F(RegisterTest, FreeDocumentTakesBlocksOfAnyBytes) {
  std::string doc;
  for (int i = 0; i < 2500; ++i) doc += char(i % 256);  // every byte, 00h included
  doc += cp866("\nКОНЕЦ СТРОКИ\n");
  ASSERT_EQ(reg.error(cmd::OpenFDoc), 0u);
  // The text is 2500 bytes plus 14, so it goes in blocks of 1000, 1000 and 514. It is cut before
  // escaping, so the limit of 1000 counts bytes of the document and not of the frame.
  for (std::size_t at = 0; at < doc.size(); at += 1000)
    ASSERT_EQ(reg.error(cmd::PrintFDoc, {kktwire::escape(doc.substr(at, 1000))}), 0u) << at;
  // Neither an empty block nor one of 1001 bytes is taken, and neither spoils the document, which
  // is compared byte for byte after the close.
  EXPECT_EQ(reg.error(cmd::PrintFDoc, {""}), unsigned(KKT_R_PARAM));
  EXPECT_EQ(reg.error(cmd::PrintFDoc, {std::string(1001, 'z')}), unsigned(KKT_R_PARAM));
  EXPECT_EQ(reg.server.lastFreeDocument(), "");  // printed when it is closed
  ASSERT_EQ(reg.error(cmd::CloseFDoc), 0u);
  EXPECT_EQ(reg.server.lastFreeDocument(), doc);
  const auto lines = reg.server.printed();
  // The newlines around this text end the run of raw bytes, so it stands as a line of its own.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "КОНЕЦ СТРОКИ"), lines.end());

  // an empty document prints only its stamp
  const auto printed = reg.server.printed().size();
  ASSERT_EQ(reg.error(cmd::OpenFDoc), 0u);
  ASSERT_EQ(reg.error(cmd::CloseFDoc), 0u);
  EXPECT_EQ(reg.server.printed().size(), printed + 1);
  EXPECT_EQ(reg.server.lastFreeDocument(), "");
  const auto counters = dataOf(reg.call(cmd::GetCounters));
  // Both documents count although the second was empty; the refused blocks add nothing.
  EXPECT_EQ(counters[0], "2");  // documents
  EXPECT_EQ(counters[5], "2");  // free documents on the tape
}

}  // namespace
