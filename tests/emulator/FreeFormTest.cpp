// Free-form fiscal documents: refusals by the step a build has reached and by
// what else is open, the range checks, the printed document with its
// requisites at their lines and columns, and the numbers and totals it
// advances; department documents against the department table.
#include <algorithm>

#include "RegisterClient.h"
#include "RegisterModel.h"
#include "areas/FreeFormArea.h"
#include "RefusalNames.h"

using namespace emutest;

namespace {

using namespace kktemu::codes;

using Args = std::vector<std::string>;

// A line, a column and an attribute, repeated for count positions, the
// position i on line i + 1 from column 1.
Args positions(int count) {
  // Requisite n takes three entries from index 3 * (n - 1): line, column, attribute. positions(2)
  // gives 1, 1, 0, 2, 1, 0. The tests below change single entries by this arithmetic.
  Args a;
  for (int i = 0; i < count; ++i) a.insert(a.end(), {std::to_string(i + 1), "1", "0"});
  return a;
}

// type 0, payment 0, flip 0, one page, copies 2 x 1, offsets 44 and 3, gap 24, sum
Args openArgs(const std::string& sum = "1250") { return {"0", "0", "0", "1", "2", "1", "44", "3", "24", sum}; }
// Unlike openArgs() this list has no payment, as payments are added by a command of their own, and
// its sum is written with a decimal point: 12.50 here is 1250 there.
Args openPlusArgs(const std::string& department = "1", const std::string& goods = "2",
                  const std::string& sum = "12.50") {
  return {"0", "0", "1", "2", "1", "44", "3", "24", department, goods, sum};
}
// The fourth argument is the print mode: with 3, used here, the text appears on the document that
// lastDocument() returns, while with 2 it does not.
Args freeArgs(const std::string& line, const std::string& col, const std::string& text = "Текст") {
  return {line, col, "0", "3", "0", cp866(text)};
}

// Drives the register model directly, without a server or a line. A command goes through check()
// before run(), so a test sees refusals of bad arguments and refusals by state through the same
// call.
class Model {
public:
  Model() : model("KWTB") {}
  kktemu::Reply run(uint8_t code, Args args = {}) {
    kktwire::Command c{"KWTB", '!', code, std::move(args)};
    // A refusal by check() returns here with no data, and run() is not reached.
    if (unsigned e = model.check(c)) return {e, {}};
    return model.run(c);
  }
  unsigned error(uint8_t code, Args args = {}) { return run(code, std::move(args)).error; }
  kktemu::FreeFormArea& area() { return model.area<kktemu::FreeFormArea>(); }
  // The order is document, receipt, slip; the tests index the result by it.
  std::vector<std::string> numbers() { return run(cmd::GetNumbers).data; }

  kktemu::RegisterModel model;
};

// What a build has reached before the command of a row is sent.
enum Reached { Nothing, Opened, Positioned, FreeFields, ReceiptOpen, OtherFamily, kReached };
const char* const kReachedNames[kReached] = {"nothing", "opened", "positions", "free fields",
                                             "a receipt open", "a КПК build open"};

// Brings a new model to the given state through real commands, each asserted to succeed. It
// returns void because the ASSERT macros need that.
void reach(Model& m, Reached r) {
  // ReceiptOpen and OtherFamily are greater than FreeFields, so without these early returns they
  // would also go through the plain build's steps below.
  if (r == ReceiptOpen) {
    ASSERT_EQ(m.error(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""}), 0u);
    return;
  }
  if (r == OtherFamily) {
    ASSERT_EQ(m.error(cmd::OpenFiscalDoc77, openArgs()), 0u);
    return;
  }
  if (r >= Opened) {
    ASSERT_EQ(m.error(cmd::OpenFiscalDoc, openArgs()), 0u);
  }
  if (r >= Positioned) {
    ASSERT_EQ(m.error(cmd::AddPosField, positions(7)), 0u);
  }
  if (r >= FreeFields) {
    ASSERT_EQ(m.error(cmd::AddFreeField, freeArgs("10", "1")), 0u);
  }
}

struct Row {
  const char* name;
  uint8_t code;
  Args args;
  // Indexed by Reached, one expected error for each state.
  unsigned expected[kReached];
};

// Reading the table: DO refuses a start while something is already open, ND a step whose own
// family has no open build, and SQ a step that comes too early or too late in an open build.
// CloseFreeDoc succeeds in each state, also with nothing open.
TEST(FreeFormStates, RefusalsByTheStepReachedAndWhatElseIsOpen) {
  const Row rows[] = {
      {"OpenFiscalDoc", cmd::OpenFiscalDoc, openArgs(), {OK, DO, DO, DO, DO, DO}},
      {"AddPosField", cmd::AddPosField, positions(7), {ND, OK, SQ, SQ, ND, ND}},
      {"AddFreeField", cmd::AddFreeField, freeArgs("12", "1"), {ND, SQ, OK, OK, ND, ND}},
      {"PrintFiscalReceipt", cmd::PrintFiscalReceipt, {}, {ND, SQ, OK, OK, ND, ND}},
      {"PrintFiscalSlip", cmd::PrintFiscalSlip, {}, {ND, SQ, OK, OK, ND, ND}},
      {"CloseFreeDoc", cmd::CloseFreeDoc, {}, {OK, OK, OK, OK, OK, OK}},
      // the other families keep their own builds
      {"AddPosField77", cmd::AddPosField77, positions(9), {ND, ND, ND, ND, ND, OK}},
      {"OpenFiscalDocPlusEx", cmd::OpenFiscalDocPlusEx, openPlusArgs(), {OK, DO, DO, DO, DO, DO}},
      // nothing else starts while a build is open
      {"StartReceiptPlus", cmd::StartReceiptPlus, {"0", "1", "", "", "", ""}, {OK, DO, DO, DO, DO, DO}},
      {"XReport", cmd::XReport, {}, {OK, DO, DO, DO, DO, DO}},
      {"OpenFDoc", cmd::OpenFDoc, {}, {OK, DO, DO, DO, DO, DO}},
  };
  for (const Row& row : rows) {
    for (int r = 0; r < kReached; ++r) {
      // A new model for each cell, so that a command which succeeded cannot change the state for
      // the next one.
      Model m;
      reach(m, Reached(r));
      const auto printed = m.model.tape().count();
      const unsigned got = m.error(row.code, row.args);
      EXPECT_EQ(got, row.expected[r]) << row.name << " with " << kReachedNames[r];
      if (got != 0) {
        // A refusal must be decided before anything reaches the tape.
        EXPECT_EQ(m.model.tape().count(), printed) << row.name << " refused but printed";
      }
    }
  }
}

TEST(FreeFormStates, ClosingResetsTheBuildSoAnotherDocumentMayStart) {
  Model m;
  reach(m, FreeFields);
  ASSERT_EQ(m.error(cmd::CloseFreeDoc), 0u);
  EXPECT_EQ(m.area().build(kktemu::FreeFormArea::Family::Plain).step, kktemu::FreeFormArea::Step::None);
  EXPECT_EQ(m.error(cmd::PrintFiscalReceipt), ND);
  EXPECT_EQ(m.error(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""}), 0u);
}

TEST(FreeFormRanges, ValuesOutsideTheirRangesAreRefusedWithFour) {
  struct Case {
    const char* name;
    uint8_t code;
    Args args;
  };
  Args badType = openArgs(), badPay = openArgs(), noPages = openArgs();
  badType[0] = "6";
  badPay[1] = "16";
  noPages[3] = "0";
  // By the three-entry layout, index 0 is the first requisite's line, 3 and 4 are the second's
  // line and column, and 20 is the seventh's attribute.
  Args line0 = positions(7), line100 = positions(7), col91 = positions(7), bit1 = positions(7);
  line0[0] = "0";
  line100[3] = "100";
  col91[4] = "91";
  bit1[20] = "2";  // the preview's mark is no printer attribute
  Args mode0 = freeArgs("1", "1"), mode4 = freeArgs("1", "1");
  mode0[3] = "0";
  mode4[3] = "4";
  const Case opening[] = {{"type 6", cmd::OpenFiscalDoc, badType},
                          {"payment 16", cmd::OpenFiscalDoc, badPay},
                          {"no pages", cmd::OpenFiscalDoc, noPages},
                          {"sum 0", cmd::OpenFiscalDoc, openArgs("0")},
                          {"sum -100000", cmd::OpenFiscalDoc, openArgs("-100000")},
                          {"sum text", cmd::OpenFiscalDocPlusEx, openPlusArgs("1", "2", "abc")}};
  for (const Case& c : opening) {
    Model m;
    EXPECT_EQ(m.error(c.code, c.args), PA) << c.name;
    // ND shows that the refused opening left no half-open build behind.
    EXPECT_EQ(m.error(cmd::AddPosField, positions(7)), ND) << c.name << ": nothing opened";
  }
  const Case fields[] = {{"line 0", cmd::AddPosField, line0},         {"line 100", cmd::AddPosField, line100},
                         {"column 91", cmd::AddPosField, col91},      {"attribute 02h", cmd::AddPosField, bit1},
                         {"print mode 0", cmd::AddFreeField, mode0}, {"print mode 4", cmd::AddFreeField, mode4}};
  for (const Case& c : fields) {
    Model m;
    // The build is first brought to the step where the command is in order, so the refusal can
    // come from the value alone and not from the sequence.
    reach(m, c.code == cmd::AddPosField ? Opened : Positioned);
    EXPECT_EQ(m.error(c.code, c.args), PA) << c.name;
  }
  Model m;
  reach(m, Positioned);
  // 32 free fields fit and the 33rd overflows. They share one place on the page, so it is their
  // number that counts and not their position.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(m.error(cmd::AddFreeField, freeArgs("20", "1")), 0u);
  EXPECT_EQ(m.error(cmd::AddFreeField, freeArgs("20", "1")), unsigned(KKT_R_OVERFLOW));
}

TEST(FreeFormPrint, RequisitesStandAtTheirLinesAndColumnsAndTheNumbersAdvance) {
  Model m;
  ASSERT_EQ(m.error(0x01, {cp866("Иванов")}), 0u);
  const auto before = m.numbers();
  ASSERT_EQ(m.error(cmd::OpenFiscalDoc, openArgs("1250")), 0u);
  // serial 1/1, number 2/5, date 3/1, time 3/15, inn 4/1, operator 5/3, sum 6/20
  ASSERT_EQ(m.error(cmd::AddPosField, {"1", "1", "0", "2", "5", "0", "3", "1", "0", "3", "15", "0",
                                       "4", "1", "0", "5", "3", "0", "6", "20", "0"}),
            0u);
  ASSERT_EQ(m.error(cmd::AddFreeField, freeArgs("5", "1", "Кассир:")), 0u);  // overlaps the operator
  ASSERT_EQ(m.error(cmd::AddFreeField, {"8", "30", "0", "2", "0", cp866("на копии")}), 0u);
  // From column 35 to the tape's edge at 40 there is room for six characters, which is the piece
  // expected in the ninth line.
  ASSERT_EQ(m.error(cmd::AddFreeField, freeArgs("9", "35", "до края ленты и дальше")), 0u);
  const kktemu::Reply r = m.run(cmd::PrintFiscalReceipt);
  ASSERT_EQ(r.error, 0u);
  const auto after = m.numbers();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(std::stoul(after[0]), std::stoul(before[0]) + 2);  // the shift's opening, then the document
  EXPECT_EQ(std::stoul(after[1]), std::stoul(before[1]) + 1);
  EXPECT_EQ(after[2], before[2]);
  ASSERT_EQ(r.data.size(), 1u);
  EXPECT_EQ(r.data[0], after[0]);  // field 5: the document number

  const std::vector<std::string>& doc = m.area().lastDocument();
  // The text for the copy leaves its line blank instead of removing it, so later lines keep their
  // numbers.
  ASSERT_EQ(doc.size(), 9u);  // the copy's line 8 is empty, the last line is 9
  EXPECT_EQ(doc[0], "ЗН 00000012345");
  EXPECT_EQ(doc[1], "    ДОК. " + kktemu::zeroPad5(uint32_t(std::stoul(after[0]))));
  EXPECT_EQ(doc[2].substr(0, 10).size(), 10u);
  // Column 15 is index 14, and the two digits of the hour put the colon at index 16.
  EXPECT_EQ(doc[2].find(':'), 16u);  // hh:mm from column 15 (index 14)
  EXPECT_EQ(doc[3], "ИНН 000000000000");
  // Where the two overlap, the free text wins: it fills columns 1 to 7, and the part of the
  // operator requisite from column 8 on, the name, stays visible.
  EXPECT_EQ(doc[4], "Кассир:Иванов");
  // Column 20 means 19 spaces before the text, and the sum 1250 prints as 12.50.
  EXPECT_EQ(doc[5], std::string(19, ' ') + "ИТОГ =12.50");
  EXPECT_EQ(doc[7], "");
  EXPECT_EQ(doc[8], std::string(34, ' ') + "до кра");  // cut at the tape's 40 columns
  const auto tape = m.model.tape().lines();
  // Compares the document with the tape's last lines, because the shift's opening was printed
  // before it.
  EXPECT_TRUE(std::equal(doc.begin(), doc.end(), tape.end() - std::ptrdiff_t(doc.size())));

  // a sale paid in cash: the shift's totals and the drawer
  const auto mony = m.run(cmd::GetMony).data;
  EXPECT_EQ(mony[0], "12.50");
  EXPECT_EQ(mony.back(), "12.50");
  EXPECT_EQ(m.run(cmd::GetCounters).data[kktemu::kReceipts], "1");
}

TEST(FreeFormPrint, ASlipCountsAsASlipAndTheKpkLineStandsAtItsPosition) {
  Model m;
  ASSERT_EQ(m.error(cmd::OpenFiscalDoc77, openArgs("500")), 0u);
  Args pos = positions(9);
  pos[15] = "2";  // the operation name (sixth) on line 2 ...
  pos[16] = "50";  // ... from column 50, beyond the tape's width
  ASSERT_EQ(m.error(cmd::AddPosField77, pos), 0u);
  ASSERT_EQ(m.error(cmd::PrintFiscalSlip77), 0u);
  EXPECT_EQ(m.numbers()[2], "1");
  const auto counters = m.run(cmd::GetCounters).data;
  EXPECT_EQ(counters[kktemu::kSlipDocuments], "1");
  // no receipt: neither among the receipts nor among the sale receipts
  EXPECT_EQ(counters[kktemu::kReceipts], "0");
  EXPECT_EQ(counters[kktemu::kSaleReceipts], "0");
  const auto& doc = m.area().lastDocument();
  ASSERT_GE(doc.size(), 9u);
  // The number text takes 10 characters, so 39 spaces bring the operation name to column 50. A
  // slip is not cut at the tape's 40 columns.
  EXPECT_EQ(doc[1], "ДОК. " + kktemu::zeroPad5(uint32_t(std::stoul(m.numbers()[0]))) +
                        std::string(49 - 10, ' ') + "ПРОДАЖА");
  EXPECT_EQ(doc[6], "");  // the check code line: the EKLZ is not active
}

TEST(FreeFormDepartments, DepartmentAndGoodsComeFromTheTablePaymentsAndComponentsPrint) {
  Model m;
  // department 1 "ОВОЩИ" with the goods 2 and the component 7
  ASSERT_EQ(m.error(cmd::CloseDept), 0u);
  ASSERT_EQ(m.error(cmd::AddDept, {"1", cp866("ОВОЩИ")}), 0u);
  ASSERT_EQ(m.error(cmd::SetDept), 0u);
  ASSERT_EQ(m.error(cmd::CloseArt), 0u);
  ASSERT_EQ(m.error(cmd::AddArt, {"2", "0", cp866("ЛУК")}), 0u);
  ASSERT_EQ(m.error(cmd::AddArt, {"7", "1", cp866("СЕТКА")}), 0u);
  ASSERT_EQ(m.error(cmd::SetArt, {"1"}), 0u);
  // Department 3 is not in the table, and on the next line goods 5 are not in department 1;
  // neither refusal opens a build, so the opening below succeeds.
  EXPECT_EQ(m.error(cmd::OpenFiscalDocPlusEx, openPlusArgs("3", "2")), PA);
  EXPECT_EQ(m.error(cmd::OpenFiscalDocPlusEx, openPlusArgs("1", "5")), PA);
  ASSERT_EQ(m.error(cmd::AddPosFieldPlus), unsigned(KKT_R_PARAM));  // arguments missing
  ASSERT_EQ(m.error(cmd::OpenFiscalDocPlusEx, openPlusArgs("1", "2", "12.50")), 0u);
  ASSERT_EQ(m.error(cmd::AddPosFieldPlus, positions(10)), 0u);
  EXPECT_EQ(m.error(cmd::AddSubDepFieldPlus, {"7", "100"}), 0u);
  // a payment line after a component is out of order
  EXPECT_EQ(m.error(cmd::AddPayFieldPlus, {"12", "1", "0", "0", "1000"}), SQ);
  // Closing without printing drops the build, so the next one starts from its opening again.
  ASSERT_EQ(m.error(cmd::CloseFreeDocPlus), 0u);

  ASSERT_EQ(m.error(cmd::OpenFiscalDocPlusEx, openPlusArgs("1", "2", "12.50")), 0u);
  ASSERT_EQ(m.error(cmd::AddPosFieldPlus, positions(10)), 0u);
  ASSERT_EQ(m.error(cmd::AddPayFieldPlus, {"12", "1", "0", "0", "1000"}), 0u);
  EXPECT_EQ(m.error(cmd::AddPayFieldPlus, {"13", "1", "0", "0", "1000"}), SQ);  // cash again
  EXPECT_EQ(m.error(cmd::AddSubDepFieldPlus, {"3", "100"}), PA);  // not in department 1
  ASSERT_EQ(m.error(cmd::AddSubDepFieldPlus, {"7", "250"}), 0u);
  // The refusal leaves the build open: the payment that follows is refused for its order (SQ), not
  // for a missing document (ND). The missing 2.50 can therefore no longer be added, and the build
  // has to be closed.
  EXPECT_EQ(m.error(cmd::PrintFiscalReceiptPlus), unsigned(KKT_R_NOT_PAID));  // 10.00 of 12.50
  ASSERT_EQ(m.error(cmd::AddPayFieldPlus, {"13", "1", "0", "1", "500"}), unsigned(SQ));  // after a component
  ASSERT_EQ(m.error(cmd::CloseFreeDocPlus), 0u);

  ASSERT_EQ(m.error(cmd::OpenFiscalDocPlusEx, openPlusArgs("1", "2", "12.50")), 0u);
  ASSERT_EQ(m.error(cmd::AddPosFieldPlus, positions(10)), 0u);
  ASSERT_EQ(m.error(cmd::AddPayFieldPlus, {"12", "1", "0", "0", "1000"}), 0u);
  // Credit of 250 on top of cash of 1000 makes the full 1250, so this build can be printed. The
  // payments come before the component, as the order demands.
  ASSERT_EQ(m.error(cmd::AddPayFieldPlus, {"13", "5", "0", "1", "250"}), 0u);
  ASSERT_EQ(m.error(cmd::AddSubDepFieldPlus, {"7", "250"}), 0u);
  ASSERT_EQ(m.error(cmd::AddFreeFieldPlus, freeArgs("14", "1", "Спасибо")), 0u);
  ASSERT_EQ(m.error(cmd::PrintFiscalReceiptPlus), 0u);
  const auto& doc = m.area().lastDocument();
  ASSERT_EQ(doc.size(), 14u + 1);
  EXPECT_EQ(doc[2], "№ 00001");  // the receipt number in the shift
  EXPECT_EQ(doc[7], "ОТДЕЛ 1 ОВОЩИ");
  EXPECT_EQ(doc[8], "ТОВАР 2 ЛУК");
  EXPECT_EQ(doc[9], "ИТОГ =12.50");
  EXPECT_EQ(doc[11], "НАЛИЧНЫМИ =10.00");
  // Column 5 gives the four leading spaces.
  EXPECT_EQ(doc[12], "    КРЕДИТОМ =2.50");
  EXPECT_EQ(doc[13], "Спасибо");
  EXPECT_EQ(doc[14], kktemu::labelled("СОСТАВЛЯЮЩАЯ 7", "=2.50"));
  const auto mony = m.run(cmd::GetMony).data;
  // The totals are split by payment: the cash total takes the 10.00 paid in cash, not the
  // document's 12.50.
  EXPECT_EQ(mony[0], "10.00");  // cash of sales
  EXPECT_EQ(mony[6], "2.50");   // credit of sales
}

}  // namespace

namespace {

TEST(FreeFormPrint, WithTheEklzActiveTheCheckCodeLineIsPrintedAndTheDocumentRecorded) {
  Model m;
  ASSERT_EQ(m.error(cmd::FiscalizationNew, {"0", "1", "1", "123456789012", "", "0", "0"}), 0u);
  ASSERT_EQ(m.error(cmd::EKLActivization), 0u);
  // Kept from before the document, because a changed check code is the sign that the document was
  // recorded.
  const std::string before = m.run(cmd::GetLastKPK).data.at(0);
  ASSERT_EQ(m.error(cmd::OpenFiscalDoc77, openArgs("700")), 0u);
  Args pos = positions(9);
  pos[18] = "10";  // the check code line (seventh) on line 10 ...
  pos[19] = "10";  // ... from column 10
  ASSERT_EQ(m.error(cmd::AddPosField77, pos), 0u);
  ASSERT_EQ(m.error(cmd::PrintFiscalSlip77), 0u);
  const std::string kpk = m.run(cmd::GetLastKPK).data.at(0);
  EXPECT_NE(kpk, before);
  const auto& doc = m.area().lastDocument();
  ASSERT_EQ(doc.size(), 10u);
  EXPECT_EQ(doc[4], "ИНН 123456789012");
  // Looks for the last four characters of the code alone, so the wording around them is left open.
  EXPECT_NE(doc[9].find(kpk.substr(kpk.size() - 4)), std::string::npos) << doc[9];
  EXPECT_EQ(doc[9].substr(0, 9), std::string(9, ' '));

  // the plain family ends its document with the line instead
  ASSERT_EQ(m.error(cmd::OpenFiscalDoc, openArgs("300")), 0u);
  ASSERT_EQ(m.error(cmd::AddPosField, positions(7)), 0u);
  ASSERT_EQ(m.error(cmd::PrintFiscalReceipt), 0u);
  const std::string next = m.run(cmd::GetLastKPK).data.at(0);
  // The seven positions of this family include none for the check code, so the line is looked for
  // at the end of the document, with the new code of this second document.
  EXPECT_NE(m.area().lastDocument().back().find(next.substr(next.size() - 4)), std::string::npos)
      << m.area().lastDocument().back();
}

}  // namespace
