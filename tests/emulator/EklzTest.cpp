// The EKLZ of the register model: its refusals by state, the check codes of
// the documents, the corrections and the archive over a restart.
#include <fstream>
#include <functional>

#include "Eklz.h"
#include "FiscalMemory.h"
#include "RegisterClient.h"

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;

// The register in one of the states the EKLZ commands meet.
enum class At { Unregistered, Blank, ShiftOpen, DocumentOpen, Active, Closed };

// The states build on each other: each later one passes through the steps of the earlier ones and
// returns when its own is reached. Activation takes check code 1, the cash paid in takes none,
// then come the sale with 2, the return with 3 and the shift's close with 4. A failed ASSERT
// leaves this function only, not the calling test.
void reach(Register& r, At at) {
  if (at == At::Unregistered) return;
  ASSERT_EQ(r.error(cmd::FiscalizationNew, {"0", "1", "1", "1", "", "0", "0"}), 0u);
  if (at == At::Blank) return;
  ASSERT_EQ(r.error(cmd::EKLActivization), 0u);
  ASSERT_EQ(r.error(cmd::ToCashEx, {"100", ""}), 0u);
  ASSERT_EQ(r.receipt(0, {{"10", 1000}}, {{0, "10"}}), 0u);  // check code 2
  ASSERT_EQ(r.receipt(1, {{"5", 1000}}, {{0, "5"}}), 0u);    // 3
  if (at == At::ShiftOpen) return;
  // The document is opened inside the running shift, so this state also has an open shift.
  if (at == At::DocumentOpen) {
    ASSERT_EQ(r.open(), 0u);
    return;
  }
  ASSERT_EQ(r.error(cmd::ShiftClose), 0u);  // 4
  if (at == At::Closed) {
    ASSERT_EQ(r.error(cmd::EKLClose), 0u);
  }
}

// One command with good arguments and its expected result in the six states. The array follows the
// order of At.
struct Row {
  const char* name;
  uint8_t code;
  std::vector<std::string> args;
  // refusal in Unregistered, Blank, ShiftOpen, DocumentOpen, Active, Closed
  std::array<unsigned, 6> refusal;
};

// Short names that keep the table below readable as columns.
constexpr unsigned kOk = 0, kDoc = KKT_R_DOC_OPEN, kOff = KKT_R_EKLZ_INACTIVE,
                   kOn = KKT_R_EKLZ_ACTIVE, kShut = KKT_R_EKLZ_CLOSED, kOpen = KKT_R_SHIFT_OPEN,
                   kNone = KKT_R_NOT_FOUND;

// Read across, the rows also fix which refusal wins. With a document open, closing gives kDoc
// although the shift is open too, and activation gives kDoc although the EKLZ is already active.
// Shift 1 has no totals until it is closed (kNone), while its control tape can be read before
// that. The last check code, the document lines and the corrections are answered even with a
// document open.
const Row kRows[] = {
    {"activation", cmd::EKLActivization, {}, {KKT_R_NOT_FISCAL, kOk, kOn, kDoc, kOn, kShut}},
    {"closing", cmd::EKLClose, {}, {kOff, kOff, kOpen, kDoc, kOk, kShut}},
    {"activation total", cmd::EKLActivizationReport, {}, {kOff, kOff, kOk, kDoc, kOk, kOk}},
    {"shift totals", cmd::EKLEJournalTotal, {"1"}, {kOff, kOff, kNone, kDoc, kOk, kOk}},
    {"control tape", cmd::EKLEJournalReport, {"1"}, {kOff, kOff, kOk, kDoc, kOk, kOk}},
    {"by dates",
     cmd::EKLShiftsDateReport,
     {"1", "010124", "311229"},
     {kOff, kOff, kOk, kDoc, kOk, kOk}},
    {"by shifts", cmd::EKLShiftsNumReport, {"0", "1", "9"}, {kOff, kOff, kOk, kDoc, kOk, kOk}},
    {"by check code", cmd::EKLKPKReport, {"00000002"}, {kOff, kOff, kOk, kDoc, kOk, kOk}},
    {"last check code", cmd::GetLastKPK, {}, {kOff, kOff, kOk, kOk, kOk, kOk}},
    {"document lines", cmd::GetLastDoc, {"2"}, {kOff, kOff, kOk, kOk, kOk, kOk}},
    {"corrections", 0x0A, {}, {kOff, kOff, kOk, kOk, kOk, kOk}},
    {"reset", 0x0B, {kktwire::escape(std::string(1, '\0'))}, {kOff, kOff, kOk, kDoc, kOk, kShut}},
};

TEST(EklzRefusals, EachCommandInEachState) {
  // Must keep the column order of Row::refusal, since the same index picks the state and the
  // expected code.
  const At states[] = {At::Unregistered, At::Blank,  At::ShiftOpen,
                       At::DocumentOpen, At::Active, At::Closed};
  for (const Row& row : kRows) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::string(row.name) + " in state " + std::to_string(i));
      // A new register for each of the 12 x 6 = 72 pairs, so no command sees what an earlier one
      // changed.
      Register r;
      reach(r, states[i]);
      // Counted after reach(), which prints documents of its own. A refused command must add no
      // line to the tape.
      const auto printedBefore = r.server.printed().size();
      EXPECT_EQ(r.error(row.code, row.args), row.refusal[std::size_t(i)]);
      if (row.refusal[std::size_t(i)] != kOk) {
        EXPECT_EQ(r.server.printed().size(), printedBefore);
      }
    }
  }
}

TEST(EklzRefusals, ArgumentsOutOfRange) {
  Register r;
  reach(r, At::Active);
  // In state Active these commands are accepted with good arguments, so the refusals come from the
  // values: a kind of 2, 31 February, a sign in a number, a letter, an empty or absent field.
  const std::pair<uint8_t, std::vector<std::string>> bad[] = {
      {cmd::EKLShiftsDateReport, {"2", "010124", "311224"}},
      {cmd::EKLShiftsDateReport, {"0", "310224", "311224"}},
      {cmd::EKLShiftsNumReport, {"-1", "1", "2"}},
      {cmd::EKLKPKReport, {""}},
      {cmd::EKLKPKReport, {"+2"}},
      {cmd::GetLastDoc, {"12a"}},
      {cmd::EKLEJournalReport, {"-1"}},
      {0x0B, {"\x10\x50"}},  // payment 16
      {0x0B, {}},
  };
  for (const auto& [code, args] : bad)
    EXPECT_EQ(r.error(code, args), unsigned(KKT_R_PARAM)) << int(code);
  // Well formed but not there: the check codes end at 4 and shift 1 is the only one, so these give
  // KKT_R_NOT_FOUND and not KKT_R_PARAM.
  EXPECT_EQ(r.error(cmd::EKLKPKReport, {"5"}), unsigned(KKT_R_NOT_FOUND));
  EXPECT_EQ(r.error(cmd::EKLEJournalTotal, {"2"}), unsigned(KKT_R_NOT_FOUND));
  EXPECT_EQ(r.error(cmd::EKLEJournalReport, {"7"}), unsigned(KKT_R_NOT_FOUND));
}

TEST(Eklz, DocumentsCorrectionsAndStatus) {
  Register r;
  reach(r, At::Active);
  EXPECT_EQ(dataOf(r.call(cmd::GetLastKPK)), Fields{"00000004"});
  // Check code 3 is the return of 5.00 made in reach(). Its lines come in CP866 and are converted
  // before they are compared.
  const auto doc = dataOf(r.call(cmd::GetLastDoc, {"3"}));
  ASSERT_EQ(doc.size(), 4u);
  EXPECT_EQ(kktemu::fromCp866(doc[1]), kktemu::labelled("ИТОГ", "=5.00"));
  // the storno sales of the receipts made while active
  EXPECT_EQ(dataOf(r.call(0x0A)), (Fields{"5.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(std::stoi(r.call(cmd::GetNumbers).fields[2]) & 0x0010, 0x0010);  // EKLZ active
  // The argument is one zero byte, escaped for the wire. The reset clears the 5.00 that the return
  // had left.
  EXPECT_EQ(r.error(0x0B, {kktwire::escape(std::string(1, '\0'))}), 0u);
  EXPECT_EQ(dataOf(r.call(0x0A)), (Fields{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(r.error(cmd::EKLClose), 0u);
  EXPECT_EQ(std::stoi(r.call(cmd::GetNumbers).fields[2]) & 0x0010, 0);
  // receipts go on without check codes once the archive is closed
  const auto before = r.server.printed().size();
  EXPECT_EQ(r.receipt(0, {{"1", 1000}}, {{0, "1"}}), 0u);
  for (size_t i = before; i < r.server.printed().size(); ++i)
    EXPECT_EQ(r.server.printed()[i].find("ЭКЛЗ"), std::string::npos);
}

class EklzState : public StateDirTest {};

TEST_F(EklzState, ArchiveSurvivesARestart) {
  kktemu::Options o = Register::noPrintTime();
  o.stateFile = file;
  Fields doc, last, corrections;
  {
    // This register is gone at the end of the block; the next one knows the archive from the state
    // file only.
    Register r(o);
    reach(r, At::Active);
    doc = dataOf(r.call(cmd::GetLastDoc, {"2"}));
    corrections = dataOf(r.call(0x0A));
  }
  Register r(o);
  EXPECT_EQ(dataOf(r.call(cmd::GetLastDoc, {"2"})), doc);
  EXPECT_EQ(dataOf(r.call(0x0A)), corrections);
  // Not only the documents but the stage too is restored: a second activation is refused as it was
  // before the restart.
  EXPECT_EQ(r.error(cmd::EKLActivization), unsigned(KKT_R_EKLZ_ACTIVE));
  // The mark in the fiscal memory has to come back together with the archive; the next test shows
  // what happens when the two disagree.
  EXPECT_EQ(r.server.fiscalMemory()[kktemu::FiscalMemory::kEklzBase], 'A');
}

TEST_F(EklzState, AnArchiveTheFiscalMemoryDoesNotKnowStopsTheStart) {
  kktemu::Options o = Register::noPrintTime();
  o.stateFile = file;
  {
    Register r(o);
    reach(r, At::Active);
  }
  {
    std::ifstream in(file);
    std::string line, kept;
    // Copies the state file without its fm= line, so the archive keeps its documents while the
    // fiscal memory starts blank.
    while (std::getline(in, line))
      if (line.rfind("fm=", 0) != 0)
        kept += line + "\n";  // the fiscal memory left out: a blank one
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the server reads it.
    std::ofstream(file) << kept;
  }
  // The start is refused with an exception instead of running on with two halves that do not
  // match.
  EXPECT_THROW(kktemu::Server{o}, std::runtime_error);
}

TEST(EklzText, BrokenPartsAreNotRead) {
  kktemu::Eklz e;
  EXPECT_TRUE(e.fromText(e.toText()));
  std::string zeros;
  for (int i = 0; i < 64; ++i) zeros += " 0";
  // Builds a text from a head line, at most one document line filled up with eight zeros, and a
  // line of 64 corrections.
  const auto text = [&](const std::string& head, const std::string& doc) {
    return head + "\n" + (doc.empty() ? "" : "d " + doc + " 0 0 0 0 0 0 0 0\n") + "c" + zeros;
  };
  // The first number counts the documents from 1, the third is the kind and the sixth to eighth
  // are the date. Kind 7 is accepted as the activation.
  const std::string doc = "1 5 7 0 1 2024 5 3 10 0";
  // The good text has to pass first, so each text below fails for its one change and not for a
  // mistake in the builder.
  ASSERT_TRUE(e.fromText(text("1 0000012345", doc)));
  EXPECT_EQ(e.lastKpk(), 1u);
  const std::string bad[] = {
      text("3 0000012345", ""),                          // no such stage
      text("1 123", ""),                                 // a short number
      text("1 00000123a4", ""),                          // not digits
      text("0 0000012345", doc),                         // blank, with a document
      text("1 0000012345", "2 5 7 0 1 2024 5 3 10 0"),   // numbers not from 1
      text("1 0000012345", "1 5 7 0 1 2024 2 30 10 0"),  // no such date
      text("1 0000012345", "1 5 9 0 1 2024 5 3 10 0"),   // no such kind
      "1 0000012345\nc 1 2",                             // too few corrections
      text("1 0000012345", "") + " 7",                   // one too many
      text("1 0000012345", ""),                          // active, without its activation
      text("1 0000012345", "1 5 0 0 1 2024 5 3 10 0"),   // a receipt first
  };
  for (const std::string& b : bad) {
    // A fresh archive each time, so a last check code of 0 shows that nothing of the broken text
    // was kept.
    kktemu::Eklz k;
    EXPECT_FALSE(k.fromText(b)) << b;
    EXPECT_EQ(k.lastKpk(), 0u);
  }
}

}  // namespace
