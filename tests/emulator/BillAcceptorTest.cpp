// The bill acceptor: its model's states and refusals, and the driver's three
// functions against it on its pseudo-terminal.
#include "bill/BillModel.h"
#include "kktbill.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kktemu {
namespace {

using Args = std::vector<std::string>;

class BillModelTest : public ::testing::Test {
protected:
  // Time reaches the model only through now, so a test moves the clock by adding to it and never
  // has to sleep.
  Reply run(std::uint8_t code, Args args) { return model.run(code, args, now); }
  Reply command(int c) { return run(BillModel::kRun, {std::to_string(c)}); }
  int poll() {
    Reply r = command(BillModel::Poll);
    EXPECT_EQ(r.error, 0u);
    // The number holds the state in its low byte and the bill code above it. An answer without
    // data becomes -1, so the comparison fails instead of data[0] being read out of range.
    return r.data.empty() ? -1 : std::stoi(r.data[0]);
  }
  void enable(int mask = 255, int limit = 5000) {
    // ASSERT leaves only this helper when it fails, and the calling test goes on with the types
    // not set.
    ASSERT_EQ(run(BillModel::kSetTypes, {std::to_string(mask), std::to_string(limit)}).error, 0u);
  }
  BillModel model;
  BillModel::Clock::time_point now = BillModel::Clock::now();
};

TEST_F(BillModelTest, ABillGoesThroughEscrowIsStackedCountedAndAcknowledged) {
  EXPECT_EQ(poll(), BillModel::Disabled);
  model.offer(4);
  EXPECT_EQ(poll(), BillModel::Disabled);  // not taken while no bills are allowed
  enable();
  // The bill offered while disabled was kept and is taken once bills are allowed. Since << binds
  // tighter than |, the expected value is the state plus 4 * 256.
  EXPECT_EQ(poll(), BillModel::Escrow | 4 << 8);
  EXPECT_EQ(command(BillModel::Hold).error, 0u);
  EXPECT_EQ(command(BillModel::Stack).error, 0u);
  EXPECT_EQ(poll(), BillModel::Stacked | 4 << 8);
  EXPECT_EQ(poll(), BillModel::Stacked | 4 << 8);  // reported until acknowledged
  EXPECT_EQ(command(BillModel::Ack).error, 0u);
  EXPECT_EQ(poll(), BillModel::Idle);
  EXPECT_EQ(command(BillModel::Query).data, Args{"100"});
  EXPECT_EQ(command(BillModel::Status).data, (Args{"255", "5000", "1", "100"}));
  EXPECT_EQ(command(BillModel::Identify).data, Args{BillModel::kIdentity});
  // Reset clears the sum and also the allowed types, so the next poll is Disabled and not Idle.
  EXPECT_EQ(command(BillModel::Reset).error, 0u);
  EXPECT_EQ(command(BillModel::Query).data, Args{"0"});
  EXPECT_EQ(poll(), BillModel::Disabled);
}

TEST_F(BillModelTest, BillsNotAllowedOrAboveTheLimitAreReturned) {
  // Bit n of the mask allows bill code n, and 0x10 is 1 << 4. Codes 3 and 5 have their bits clear,
  // and 9 lies beyond the eight bits.
  enable(0x10, 500);  // code 4 (100) only
  // All four are offered at once and wait their turn: each pass of the loop below ends with Ack,
  // after which the next poll shows the next bill.
  for (int code : {3, 4, 5, 9}) model.offer(code);
  for (int code : {3, 4, 5, 9}) {
    const int expected = (code == 4 ? BillModel::Escrow : BillModel::Returned) | code << 8;
    EXPECT_EQ(poll(), expected) << code;
    if (code == 4) {
      ASSERT_EQ(command(BillModel::Return).error, 0u);
    }
    ASSERT_EQ(command(BillModel::Ack).error, 0u);
  }
  // Code 4 is allowed by the mask this time, so only the limit of 50 can turn it away.
  enable(255, 50);
  model.offer(4);
  EXPECT_EQ(poll(), BillModel::Returned | 4 << 8);  // 100 is above the limit
  EXPECT_EQ(command(BillModel::Query).data, Args{"0"});
}

TEST_F(BillModelTest, ABillNotStackedInTimeGoesBack) {
  enable();
  model.offer(7);
  EXPECT_EQ(poll(), BillModel::Escrow | 7 << 8);
  now += BillModel::kEscrowTime / 2;
  EXPECT_EQ(command(BillModel::Hold).error, 0u);  // the time starts again
  // Counted from the bill's arrival this is half as long again as the escrow time, less a second.
  // The bill is still held only because Hold restarted the count.
  now += BillModel::kEscrowTime - std::chrono::seconds(1);
  EXPECT_EQ(poll(), BillModel::Escrow | 7 << 8);
  now += std::chrono::seconds(1);
  // The last second makes the time exactly kEscrowTime, which already counts as run out. Stack
  // comes before any poll, so the command itself has to notice that the bill is gone.
  EXPECT_EQ(command(BillModel::Stack).error, unsigned(KKT_R_MODE));
  EXPECT_EQ(poll(), BillModel::Returned | 7 << 8);
}

// What each command is refused with, by the acceptor's state.
TEST_F(BillModelTest, RefusalsByState) {
  struct Case {
    std::uint8_t code;
    Args args;
    unsigned error;
  };
  // The model starts with no bills allowed and one model serves all the cases, so none of them may
  // change its state. A command number that fits a byte but means nothing is KKT_R_UNKNOWN, while
  // 256 does not fit and is KKT_R_PARAM.
  const Case cases[] = {
      {BillModel::kRun, {"5"}, KKT_R_MODE},  // stack, return, hold: nothing in escrow
      {BillModel::kRun, {"6"}, KKT_R_MODE},
      {BillModel::kRun, {"8"}, KKT_R_MODE},
      {BillModel::kRun, {"2"}, KKT_R_UNKNOWN},
      {BillModel::kRun, {"12"}, KKT_R_UNKNOWN},
      {BillModel::kRun, {"256"}, KKT_R_PARAM},
      {BillModel::kRun, {}, KKT_R_PARAM},
      {BillModel::kSetMode, {"3"}, KKT_R_PARAM},
      {BillModel::kSetTypes, {"255"}, KKT_R_PARAM},
      {BillModel::kSetTypes, {"255", "-1"}, KKT_R_PARAM},
      {BillModel::kSetTypes, {"x", "5"}, KKT_R_PARAM},
      {0x43, {}, KKT_R_UNKNOWN},
  };
  // The code is cast to int because a uint8_t would be printed as a character.
  for (const auto& c : cases)
    EXPECT_EQ(run(c.code, c.args).error, c.error) << int(c.code) << " " << testing::PrintToString(c.args);
  ASSERT_EQ(run(BillModel::kSetMode, {"0"}).error, 0u);  // cancelled: no bills allowed
  // In mode 0 a mask that allows bills is refused, but an empty one is accepted, as it asks for
  // nothing the mode forbids.
  EXPECT_EQ(run(BillModel::kSetTypes, {"255", "5000"}).error, unsigned(KKT_R_MODE));
  EXPECT_EQ(run(BillModel::kSetTypes, {"0", "0"}).error, 0u);
  EXPECT_EQ(model.mask(), 0);
}

// The driver's functions on COM3 mapped to the acceptor's pseudo-terminal.
TEST(BillAcceptorLine, DriverFunctionsReachTheAcceptorAndReadItsAnswers) {
  BillAcceptor acceptor;
  const std::string path = acceptor.openPty();
  ::setenv("KKTDRV_COM3", path.c_str(), 1);
  ::setenv("KKTDRV_COM4", "/nonexistent/bill", 1);
  // The driver's functions take no handle and share state across the process, so a line left open
  // earlier must be closed before checking that there is none.
  CloseDLL();
  EXPECT_EQ(RunBillAcceptor(3), KKT_E_NO_ACCEPTOR);
  // The first argument is the change mode and the second picks the port, 0 for COM3 and 1 for
  // COM4, so 3 and 2 are out of range.
  EXPECT_EQ(SetBillAcceptor(3, 0), KKT_E_BAD_ARG);
  EXPECT_EQ(SetBillAcceptor(1, 2), KKT_E_BAD_ARG);

  ASSERT_EQ(SetBillAcceptor(2, 0), KKT_OK);
  EXPECT_EQ(acceptor.snapshot().changeMode, 2);
  // 0x81 sets bits 0 and 7, which lets in the bill of code 7 offered below.
  ASSERT_EQ(SetBillType(0x81, 5000), KKT_OK);
  EXPECT_EQ(acceptor.snapshot().mask, 0x81);
  EXPECT_EQ(acceptor.snapshot().limit, 5000);
  acceptor.offer(7);
  ASSERT_EQ(RunBillAcceptor(3), KKT_OK);
  // The poll answer is code and state together: 7 << 8 | 0x80 in escrow, and 0x0782 below once the
  // bill is returned.
  EXPECT_EQ(GetFldWord(5), 0x0780);
  EXPECT_EQ(RunBillAcceptor(6), KKT_OK);  // return it
  ASSERT_EQ(RunBillAcceptor(3), KKT_OK);
  EXPECT_EQ(GetFldWord(5), 0x0782);
  // The acceptor's own refusal comes back as the function's result, unlike the KKT_E_ codes above.
  EXPECT_EQ(RunBillAcceptor(5), KKT_R_MODE);  // nothing to stack any more
  char text[64];
  EXPECT_EQ(RunBillAcceptor(11), KKT_OK);
  EXPECT_STREQ(GetFldStr(5, text, sizeof text), "0");
  EXPECT_NE(GetCommand(text, sizeof text), 0);  // its frame, as the register's are shown

  ASSERT_EQ(SetBillAcceptor(0, 0), KKT_OK);  // cancelled: the line is given up
  // The acceptor has seen mode 0, so the driver sends it before letting go of the line.
  EXPECT_EQ(acceptor.snapshot().changeMode, 0);
  EXPECT_EQ(RunBillAcceptor(3), KKT_E_NO_ACCEPTOR);
  EXPECT_EQ(SetBillAcceptor(1, 1), KKT_E_NO_PORT);  // COM4 leads nowhere
  EXPECT_FALSE(acceptor.receivedCommands().empty());
  ::unsetenv("KKTDRV_COM3");
  ::unsetenv("KKTDRV_COM4");
}

}  // namespace
}  // namespace kktemu
