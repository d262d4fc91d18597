// The receipt: refusals by document state, sums, change, discounts, the tape,
// free documents and the code 1Dh.
#include <algorithm>

#include "RegisterClient.h"
#include "Tape.h"
#include "RefusalNames.h"

using namespace emutest;

namespace {

using namespace kktemu::codes;

// Each value is the number of steps that lead from a fresh register to that state, and also an
// index into kStateNames and StateRow::expected. A new state needs its place in all of them and in
// the steps of reach(); kStates is the count.
enum State { None, Opened, Items, Totalled, Tendering, Paid, kStates };
const char* const kStateNames[kStates] = {"none", "open", "items", "totalled", "tendering", "paid"};

// Takes a fresh register to the state; the document sum is 10.00.
void reach(Register& r, State s) {
  using Step = unsigned (*)(Register&);
  // Step i takes state i to state i + 1: opening, an item of 10.00, the total, 4.00 by payment 1,
  // then the remaining 6.00 in cash. Tendering runs four of them and so leaves 6.00 due. The
  // lambdas capture nothing, which lets them convert to plain function pointers.
  const Step steps[] = {
      [](Register& r) { return r.open(); },
      [](Register& r) { return r.item("10"); },
      [](Register& r) { return r.total(); },
      [](Register& r) { return r.tender(1, "4"); },
      [](Register& r) { return r.tender(0, "6"); },
  };
  // ASSERT_EQ returns from this function only: a caller goes on after a failed step, though the
  // test is already marked as failed.
  for (int i = 0; i < s; ++i) ASSERT_EQ(steps[i](r), 0u) << "step " << i;
  ASSERT_EQ(r.server.snapshot().documentState, kStateNames[s]);
}

struct StateRow {
  const char* name;
  uint8_t code;
  std::vector<std::string> args;
  unsigned expected[kStates];  // none, open, items, totalled, tendering, paid
};

// In the first column some commands fail for a reason other than the document: FromCashEx finds an
// empty drawer, ShiftClose no open shift, and the reports by date and by number a register that is
// not fiscal. With a document open the same commands give DO, even where the drawer is still
// empty.
const StateRow kRows[] = {
    {"StartReceiptPlus", cmd::StartReceiptPlus, {"0", "1", "", "", "", ""}, {OK, DO, DO, DO, DO, DO}},
    {"ItemReceiptEx", cmd::ItemReceiptEx, {"x", "", "", "", "", "1", "1000", "1"}, {ND, OK, OK, SQ, SQ, SQ}},
    {"ItemDepReceiptEx", cmd::ItemDepReceiptEx, {"1", "2", "1", "1000", "", "", ""}, {ND, OK, OK, SQ, SQ, SQ}},
    {"ComissionReceiptEx", cmd::ComissionReceiptEx, {"1", "0", "0.10", ""}, {ND, SQ, OK, SQ, SQ, SQ}},
    {"TaxReceiptPlus", cmd::TaxReceiptPlus, {"1", ""}, {ND, SQ, OK, SQ, SQ, SQ}},
    {"TotalReceiptPlus", cmd::TotalReceiptPlus, {""}, {ND, SQ, OK, OK, SQ, SQ}},
    {"SubTotalReceiptPlus", cmd::SubTotalReceiptPlus, {""}, {ND, SQ, OK, OK, SQ, SQ}},
    {"TenderReceiptEx", cmd::TenderReceiptEx, {"0", "1", "", ""}, {ND, SQ, SQ, OK, OK, SQ}},
    {"CommentReceipt", cmd::CommentReceipt, {"x"}, {ND, OK, OK, OK, OK, OK}},
    {"BarcodeReceipt", cmd::BarcodeReceipt, {"1", "2", "0", "50", "2", "4600000000001"}, {ND, OK, OK, OK, OK, OK}},
    {"CloseReceipt", cmd::CloseReceipt, {}, {ND, NP, NP, NP, NP, OK}},
    {"CancelReceipt", cmd::CancelReceipt, {}, {ND, OK, OK, OK, OK, OK}},
    {"FreeDoc", cmd::FreeDoc, {"text"}, {OK, DO, DO, DO, DO, DO}},
    {"ToCashEx", cmd::ToCashEx, {"1", ""}, {OK, DO, DO, DO, DO, DO}},
    {"FromCashEx", cmd::FromCashEx, {"1", ""}, {KKT_R_NO_CASH, DO, DO, DO, DO, DO}},
    {"XReport", cmd::XReport, {}, {OK, DO, DO, DO, DO, DO}},
    {"ShiftClose", cmd::ShiftClose, {}, {KKT_R_SHIFT_CLOSED, DO, DO, DO, DO, DO}},
    {"ShiftCloseEx", cmd::ShiftCloseEx, {}, {KKT_R_SHIFT_CLOSED, DO, DO, DO, DO, DO}},
    {"ShiftOpen", cmd::ShiftOpen, {""}, {OK, DO, DO, DO, DO, DO}},
    {"FiscalizationNew", cmd::FiscalizationNew, {"0", "1", "123", "7700000000", "", "0", "0"}, {OK, DO, DO, DO, DO, DO}},
    {"GetDateReport", cmd::GetDateReport, {"0", "0", "010124", "311224"}, {KKT_R_NOT_FISCAL, DO, DO, DO, DO, DO}},
    {"GetNumReport", cmd::GetNumReport, {"0", "0", "1", "10"}, {KKT_R_NOT_FISCAL, DO, DO, DO, DO, DO}},
    {"GetNumbers", cmd::GetNumbers, {}, {OK, OK, OK, OK, OK, OK}},
    {"GetMony", cmd::GetMony, {}, {OK, OK, OK, OK, OK, OK}},
    {"GetEReport", cmd::GetEReport, {"55", "0"}, {OK, OK, OK, OK, OK, OK}},
    {"GetCounters", cmd::GetCounters, {}, {OK, OK, OK, OK, OK, OK}},
};

TEST(ReceiptStates, RefusalsByDocumentState) {
  for (const StateRow& row : kRows) {
    // Each pair of row and state gets its own register, since an accepted command may change the
    // state for whatever follows.
    for (int s = 0; s < kStates; ++s) {
      Register r;
      reach(r, State(s));
      // Counted after reach(), whose own steps print. A refused command must leave this number and
      // the document state as they are.
      auto printed = r.server.printed().size();
      unsigned got = r.error(row.code, row.args);
      EXPECT_EQ(got, row.expected[s]) << row.name << " in state " << kStateNames[s];
      if (got != 0) {
        EXPECT_EQ(r.server.snapshot().documentState, kStateNames[s]) << row.name << " refused";
        EXPECT_EQ(r.server.printed().size(), printed) << row.name << " refused but printed";
      }
    }
  }
}

// A receipt left open past the shift's 24 hours: the same rows, but every
// step of the receipt is refused with 19; cancelling, the requests and the
// commands outside documents keep their refusals by state.
TEST(ReceiptStates, ReceiptOpenPastTheShiftsDayTakesOnlyItsCancelling) {
  // The elements are std::string so that std::find compares text; with plain const char* it would
  // compare addresses.
  const std::string receiptSteps[] = {"ItemReceiptEx",  "ItemDepReceiptEx",    "ComissionReceiptEx",
                                      "TaxReceiptPlus", "TotalReceiptPlus",    "SubTotalReceiptPlus",
                                      "TenderReceiptEx", "CommentReceipt",     "BarcodeReceipt",
                                      "CloseReceipt"};
  for (const StateRow& row : kRows) {
    const bool step = std::find(std::begin(receiptSteps), std::end(receiptSteps), row.name) !=
                      std::end(receiptSteps);
    for (int s = Opened; s < kStates; ++s) {
      Register r;
      // Set before reach(), because opening the receipt also opens the shift whose 24 hours count.
      // Moving on to 3 March then puts the open receipt well past them.
      r.server.setDate(2026, 3, 1);
      reach(r, State(s));
      r.server.setDate(2026, 3, 3);
      const auto printed = r.server.printed().size();
      // The age of the shift is judged before the document state: CloseReceipt on an unpaid
      // receipt gives NP within the day, but KKT_R_SHIFT_OVER here.
      const unsigned expected = step ? unsigned(KKT_R_SHIFT_OVER) : row.expected[s];
      EXPECT_EQ(r.error(row.code, row.args), expected) << row.name << " in state " << kStateNames[s];
      if (expected != 0) {
        EXPECT_EQ(r.server.printed().size(), printed) << row.name;
      }
    }
  }
  // cancelled, the shift takes its X and Z reports, and a new shift begins
  Register r;
  r.server.setDate(2026, 3, 1);
  reach(r, Paid);
  r.server.setDate(2026, 3, 3);
  EXPECT_EQ(r.error(cmd::CancelReceipt), 0u);
  EXPECT_EQ(r.error(cmd::XReport), 0u);
  EXPECT_EQ(r.error(cmd::ShiftClose), 0u);
  // The receipt opens the next shift by itself, dated 3 March, so its steps are no longer refused
  // with 19.
  EXPECT_EQ(r.receipt(0, {{"1", 1000}}, {{0, "1"}}), 0u);
}

TEST_F(RegisterTest, StatesAndModeFollowTheSteps) {
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields[1], "0");  // shift closed
  reach(reg, Opened);
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields[1], "2");  // receipt open
  // Field 3 of an answer is the error code. A subtotal needs at least one item, so right after the
  // opening it is refused.
  EXPECT_EQ(reg.call(cmd::SubTotalReceiptPlus, {""}).fields[3], std::to_string(SQ));
  ASSERT_EQ(reg.item("3"), 0u);
  ASSERT_EQ(reg.error(cmd::SubTotalReceiptPlus, {""}), 0u);
  EXPECT_EQ(reg.server.snapshot().documentState, "items");  // a subtotal leaves items open
  ASSERT_EQ(reg.item("7"), 0u);
  ASSERT_EQ(reg.total(), 0u);
  ASSERT_EQ(reg.total(), 0u);  // again
  EXPECT_EQ(reg.server.snapshot().documentState, "totalled");
  ASSERT_EQ(reg.tender(0, "10"), 0u);
  EXPECT_EQ(reg.server.snapshot().documentState, "paid");
  ASSERT_EQ(reg.close(), 0u);
  auto s = reg.server.snapshot();
  EXPECT_FALSE(s.documentOpen);
  EXPECT_EQ(s.documentState, "none");
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields[1], "1");  // shift open
}

TEST_F(RegisterTest, ReceiptOpensTheShiftAndNumbersItself) {
  EXPECT_FALSE(reg.server.snapshot().shiftOpen);
  auto a = reg.call(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""});
  ASSERT_EQ(errorOf(a), 0u);
  // Data begins at field 5; for an opening it is the receipt number alone.
  EXPECT_EQ(dataOf(a), std::vector<std::string>{"1"});
  auto s = reg.server.snapshot();
  EXPECT_TRUE(s.shiftOpen);
  EXPECT_EQ(s.shiftNumber, 1u);
  EXPECT_TRUE(s.documentOpen);
  ASSERT_EQ(reg.error(cmd::CancelReceipt), 0u);
  a = reg.call(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""});
  EXPECT_EQ(dataOf(a), std::vector<std::string>{"2"});  // a cancelled receipt kept its number
}

TEST_F(RegisterTest, StartRefusesAnUnknownDocumentType) {
  EXPECT_EQ(reg.open(6), unsigned(KKT_R_PARAM));
  EXPECT_FALSE(reg.server.snapshot().shiftOpen);  // a refused opening opens no shift
  EXPECT_EQ(reg.open(5), 0u);
}

// Prices are decimals with a point or a comma, quantities are thousandths and percents hundredths:
// 2000 is 2 pieces, 1000 is 10.00 %. An item answers with its own sum and the running sum; a
// discount or markup answers with the percent, its sum and the running sum.
TEST_F(RegisterTest, SumsDiscountsAndChange) {
  ASSERT_EQ(reg.open(), 0u);
  auto a = reg.call(cmd::ItemReceiptEx, {cp866("Хлеб"), "", "", "", "", "12.50", "2000", "1"});
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"25.00", "25.00"}));
  a = reg.call(cmd::ItemDepReceiptEx, {"3", "4", "0,99", "1500", "", "", ""});  // 1.485
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"1.49", "26.49"}));
  a = reg.call(cmd::ComissionReceiptEx, {"1", "1000", "0", ""});  // 10 % of 1.49
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"10.00", "0.15", "26.34"}));
  a = reg.call(cmd::ComissionReceiptEx, {"0", "0", "1.5", ""});  // markup by sum
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"0.00", "1.50", "27.84"}));
  // The last operation now stands at 1.49 - 0.15 + 1.50 = 2.84, so a discount of 2.85 is 0.01 too
  // much. The running sum of 27.84 could bear it, which shows that the limit is the operation and
  // not the receipt.
  a = reg.call(cmd::ComissionReceiptEx, {"1", "0", "2.85", ""});  // more than the operation
  EXPECT_EQ(errorOf(a), unsigned(KKT_R_PARAM));
  a = reg.call(cmd::SubTotalReceiptPlus, {""});
  EXPECT_EQ(dataOf(a), std::vector<std::string>{"27.84"});
  a = reg.call(cmd::TotalReceiptPlus, {""});
  EXPECT_EQ(dataOf(a), std::vector<std::string>{"27.84"});

  a = reg.call(cmd::TenderReceiptEx, {"2", "27.85", "VISA", ""});  // card beyond the due
  EXPECT_EQ(errorOf(a), unsigned(KKT_R_PARAM));
  a = reg.call(cmd::TenderReceiptEx, {"2", "10", "VISA", ""});
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"17.84", "0.00"}));
  EXPECT_EQ(reg.close(), unsigned(NP));
  // 17.84 was left after the card, so 20.00 in cash gives 2.16 back. A tender answers with what is
  // still due, then the change.
  a = reg.call(cmd::TenderReceiptEx, {"0", "20", "", ""});
  EXPECT_EQ(dataOf(a), (std::vector<std::string>{"0.00", "2.16"}));
  EXPECT_EQ(reg.close(), 0u);

  auto m = dataOf(reg.call(cmd::GetMony));
  ASSERT_EQ(m.size(), 19u);
  EXPECT_EQ(m[0], "17.84");   // cash sale, change taken off
  EXPECT_EQ(m[8], "10.00");   // card sale
  EXPECT_EQ(m[10], "27.84");  // all payments: sale
  EXPECT_EQ(m[18], "17.84");  // cash in the drawer
  EXPECT_EQ(reg.server.snapshot().cash, 1784);
}

struct BadStep {
  const char* what;
  uint8_t code;
  std::vector<std::string> args;
  unsigned expected;
};

TEST_F(RegisterTest, BadArgumentsInAnOpenDocument) {
  ASSERT_EQ(reg.open(), 0u);
  ASSERT_EQ(reg.item("10"), 0u);
  // The sum of 42949672.95 is 4294967295 hundredths and by itself still fits 32 bits; the 10.00
  // already in the receipt takes the total past them. That is why this case needs the item above
  // and has a code of its own.
  const BadStep cases[] = {
      {"price text", cmd::ItemReceiptEx, {"x", "", "", "", "", "1.234", "1000", "1"}, KKT_R_PARAM},
      {"price 0", cmd::ItemReceiptEx, {"x", "", "", "", "", "0", "1000", "1"}, KKT_R_PARAM},
      {"quantity 0", cmd::ItemReceiptEx, {"x", "", "", "", "", "1", "0", "1"}, KKT_R_PARAM},
      {"quantity < 0", cmd::ItemDepReceiptEx, {"1", "1", "1", "-1000", "", "", ""}, KKT_R_PARAM},
      {"sum over 32 bits", cmd::ItemReceiptEx, {"x", "", "", "", "", "42949672.95", "1000", "1"}, KKT_R_OVERFLOW},
      {"kind 2", cmd::ComissionReceiptEx, {"2", "100", "0", ""}, KKT_R_PARAM},
      {"percent 100 %", cmd::ComissionReceiptEx, {"1", "10000", "0", ""}, KKT_R_PARAM},
      {"percent < 0", cmd::ComissionReceiptEx, {"1", "-1", "0", ""}, KKT_R_PARAM},
      {"no percent, sum 0", cmd::ComissionReceiptEx, {"1", "0", "0", ""}, KKT_R_PARAM},
      {"no percent, bad sum", cmd::ComissionReceiptEx, {"1", "0", "x", ""}, KKT_R_PARAM},
      {"tax 16", cmd::TaxReceiptPlus, {"16", ""}, KKT_R_PARAM},
      {"barcode position 4", cmd::BarcodeReceipt, {"1", "4", "0", "50", "2", "1"}, KKT_R_PARAM},
      {"barcode font 2", cmd::BarcodeReceipt, {"1", "0", "2", "50", "2", "1"}, KKT_R_PARAM},
      {"barcode empty", cmd::BarcodeReceipt, {"1", "0", "0", "50", "2", ""}, KKT_R_PARAM},
  };
  for (const auto& c : cases) EXPECT_EQ(reg.error(c.code, c.args), c.expected) << c.what;
  // Still 10.00: no refused step left a trace in the sum. The total also opens the way to the
  // tenders below, which are then refused for their arguments and not for the state.
  EXPECT_EQ(dataOf(reg.call(cmd::TotalReceiptPlus, {""})), std::vector<std::string>{"10.00"});
  const BadStep tenders[] = {
      {"payment 16", cmd::TenderReceiptEx, {"16", "1", "", ""}, KKT_R_PARAM},
      {"sum 0", cmd::TenderReceiptEx, {"0", "0", "", ""}, KKT_R_PARAM},
      {"sum text", cmd::TenderReceiptEx, {"0", "1 000", "", ""}, KKT_R_PARAM},
      {"credit beyond the due", cmd::TenderReceiptEx, {"1", "10.01", "", ""}, KKT_R_PARAM},
  };
  for (const auto& c : tenders) EXPECT_EQ(reg.error(c.code, c.args), c.expected) << c.what;
  // 15 is the highest payment number taken, and the whole 10.00 is still due after the refused
  // tenders.
  EXPECT_EQ(dataOf(reg.call(cmd::TenderReceiptEx, {"15", "10", "", ""})),
            (std::vector<std::string>{"0.00", "0.00"}));
}

// What would make an operation or a receipt of nothing is refused with 4.
TEST_F(RegisterTest, ZeroSumsAreRefused) {
  ASSERT_EQ(reg.open(), 0u);
  EXPECT_EQ(reg.item("0.01", 1), unsigned(KKT_R_PARAM));  // 0.01 x 0.001 rounds to nothing
  // A refused item does not count as one: the receipt stays open without items and cannot be
  // totalled.
  EXPECT_EQ(reg.total(), unsigned(SQ));                     // no item yet
  ASSERT_EQ(reg.item("0.01"), 0u);
  // A discount must leave something of the operation, and a discount or markup must itself come to
  // at least 0.01. 99.99 % of 0.01 rounds to 0.01, the whole operation; 0.01 % of 0.01 rounds to
  // 0.00.
  const BadStep cases[] = {
      {"discount of the whole 0.01", cmd::ComissionReceiptEx, {"1", "0", "0.01", ""}, KKT_R_PARAM},
      {"discount 99.99 % of 0.01", cmd::ComissionReceiptEx, {"1", "9999", "0", ""}, KKT_R_PARAM},
      {"markup 0.01 % of 0.01", cmd::ComissionReceiptEx, {"0", "1", "0", ""}, KKT_R_PARAM},
  };
  for (const auto& c : cases) EXPECT_EQ(reg.error(c.code, c.args), c.expected) << c.what;
  ASSERT_EQ(reg.item("1"), 0u);
  EXPECT_EQ(reg.error(cmd::ComissionReceiptEx, {"1", "1", "0", ""}), unsigned(KKT_R_PARAM))
      << "0.01 % of 1.00 is nothing";
  ASSERT_EQ(reg.total(), 0u);
  EXPECT_EQ(reg.tender(0, "1.01"), 0u);
  EXPECT_EQ(reg.close(), 0u);
}

TEST_F(RegisterTest, PayingOutNeedsTheCash) {
  for (int type : {1, 2, 4}) {  // storno sale, return, purchase
    ASSERT_EQ(reg.open(type), 0u);
    ASSERT_EQ(reg.item("5"), 0u);
    ASSERT_EQ(reg.total(), 0u);
    // A new register's drawer is empty. The refusal leaves the receipt totalled, so the same 5.00
    // can then go by payment 2.
    EXPECT_EQ(reg.tender(0, "5"), unsigned(KKT_R_NO_CASH)) << type;
    EXPECT_EQ(reg.tender(2, "5"), 0u) << type;  // not cash
    ASSERT_EQ(reg.close(), 0u);
  }
  ASSERT_EQ(reg.error(cmd::ToCashEx, {"8", ""}), 0u);
  ASSERT_EQ(reg.open(2), 0u);  // return
  ASSERT_EQ(reg.item("10"), 0u);
  ASSERT_EQ(reg.total(), 0u);
  EXPECT_EQ(reg.tender(0, "5"), 0u);
  // The first 5.00 has left 3.00 of the 8.00 in the drawer. A tender is thus checked against the
  // cash that earlier tenders of the same receipt have left, not against the drawer as it was at
  // the opening.
  EXPECT_EQ(reg.tender(0, "5"), unsigned(KKT_R_NO_CASH));  // 10.00 out of 8.00
  EXPECT_EQ(reg.tender(0, "3"), 0u);
  EXPECT_EQ(reg.tender(1, "2"), 0u);
  ASSERT_EQ(reg.close(), 0u);
  EXPECT_EQ(reg.server.snapshot().cash, 0);
  for (int type : {0, 3, 5})  // money comes in
    EXPECT_EQ(reg.receipt(type, {{"1", 1000}}, {{0, "1"}}), 0u) << type;
  EXPECT_EQ(reg.server.snapshot().cash, 300);
}

// Paying out gives no change: a cash tender beyond the due is refused with
// 4, one beyond the drawer with 8.
TEST(PayingOut, NoChangeAndNoMoreThanTheDrawerHolds) {
  // The due is checked before the drawer: 10.00 for an item of 5.00 exceeds both the due and the
  // 7.00 put in, and the answer is KKT_R_PARAM. 7.01 for an item of 8.00 is within the due and
  // fails on the drawer alone.
  const struct {
    const char* item;
    const char* tender;
    unsigned expected;
  } cases[] = {
      {"5", "10", KKT_R_PARAM}, {"5", "7", KKT_R_PARAM}, {"5", "5.01", KKT_R_PARAM},
      {"5", "5", 0},            {"8", "7.01", KKT_R_NO_CASH}, {"8", "7", 0},
  };
  for (int type : {1, 2, 4}) {  // storno sale, return, purchase
    for (const auto& c : cases) {
      Register r;
      ASSERT_EQ(r.error(cmd::ToCashEx, {"7", ""}), 0u);
      ASSERT_EQ(r.open(type), 0u);
      ASSERT_EQ(r.item(c.item), 0u);
      ASSERT_EQ(r.total(), 0u);
      EXPECT_EQ(r.tender(0, c.tender), c.expected) << type << " " << c.item << " " << c.tender;
      // A refusal leaves the receipt totalled. An accepted tender pays it off when the two texts
      // are equal, as 5 and 5, and otherwise leaves a rest, as 8 - 7 = 1.00. One side is made a
      // std::string because two const char* would be compared as pointers.
      const char* state = c.expected ? "totalled" : std::string(c.item) == c.tender ? "paid" : "tendering";
      EXPECT_EQ(r.server.snapshot().documentState, state) << type << " " << c.tender;
    }
  }
}

// The drawer never holds more than one cash-out (32 bits of hundredths) can
// take: cash in and cash tenders beyond it are refused with 18.
TEST_F(RegisterTest, DrawerHoldsNoMoreThanOneCashOutTakes) {
  // The limit is 42949672.95, so there is room for 2.00 more. Cash in of 2.01 is refused, and so
  // is the tender of 3.00 although that much is due; 2.00 fits exactly.
  ASSERT_EQ(reg.error(cmd::ToCashEx, {"42949670.95", ""}), 0u);
  EXPECT_EQ(reg.error(cmd::ToCashEx, {"2.01", ""}), unsigned(KKT_R_OVERFLOW));
  ASSERT_EQ(reg.open(), 0u);
  ASSERT_EQ(reg.item("3"), 0u);
  ASSERT_EQ(reg.total(), 0u);
  EXPECT_EQ(reg.tender(0, "3"), unsigned(KKT_R_OVERFLOW));
  EXPECT_EQ(reg.tender(0, "2"), 0u);
  // 1.00 is still due, so 4.00 of the 5.00 would go back as change, but the 1.00 that stays has no
  // room in the full drawer.
  EXPECT_EQ(reg.tender(0, "5"), unsigned(KKT_R_OVERFLOW)) << "change goes back, the rest stays";
  EXPECT_EQ(reg.tender(2, "1"), 0u);  // by card
  ASSERT_EQ(reg.close(), 0u);
  EXPECT_EQ(reg.server.snapshot().cash, 4294967295);
  EXPECT_EQ(reg.error(cmd::FromCashEx, {"42949672.95", ""}), 0u);  // one cash-out empties it
  EXPECT_EQ(reg.server.snapshot().cash, 0);
}

// Even a fully paid receipt can be cancelled, and its 10.00 then appears in none of the sums. The
// counters do remember it: once among the receipts and once among the cancelled ones, but not
// among the sales.
TEST_F(RegisterTest, CancelledReceiptAddsNothing) {
  ASSERT_EQ(reg.open(), 0u);
  ASSERT_EQ(reg.item("10"), 0u);
  ASSERT_EQ(reg.total(), 0u);
  ASSERT_EQ(reg.tender(0, "10"), 0u);
  ASSERT_EQ(reg.error(cmd::CancelReceipt), 0u);
  EXPECT_EQ(reg.error(cmd::CancelReceipt), unsigned(ND));
  auto m = dataOf(reg.call(cmd::GetMony));
  EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](const std::string& v) { return v == "0.00"; }));
  auto c = dataOf(reg.call(cmd::GetCounters));
  EXPECT_EQ(c[1], "1");  // receipts
  EXPECT_EQ(c[2], "1");  // of them cancelled
  EXPECT_EQ(c[7], "0");  // sales
  auto tape = reg.server.printed();
  EXPECT_NE(std::find(tape.begin(), tape.end(), "ЧЕК АННУЛИРОВАН"), tape.end());
}

// Matches a whole line, so the blanks between label and value must agree as well.
bool hasLine(const std::vector<std::string>& tape, const std::string& line) {
  return std::find(tape.begin(), tape.end(), line) != tape.end();
}

// The sum is 65.90 x 2 = 131.80, paid as 100.00 by card and 31.80 by payment 1. A return pays
// money out, but neither tender is cash, so the empty drawer does not stand in the way.
TEST_F(RegisterTest, TapeHoldsTheReceipt) {
  reg.server.setDate(2024, 3, 15);
  // The bar in the last argument splits it into two lines on the tape.
  ASSERT_EQ(reg.error(cmd::StartReceiptPlus, {"2", "1", "5", "", cp866("Счет 7"), cp866("Начало|второй")}), 0u);
  ASSERT_EQ(reg.error(cmd::ItemReceiptEx, {cp866("Молоко"), "4601", cp866("шт"), "", cp866("Жирность 3.2%"),
                                           "65.90", "2000", "1"}),
            0u);
  ASSERT_EQ(reg.error(cmd::CommentReceipt, {cp866("Спасибо!")}), 0u);
  ASSERT_EQ(reg.error(cmd::BarcodeReceipt, {"1", "2", "0", "50", "2", "4600000000001"}), 0u);
  ASSERT_EQ(reg.total(), 0u);
  ASSERT_EQ(reg.error(cmd::TenderReceiptEx, {"2", "100", cp866("МИР"), ""}), 0u);
  ASSERT_EQ(reg.error(cmd::ToCashEx, {"50", ""}), unsigned(DO));
  ASSERT_EQ(reg.tender(1, "31.80"), 0u);
  ASSERT_EQ(reg.close(), 0u);
  auto tape = reg.server.printed();
  for (const char* line : {"Начало", "второй", "Молоко", "КОД 4601", "Жирность 3.2%", "Спасибо!",
                           "ШТРИХ-КОД 1: 4600000000001", "МИР"})
    EXPECT_TRUE(hasLine(tape, line)) << line;
  // label left, value ending in column 40
  for (const char* line : {"ЧЕК 00001                        ВОЗВРАТ",
                           "СЧЕТ                              Счет 7",
                           "СТОЛ                                   5",
                           " 65.90 x 2.000 шт                =131.80",
                           "ИТОГ                             =131.80",
                           "ПЛАТ. КАРТОЙ                     =100.00"})
    EXPECT_TRUE(hasLine(tape, line)) << line;
  ASSERT_FALSE(tape.empty());
  // Searching backwards from position 0 can match only there, so this tests how the line begins.
  EXPECT_EQ(tape.back().rfind("ДОК. 00002", 0), 0u) << tape.back();  // the shift opening was 00001
  EXPECT_NE(tape.back().find("15.03.2024"), std::string::npos);
}

TEST(TenderLines, TheCardNameStandsUnderACardTenderOnly) {
  struct Case {
    int payment;
    bool cardLine;
  } cases[] = {{0, false}, {1, true}, {2, true}, {15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payment);
    // A fresh register for each payment, so a name on the tape can come only from this case's
    // tender.
    Register reg;
    ASSERT_EQ(reg.open(), 0u);
    ASSERT_EQ(reg.error(cmd::ItemReceiptEx, {cp866("Хлеб"), "", "", "", "", "10", "1000", "1"}), 0u);
    ASSERT_EQ(reg.total(), 0u);
    ASSERT_EQ(reg.error(cmd::TenderReceiptEx, {std::to_string(c.payment), "10", "MasterCard", ""}), 0u);
    ASSERT_EQ(reg.close(), 0u);
    EXPECT_EQ(hasLine(reg.server.printed(), "MasterCard"), c.cardLine);
  }
}

TEST_F(RegisterTest, ChangeIsPrinted) {
  ASSERT_EQ(reg.receipt(0, {{"7.30", 1000}}, {{0, "10"}}), 0u);
  EXPECT_TRUE(hasLine(reg.server.printed(), "СДАЧА                              =2.70"));
}

TEST_F(RegisterTest, FreeDocumentIsSplitIntoLines) {
  // Both CR LF and a bare LF end a line. The two LF after the last text give the two empty lines
  // at the end, and the bytes from the first 1Bh on print nothing. The text goes through escape()
  // because a bare control byte in a frame is answered with NAK.
  std::string doc = cp866("Первая строка\r\nВторая\n\nПоследняя\r\n") + "\x0A\x0A\x1B\x69\x1B\x1B";
  auto before = reg.server.snapshot().lastDocument;
  ASSERT_EQ(reg.error(cmd::FreeDoc, {kktwire::escape(doc)}), 0u);
  auto tape = reg.server.printed();
  EXPECT_EQ(tape, (std::vector<std::string>{"Первая строка", "Вторая", "", "Последняя", "", ""}));
  // The document takes one number, however many lines it has.
  EXPECT_EQ(reg.server.snapshot().lastDocument, before + 1);
  EXPECT_FALSE(reg.server.snapshot().shiftOpen);  // a free document opens no shift
  auto c = dataOf(reg.call(cmd::GetCounters));
  EXPECT_EQ(c[0], "1");  // documents
  EXPECT_EQ(c[5], "1");  // free documents on the tape
  EXPECT_EQ(reg.error(cmd::FreeDoc, {""}), unsigned(KKT_R_PARAM));
}

TEST_F(RegisterTest, CutAfterASlipTakesNoDataOrAnyBytes) {
  EXPECT_EQ(reg.error(cmd::CutPaper), 0u);
  // The zero byte is built with a length: a literal would end at it and give an empty argument.
  EXPECT_EQ(reg.error(cmd::CutPaper, {kktwire::escape(std::string(1, '\0'))}), 0u);
  EXPECT_EQ(reg.error(cmd::CutPaper, {kktwire::escape("\x01\xFF\x1C text")}), 0u);
  EXPECT_EQ(reg.error(cmd::CutPaper, {"a", "b"}), unsigned(KKT_R_PARAM));
  auto tape = reg.server.printed();
  // One line for each accepted cut; the refused call with two arguments prints none.
  EXPECT_EQ(tape.size(), 3u);
  EXPECT_NE(tape.front().find("ОТРЕЗ"), std::string::npos);
}

TEST_F(RegisterTest, AnswerDataFieldsCutsOrPads) {
  reg.server.answerDataFields(0);
  auto a = reg.call(cmd::StartReceiptPlus, {"0", "1", "", "", "", ""});
  EXPECT_EQ(errorOf(a), 0u);
  EXPECT_EQ(a.fields.size(), 5u);  // no receipt number
  EXPECT_TRUE(reg.server.snapshot().documentOpen);  // the command itself ran
  EXPECT_EQ(reg.call(cmd::GetCounters).fields.size(), 19u);  // back to normal

  // The next two answers without an error carry 20 data fields after the 5 leading ones, 25 in
  // all. The refused ShiftOpen uses up neither; GetCounters and the first GetNumbers do, and the
  // second GetNumbers is back to its own 8 fields.
  reg.server.answerDataFields(20, 2);
  EXPECT_EQ(errorOf(reg.call(cmd::ShiftOpen, {""})), unsigned(DO));  // a refusal does not count
  a = reg.call(cmd::GetCounters);
  ASSERT_EQ(a.fields.size(), 25u);
  EXPECT_EQ(a.fields[6], "1");   // receipts, as the register has them
  EXPECT_EQ(a.fields[24], "0");  // padding
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields.size(), 25u);
  EXPECT_EQ(reg.call(cmd::GetNumbers).fields.size(), 8u);

  // GetCounters has 14 data fields of its own, so this setting neither cuts nor pads: 5 + 14 = 19.
  reg.server.answerDataFields(14);
  EXPECT_EQ(reg.call(cmd::GetCounters).fields.size(), 19u);
}

// A tape keeping fewer lines keeps the latest, counts every line and shows
// each to its watcher (the journal), moved in or copied.
TEST(TapeKeep, TheLatestLinesKeptEveryLineCountedAndWatched) {
  kktemu::Tape tape;
  std::vector<std::string> watched;
  tape.watch({[&](std::string line) { watched.push_back(std::move(line)); }, {}});
  tape.keep(2);
  const std::string copied = "d";
  for (const char* line : {"a", "b", "c"}) tape.print(std::string(line));
  tape.print(copied);
  EXPECT_EQ(tape.lines(), (std::vector<std::string>{"c", "d"}));
  // A lower limit drops lines already kept at once, not with the next print. Lines printed later
  // are still counted and watched.
  tape.keep(0);
  EXPECT_TRUE(tape.lines().empty());
  tape.print(copied);
  EXPECT_TRUE(tape.lines().empty());
  EXPECT_EQ(tape.count(), 5u);
  EXPECT_EQ(watched, (std::vector<std::string>{"a", "b", "c", "d", "d"}));
}

// Lines printed together are each counted, kept and watched; while an
// Unwatched lives the watcher sees no line and no document end.
TEST(TapeKeep, LinesTogetherAndUnwatched) {
  kktemu::Tape tape;
  std::vector<std::string> watched;
  std::vector<uint32_t> ends;
  tape.watch({[&](std::string line) { watched.push_back(std::move(line)); },
              [&](uint32_t number) { ends.push_back(number); }});
  const std::vector<std::string> two{"a", "b"};
  for (const std::size_t keep : {std::size_t(0), std::size_t(3)}) {
    SCOPED_TRACE(keep);
    tape.keep(keep);
    watched.clear();
    ends.clear();
    // The count runs on from one pass to the next, so each pass measures from its own start.
    const uint64_t before = tape.count();
    tape.print(two);
    {
      // Lives to the end of the block; from there on the watcher is told of lines and document
      // ends again.
      const kktemu::Tape::Unwatched quiet(tape);
      tape.print(two);
      tape.print(std::string("c"));
      tape.printStamp(7, "01.03.2024 10:00");
    }
    tape.print(std::vector<std::string>{});
    tape.print(std::string("d"));
    tape.printStamp(8, "01.03.2024 10:01");
    EXPECT_EQ(watched.size(), 4u);  // a, b, d and the stamp 8 line
    EXPECT_EQ(watched.front(), "a");
    EXPECT_EQ(watched[2], "d");
    EXPECT_EQ(ends, std::vector<uint32_t>{8});
    // Two lines, then 2 + 1 and a stamp while unwatched, none for the empty list, then d and a
    // stamp: 2 + 4 + 2 = 8. Being unwatched takes nothing off the count.
    EXPECT_EQ(tape.count() - before, 8u);
    EXPECT_EQ(tape.lines().size(), keep);
    if (keep > 0) {
      EXPECT_EQ(tape.lines()[1], "d");  // after stamp 7, before stamp 8
    }
  }
}

}  // namespace
