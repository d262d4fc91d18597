// What the register is programmed with: answered back, printed on later
// documents, checked in receipts, refused when out of range, and kept over
// a restart with its state file.
#include "RegisterClient.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace emutest;

namespace {

using Fields = std::vector<std::string>;

// Programs the register through its commands and checks the result in four places: the answers
// that read it back, the server's snapshot, the printed tape and later receipts. A restart is
// played by destroying or stopping one Register and building another on the same state file, which
// works only for registers made with opts(). Commands and answers carry cp866 text, while the tape
// and the snapshot are compared with plain literals. programAll() and see() serve the restart
// test, which compares the readings taken before and after.
bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// The first line that starts with text; "" when none does.
std::string startingWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.rfind(text, 0) == 0) return l;
  return {};
}

class Programming : public StateDirTest {
protected:
  // Adds the test's state file to the common options. Tests that write Register r without opts()
  // do not use this file.
  kktemu::Options opts() const {
    kktemu::Options o = Register::noPrintTime();
    o.stateFile = file;
    return o;
  }
  // Programs one of everything.
  static void programAll(Register& r) {
    ASSERT_EQ(r.error(cmd::SetParamDoc, {"4353", "2", "4464"}), 0u);
    ASSERT_EQ(r.error(cmd::SetDrawerParam, {"44", "6", "0"}), 0u);
    ASSERT_EQ(r.error(cmd::SetHeader, {cp866("МАГАЗИН"), "", cp866("ДОБРО"), ""}), 0u);
    ASSERT_EQ(r.error(cmd::SetTail, {cp866("СПАСИБО"), "", "", ""}), 0u);
    ASSERT_EQ(r.error(cmd::SetHeaderNew, {cp866("ООО РОМАШКА"), "", "", "", "", ""}), 0u);
    ASSERT_EQ(r.error(cmd::SetOperNames, {cp866("ПРИХОД"), cp866("ВОЗВРАТ ПРИХОДА"), cp866("РАСХОД"), "", "", "", "0"}), 0u);
    ASSERT_EQ(r.error(cmd::SetPayment, {"3", cp866("ТАЛОНЫ"), "1", "1", "1", "5", "2"}), 0u);
    ASSERT_EQ(r.error(cmd::SetTaxes, {"1", "0", cp866("НДС"), "20", "0"}), 0u);
    ASSERT_EQ(r.error(cmd::ChangeService, {"3", cp866("ИВАНОВ")}), 0u);
    // The 9 is the length of the text, one byte a character in cp866. A length that does not match
    // is refused, as "ABC" with 2 is in the table of refusals.
    ASSERT_EQ(r.error(cmd::ShowDisplay, {cp866("ИТОГ 5.00"), "9"}), 0u);
    ASSERT_EQ(r.error(cmd::SetPrezenter, {"1", "0", "2"}), 0u);
    // A row of 9 dots takes two bytes, so two rows take four. The length is given to std::string
    // because the 00h would otherwise end the literal.
    ASSERT_EQ(r.error(cmd::DownloadGraphHeader, {"9", "2", kktwire::escape(std::string("\x80\x01\x00\xFF", 4))}), 0u);
    // CloseDept begins a new list, AddDept fills it and SetDept completes it. Adding or completing
    // without the first step is answered with a sequence error.
    ASSERT_EQ(r.error(cmd::CloseDept), 0u);
    ASSERT_EQ(r.error(cmd::AddDept, {"1", cp866("ОВОЩИ")}), 0u);
    ASSERT_EQ(r.error(cmd::AddDept, {"12", cp866("ХЛЕБ")}), 0u);
    ASSERT_EQ(r.error(cmd::SetDept), 0u);
    ASSERT_EQ(r.error(cmd::CloseArt), 0u);
    ASSERT_EQ(r.error(cmd::AddArt, {"10", "0", cp866("БАТОН")}), 0u);
    ASSERT_EQ(r.error(cmd::AddArt, {"11", "1", cp866("ДРОЖЖИ")}), 0u);
    // The goods added since CloseArt go to the department named here, which must be one already
    // programmed.
    ASSERT_EQ(r.error(cmd::SetArt, {"12"}), 0u);
    ASSERT_EQ(r.error(cmd::CashDriverOpen), 0u);
  }
  // One reading of the settings. The answers and the snapshot stand side by side, so the same
  // see() can be compared before and after a restart.
  struct Seen {
    Fields params, drawer, payment, tax, depts, goods, display;
    kktemu::Snapshot snapshot;
  };
  static Seen see(Register& r) {
    return {dataOf(r.call(cmd::GetParamDoc)),  dataOf(r.call(cmd::GetDrawerParam)),
            dataOf(r.call(cmd::GetPayment, {"3"})), dataOf(r.call(cmd::GetTaxes, {"1"})),
            dataOf(r.call(cmd::GetDept)),      dataOf(r.call(cmd::GetArt, {"12"})),
            {},                                r.server.snapshot()};
  }
};

TEST_F(Programming, WhatIsProgrammedIsAnsweredBackAndSurvivesARestart) {
  // Declared outside the block, so the reading outlives the register that gave it.
  Seen before;
  std::vector<std::string> tapeBefore;
  {
    Register r(opts());
    programAll(r);
    before = see(r);
    // This receipt comes after the reading, yet the count of drawer openings is still 1 after the
    // restart: only the explicit CashDriverOpen was counted.
    ASSERT_EQ(r.receipt(0, {{"5", 1000}}, {{0, "5"}}), 0u);
    tapeBefore = r.server.printed();
  }
  EXPECT_EQ(before.params, (Fields{"4353", "2", "4464"}));
  EXPECT_EQ(before.drawer, (Fields{"44", "6"}));
  EXPECT_EQ(before.payment, (Fields{"3", cp866("ТАЛОНЫ"), "1", "1", "1", "5", "2"}));
  // The fields come back in another order than they were sent: the second argument of SetTaxes,
  // here 0, is answered after the name and the rate.
  EXPECT_EQ(before.tax, (Fields{"1", cp866("НДС"), "20", "0", "0"}));
  // Only programmed departments are listed, each as a number and a name.
  EXPECT_EQ(before.depts, (Fields{"1", cp866("ОВОЩИ"), "12", cp866("ХЛЕБ")}));
  EXPECT_EQ(before.goods, (Fields{"10", "0", cp866("БАТОН"), "11", "1", cp866("ДРОЖЖИ")}));
  EXPECT_EQ(before.snapshot.display, "ИТОГ 5.00");
  EXPECT_EQ(before.snapshot.group, 3);
  EXPECT_EQ(before.snapshot.groupOperator, "ИВАНОВ");
  EXPECT_EQ(before.snapshot.graphWidth, 9);
  EXPECT_EQ(before.snapshot.drawerOpenings, 1u);

  Register again(opts());
  Seen after = see(again);
  EXPECT_EQ(after.params, before.params);
  EXPECT_EQ(after.drawer, before.drawer);
  EXPECT_EQ(after.payment, before.payment);
  EXPECT_EQ(after.tax, before.tax);
  EXPECT_EQ(after.depts, before.depts);
  EXPECT_EQ(after.goods, before.goods);
  EXPECT_EQ(after.snapshot.display, before.snapshot.display);
  // Copies the three values into a vector, because plain arrays cannot be compared with ==.
  EXPECT_EQ(std::vector<int>(after.snapshot.presenter, after.snapshot.presenter + 3), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(after.snapshot.groupOperator, "ИВАНОВ");
  // The same four bytes as programmed: the 00h in the middle must get through the state file too.
  EXPECT_EQ(after.snapshot.graphDots, std::string("\x80\x01\x00\xFF", 4));
  EXPECT_EQ(after.snapshot.drawerOpenings, 1u);
  // the header and operation names print as before
  ASSERT_EQ(again.receipt(0, {{"5", 1000}}, {{0, "5"}}), 0u);
  auto tape = again.server.printed();
  EXPECT_TRUE(has(tape, "ООО РОМАШКА"));
  // The tape shows the picture as a line of text with its width and height.
  EXPECT_TRUE(has(tape, "[ГРАФИЧЕСКИЙ ЗАГОЛОВОК 9x2]"));
  EXPECT_NE(startingWith(tape, "ЧЕК ").find("ПРИХОД"), std::string::npos);
}

TEST_F(Programming, HeadersFrameEveryDocumentAndTheFirstWordCanDropTheTail) {
  Register r;
  ASSERT_EQ(r.error(cmd::SetHeader, {cp866("ШАПКА 1"), cp866("ШАПКА 2"), "", ""}), 0u);
  ASSERT_EQ(r.error(cmd::SetTail, {"", cp866("ХВОСТ"), "", ""}), 0u);
  // Cash-in with the shift closed opens the shift first, so this one command prints two documents.
  ASSERT_EQ(r.error(cmd::ToCashEx, {"10", ""}), 0u);
  ASSERT_EQ(r.receipt(0, {{"5", 1000}}, {{0, "5"}}), 0u);
  auto tape = r.server.printed();
  // the shift opening, the cash-in and the receipt each
  EXPECT_EQ(std::count(tape.begin(), tape.end(), "ШАПКА 1"), 3);
  EXPECT_EQ(std::count(tape.begin(), tape.end(), "ХВОСТ"), 3);
  // Wherever a stamp line follows, the line before it must be the tail. Writing i + 1 < size()
  // keeps the bound right for an empty tape as well.
  for (std::size_t i = 0; i + 1 < tape.size(); ++i)
    if (tape[i + 1].rfind("ДОК. ", 0) == 0) {
      EXPECT_EQ(tape[i], "ХВОСТ");
    }
  EXPECT_EQ(tape.front(), "ШАПКА 1");
  EXPECT_EQ(tape[1], "ШАПКА 2");

  ASSERT_EQ(r.error(cmd::SetParamDoc, {"1", "0", "0"}), 0u);  // no tail
  ASSERT_EQ(r.receipt(0, {{"5", 1000}}, {{0, "5"}}), 0u);
  tape = r.server.printed();
  // The tape keeps growing, so an unchanged 3 means that the fourth document had no tail, while
  // its header raised the other count to 4.
  EXPECT_EQ(std::count(tape.begin(), tape.end(), "ХВОСТ"), 3);
  EXPECT_EQ(std::count(tape.begin(), tape.end(), "ШАПКА 1"), 4);
}

TEST_F(Programming, ReceiptsUseTheProgrammedNamesPaymentTypesAndTaxes) {
  Register r;
  ASSERT_EQ(r.error(cmd::SetOperNames, {cp866("П1"), cp866("П2"), cp866("П3"), cp866("П4"), cp866("П5"), cp866("П6"), "1"}), 0u);
  ASSERT_EQ(r.error(cmd::SetPayment, {"4", cp866("БОНУСЫ"), "0", "0", "0", "1", "1"}), 0u);  // sale only
  ASSERT_EQ(r.error(cmd::SetTaxes, {"2", "1", cp866("НСП"), "5", "0"}), 0u);  // added to the price
  ASSERT_EQ(r.open(2), 0u);
  // Operations count from 0, so operation 2 takes the third name.
  EXPECT_NE(startingWith(r.server.printed(), "ЧЕК ").find("П3"), std::string::npos);
  ASSERT_EQ(r.item("10"), 0u);
  ASSERT_EQ(r.total(), 0u);
  EXPECT_EQ(r.tender(4, "10"), unsigned(KKT_R_PARAM));  // not allowed for a return
  // The refused payment leaves the receipt open, and it has to be cancelled before another can
  // start.
  ASSERT_EQ(r.error(cmd::CancelReceipt), 0u);

  ASSERT_EQ(r.open(0), 0u);
  ASSERT_EQ(r.item("100"), 0u);
  ASSERT_EQ(r.error(cmd::TaxReceiptPlus, {"2", ""}), 0u);
  auto total = dataOf(r.call(cmd::TotalReceiptPlus, {""}));
  // The 5% tax is added on top: 100.00 + 5.00 = 105.00.
  EXPECT_EQ(total, Fields{"105.00"});
  // Paying 106 would need a change of 1.00, which this type does not give; the exact 105 is then
  // accepted in the same receipt.
  EXPECT_EQ(r.tender(4, "106"), unsigned(KKT_R_PARAM));  // no change from it
  ASSERT_EQ(r.tender(4, "105"), 0u);
  ASSERT_EQ(r.close(), 0u);
  auto tape = r.server.printed();
  EXPECT_FALSE(startingWith(tape, "БОНУСЫ").empty());
  EXPECT_FALSE(startingWith(tape, "НСП 5.00%").empty());
  // Looks at every receipt line, since startingWith() would stop at the first one, which belongs
  // to the cancelled receipt with П3.
  EXPECT_TRUE(std::any_of(tape.begin(), tape.end(), [](const std::string& l) {
    return l.rfind("ЧЕК ", 0) == 0 && l.find("П1") != std::string::npos;
  }));
}

TEST_F(Programming, DepartmentsAndGoodsOfReceiptsAreCheckedOnceProgrammed) {
  Register r;
  // Sells one unit at 3.00 from the given department: quantities are in thousandths, so 1000 is 1.
  auto depItem = [&](const char* dep, const char* ware) {
    return r.error(cmd::ItemDepReceiptEx, {dep, ware, "3", "1000", "", "", ""});
  };
  ASSERT_EQ(r.open(), 0u);
  EXPECT_EQ(depItem("7", "7"), 0u);  // never programmed: any
  ASSERT_EQ(r.error(cmd::CancelReceipt), 0u);
  ASSERT_EQ(r.error(cmd::CloseDept), 0u);
  ASSERT_EQ(r.error(cmd::AddDept, {"2", cp866("МОЛОКО")}), 0u);
  ASSERT_EQ(r.error(cmd::SetDept), 0u);
  ASSERT_EQ(r.open(), 0u);
  EXPECT_EQ(depItem("2", "9"), 0u);  // a department without goods takes any
  ASSERT_EQ(r.error(cmd::CancelReceipt), 0u);
  ASSERT_EQ(r.error(cmd::CloseArt), 0u);
  ASSERT_EQ(r.error(cmd::AddArt, {"5", "0", cp866("КЕФИР")}), 0u);
  ASSERT_EQ(r.error(cmd::SetArt, {"2"}), 0u);
  ASSERT_EQ(r.open(), 0u);
  // Department 3 is not programmed and ware 6 is not among the goods of department 2. The receipt
  // stays open after each refusal, so the valid pair still goes in.
  EXPECT_EQ(depItem("3", "5"), unsigned(KKT_R_PARAM));
  EXPECT_EQ(depItem("2", "6"), unsigned(KKT_R_PARAM));
  EXPECT_EQ(depItem("2", "5"), 0u);
  // The last argument here is the department, checked against the same list: 4 is unknown, 2 is
  // not.
  EXPECT_EQ(r.error(cmd::ItemReceiptEx, {cp866("Х"), "", "", "", "", "1", "1000", "4"}), unsigned(KKT_R_PARAM));
  EXPECT_EQ(r.error(cmd::ItemReceiptEx, {cp866("Х"), "", "", "", "", "1", "1000", "2"}), 0u);
  auto tape = r.server.printed();
  // The item was sent by numbers only, so the name on the tape comes from the programmed goods.
  EXPECT_TRUE(has(tape, "КЕФИР"));
  EXPECT_TRUE(has(tape, "ОТДЕЛ 2 МОЛОКО"));
}

TEST_F(Programming, RefusalsOfValuesOutOfRangeAndOfListsOutOfOrder) {
  Register r;
  struct Case {
    uint8_t code;
    Fields args;
    unsigned error;
  };
  // The rows run in order on one new register. AddDept, SetDept and AddArt give a sequence error
  // because no list was begun. A 9x2 picture needs four bytes and gets two, while 513x1 gets the
  // 65 bytes it needs, so there it is the width that is refused. The dates fail on 31 February and
  // on hour 25.
  const Case cases[] = {
      {cmd::SetPayment, {"16", "X", "0", "0", "0", "7", "1"}, KKT_R_PARAM},
      {cmd::SetPayment, {"1", "X", "0", "0", "2", "7", "1"}, KKT_R_PARAM},
      {cmd::SetPayment, {"1", "X", "0", "0", "0", "8", "1"}, KKT_R_PARAM},
      {cmd::GetPayment, {"16"}, KKT_R_PARAM},
      {cmd::SetTaxes, {"8", "0", "X", "1", "0"}, KKT_R_PARAM},
      {cmd::SetTaxes, {"1", "2", "X", "1", "0"}, KKT_R_PARAM},
      {cmd::SetTaxes, {"1", "0", "X", "abc", "0"}, KKT_R_PARAM},
      {cmd::GetTaxes, {"8"}, KKT_R_PARAM},
      {cmd::ChangeService, {"5"}, KKT_R_PARAM},
      {cmd::SetOperNames, {"", "", "", "", "", "", "2"}, KKT_R_PARAM},
      {cmd::AddDept, {"1", "X"}, KKT_R_SEQUENCE},
      {cmd::SetDept, {}, KKT_R_SEQUENCE},
      {cmd::AddArt, {"1", "0", "X"}, KKT_R_SEQUENCE},
      {cmd::GetArt, {"1"}, KKT_R_PARAM},
      {cmd::ShowDisplay, {"ABC", "2"}, KKT_R_PARAM},
      {cmd::SetPrezenter, {"0", "0", "3"}, KKT_R_PARAM},
      {cmd::SetDrawerParam, {"0", "5", "0"}, KKT_R_PARAM},
      {cmd::DownloadGraphHeader, {"9", "2", "AB"}, KKT_R_PARAM},
      {cmd::DownloadGraphHeader, {"513", "1", std::string(65, 'A')}, KKT_R_PARAM},
      {cmd::SetDate, {"310299", "120000"}, KKT_R_PARAM},
      {cmd::SetDate, {"010199", "250000"}, KKT_R_PARAM},
  };
  for (const Case& c : cases) EXPECT_EQ(r.error(c.code, c.args), c.error) << int(c.code) << " " << c.args[0];
  // No refused row may leave a department behind.
  EXPECT_TRUE(dataOf(r.call(cmd::GetDept)).empty());

  ASSERT_EQ(r.error(cmd::CloseDept), 0u);
  // Eleven departments fill the list.
  for (int i = 1; i <= 11; ++i) ASSERT_EQ(r.error(cmd::AddDept, {std::to_string(i), "D"}), 0u);
  EXPECT_EQ(r.error(cmd::AddDept, {"12", "D"}), unsigned(KKT_R_OVERFLOW));
  // Number 1 is already in the list, but a full list answers overflow for it too. The eleven
  // entries stay, and SetDept still completes them.
  EXPECT_EQ(r.error(cmd::AddDept, {"1", "D"}), unsigned(KKT_R_OVERFLOW));
  ASSERT_EQ(r.error(cmd::SetDept), 0u);
  ASSERT_EQ(r.error(cmd::CloseArt), 0u);
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(r.error(cmd::AddArt, {std::to_string(i), "0", "G"}), 0u);
  // A department holds six goods, and the seventh is refused without losing the others.
  EXPECT_EQ(r.error(cmd::AddArt, {"7", "0", "G"}), unsigned(KKT_R_OVERFLOW));
  // Department 12 was never stored. The refusal keeps the waiting goods, so the next line can give
  // the same list to department 11.
  EXPECT_EQ(r.error(cmd::SetArt, {"12"}), unsigned(KKT_R_PARAM));
  EXPECT_EQ(r.error(cmd::SetArt, {"11"}), 0u);
  // Six goods of three fields each: number, the value sent with it, and name.
  EXPECT_EQ(dataOf(r.call(cmd::GetArt, {"11"})).size(), 18u);

  // the group is not changed within a shift; an operator left off is kept
  ASSERT_EQ(r.error(cmd::ChangeService, {"1", cp866("ПЕТРОВ")}), 0u);
  ASSERT_EQ(r.error(cmd::ChangeService, {"2"}), 0u);
  EXPECT_EQ(r.server.snapshot().groupOperator, "ПЕТРОВ");
  // Cash-in opens the shift, and from then on the group is fixed.
  ASSERT_EQ(r.error(cmd::ToCashEx, {"1", ""}), 0u);
  EXPECT_EQ(r.error(cmd::ChangeService, {"0"}), unsigned(KKT_R_SHIFT_OPEN));
}

TEST_F(Programming, AChangedLinkPasswordIsTheOneTheNextCommandMustCarry) {
  Register r;
  ASSERT_EQ(r.error(cmd::SetPassword, {"AB"}), 0u);
  // The client still sends the old password, which stopped being valid with the command just
  // accepted.
  EXPECT_EQ(r.error(cmd::GetParamDoc), unsigned(KKT_R_PASSWORD));
  // The password field is four characters wide, so the two-letter password is filled up with
  // spaces.
  r.line->sendCommand(cmd::GetParamDoc, {}, 'x', "AB  ");
  EXPECT_EQ(errorOf(r.line->answer()), 0u);
  // the masked copy of what was received shows no password
  const auto received = r.server.receivedCommands();
  EXPECT_TRUE(std::none_of(received.begin(), received.end(),
                           [](const std::string& b) { return b.find("AB") != std::string::npos; }));
}

TEST_F(Programming, AChangedLinkPasswordOutlastsARestartWithoutItsTextInTheStateFile) {
  {
    Register r(opts());
    ASSERT_EQ(r.error(cmd::SetPassword, {"Q7"}), 0u);
    // Stopping the server ends the run, so the state file is written before it is read below.
    r.server.stop();
  }
  std::ifstream in(file);
  // The extra parentheses round the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("linkpassword="), std::string::npos);
  // The key must be there but the password must not appear as text anywhere in the file.
  EXPECT_EQ(text.find("Q7"), std::string::npos);
  Register again(opts());
  // A refusal of the default password shows that the new register took the changed one from the
  // file.
  EXPECT_EQ(again.error(cmd::GetParamDoc), unsigned(KKT_R_PASSWORD));
  again.line->sendCommand(cmd::GetParamDoc, {}, 'x', "Q7  ");
  EXPECT_EQ(errorOf(again.line->answer()), 0u);
}

TEST_F(Programming, TheDateIsTheComputersAsSentAndKeptAsAnOffset) {
  Register r(opts());
  ASSERT_EQ(r.error(cmd::SetDate, {"150330", "101500"}), 0u);
  auto date = dataOf(r.call(cmd::GetDate));
  ASSERT_EQ(date.size(), 2u);
  EXPECT_EQ(date[0], "150330");
  // The clock runs on after being set, so only the hour is compared; from 10:15 it stays 10 for 45
  // minutes.
  EXPECT_EQ(date[1].substr(0, 2), "10");
  r.server.stop();  // the run ends, and with it the state is written
  Register again(opts());
  // The second register was never sent a date, so this one can only come from the state file.
  EXPECT_EQ(dataOf(again.call(cmd::GetDate))[0], "150330");
}

}  // namespace
