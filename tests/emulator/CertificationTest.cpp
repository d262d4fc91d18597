// Certification: the serial number given once, its refusals by state, the
// registration that needs it, and the number over a restart.
#include <gtest/gtest.h>

#include <cstdio>

#include "RegisterClient.h"

namespace {

using emutest::Register;
using emutest::cmd::Sertification;

// A register that has no serial number yet. The number noPrintTime() sets must be cleared, or
// Sertification would be refused with KKT_R_CERTIFIED.
kktemu::Options uncertified(const std::string& state = {}) {
  kktemu::Options o = Register::noPrintTime();
  o.serialNumber.clear();
  o.stateFile = state;
  return o;
}

// Each row runs on a fresh register, sends one Sertification and reads the number back, so a
// refusal is also checked for leaving the number as it was.
TEST(Certification, RefusalsByState) {
  const struct {
    const char* what;
    bool certified;
    bool documentOpen;
    std::string serial;
    unsigned error;
  } cases[] = {
      {"first time", false, false, "0012345678", 0},
      {"blanks kept", false, false, " 1 ", 0},
      {"empty", false, false, "", KKT_R_PARAM},
      {"a document open", false, true, "1", KKT_R_DOC_OPEN},
      {"certified already", true, false, "2", KKT_R_CERTIFIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Register reg(c.certified ? Register::noPrintTime() : uncertified());
    // The serial "1" is good in itself, so the open document is the sole reason for this refusal.
    if (c.documentOpen) {
      ASSERT_EQ(reg.open(), 0u);
    }
    EXPECT_EQ(reg.error(Sertification, {c.serial}), c.error);
    const auto serial = emutest::dataOf(reg.call(emutest::cmd::GetSerialNum));
    ASSERT_EQ(serial.size(), 1u);
    // Accepted: the number comes back unchanged, as " 1 " with both blanks. Refused: a certified
    // register still gives 00000012345 and not "2", an uncertified one gives an empty field.
    EXPECT_EQ(serial[0], c.error == 0 ? c.serial : c.certified ? "00000012345" : "");
  }
}

TEST(Certification, RegistrationNeedsTheSerialNumber) {
  Register reg(uncertified());
  // Both calls send the same fields, so the serial number given between them is what turns the
  // refusal into a success.
  const std::vector<std::string> registration = {"0", "1", "1234567890", "770123456789", "", "0", "0"};
  EXPECT_EQ(reg.error(emutest::cmd::FiscalizationNew, registration), KKT_R_NOT_CERTIFIED);
  ASSERT_EQ(reg.error(Sertification, {"77"}), 0u);
  EXPECT_EQ(reg.error(emutest::cmd::FiscalizationNew, registration), 0u);
}

TEST(Certification, TheNumberIsKeptInTheStateFile) {
  const std::string path = ::testing::TempDir() + "certification_state.txt";
  // A file left by an earlier run would start the register certified and the first Sertification
  // would fail.
  std::remove(path.c_str());
  {
    // The block ends the first register before the second one opens the same file.
    Register reg(uncertified(path));
    ASSERT_EQ(reg.error(Sertification, {"4242"}), 0u);
  }
  Register again(uncertified(path));
  EXPECT_EQ(emutest::dataOf(again.call(emutest::cmd::GetSerialNum)), std::vector<std::string>{"4242"});
  EXPECT_EQ(again.error(Sertification, {"1"}), KKT_R_CERTIFIED);
  std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(Status, AnswersFromTheRegistersState) {
  Register reg;
  auto status = emutest::dataOf(reg.call(emutest::cmd::GetStatusPlus));
  EXPECT_EQ(status, (std::vector<std::string>{"0", "0", "0", "0", "100", "44"}));
  auto res = emutest::dataOf(reg.call(emutest::cmd::GetResource));
  EXPECT_EQ(res, (std::vector<std::string>{"5", "2000", "0", "000000", "0000"}));
  // not registered: the numbers only in monitor mode
  EXPECT_EQ(reg.error(emutest::cmd::GetFiscalNums), 62u);
  ASSERT_EQ(reg.error(emutest::cmd::FiscalizationNew, {"0", "1", "1234567890", "770123456789", "", "0", "0"}), 0u);
  auto nums = emutest::dataOf(reg.call(emutest::cmd::GetFiscalNums));
  ASSERT_EQ(nums.size(), 7u);
  EXPECT_EQ(nums[3], "1234567890");
  // One registration used up: the first field goes from 5 to 4.
  EXPECT_EQ(emutest::dataOf(reg.call(emutest::cmd::GetResource))[0], "4");
  EXPECT_EQ(emutest::dataOf(reg.call(0x83)).size(), 8u);
}

}  // namespace
