// Every command row has one handler, in an area file of its own, and the
// map of the house can name it with its answer fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "RegisterClient.h"
#include "RegisterModel.h"
#include "Reply.h"
#include "kktemu_map.h"
#include "kktwire.h"

namespace {

// The two lists must have the same size and the codes must rise strictly, so a code listed twice
// fails here. The size is asserted first because the loop walks handledRows() alone and would say
// nothing about a table row missing from it.
TEST(CommandRows, EveryRowButTheLastAnswerIsHandledInAnArea) {
  const auto rows = kktemu::handledRows();
  ASSERT_EQ(rows.size(), kktemu::RegisterModel::table().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.name);
    if (i > 0) {
      EXPECT_LT(rows[i - 1].code, row.code);
    }
    if (row.code == kktwire::kCmdLastAnswer) {
      EXPECT_EQ(row.file, "emulator/src/LineSession.cpp");  // the line session answers it
      continue;
    }
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the same words further inside a path give npos and fail.
    EXPECT_EQ(row.file.rfind("emulator/src/areas/", 0), 0u) << row.file;
  }
}

TEST(CommandRows, TheMapNamesTheAreaFileAndTheTableOfEachRow) {
  struct Case {
    uint8_t code;
    const char* name;
    bool driverRow;
    const char* file;
  };
  const Case cases[] = {
      {0x01, "Connect", false, "emulator/src/areas/LinkArea.cpp"},
      {0x10, "StartReceiptPlus", true, "emulator/src/areas/ReceiptArea.cpp"},
      {0x1D, "CutPaper", false, "emulator/src/areas/ReceiptArea.cpp"},
      {0x22, "XReport", true, "emulator/src/areas/ShiftArea.cpp"},
      {0x62, "GetNumReport", true, "emulator/src/areas/FiscalMemoryArea.cpp"},
  };
  const auto rows = kktemu::handledRows();
  for (const Case& c : cases) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&c](const kktemu::HandledRow& r) { return r.code == c.code; });
    ASSERT_NE(it, rows.end()) << c.name;
    EXPECT_EQ(it->name, c.name);
    EXPECT_EQ(it->driverRow, c.driverRow) << c.name;
    EXPECT_EQ(it->file, c.file);
  }
}

// Returns a reference into rows, so the caller must keep that vector in a variable while it uses
// the row. For an absent code the reference is to kNone, which is static and so outlives the call.
const kktemu::HandledRow& rowOf(const std::vector<kktemu::HandledRow>& rows, uint8_t code) {
  static const kktemu::HandledRow kNone;
  auto it = std::find_if(rows.begin(), rows.end(),
                         [code](const kktemu::HandledRow& r) { return r.code == code; });
  return it == rows.end() ? kNone : *it;
}

TEST(CommandRows, AnAnswersFieldsGoWhereTheirNamesSay) {
  using N = ans::GetNumbers;
  // The slip is set before the document, yet the data comes out in field order: document is field
  // 5 and slip field 7, so they land at data indexes 0 and 2, and an empty string holds index 1.
  const kktemu::Reply r = kktemu::Answer<N>().set(N::slip, "7").set(N::document, "5");
  EXPECT_EQ(r.error, 0u);
  EXPECT_EQ(r.data, (std::vector<std::string>{"5", "", "7"}));  // receipt left empty

  using D = ans::GetDept;
  kktemu::Answer<D> list;
  list.from(D::number, {"1", "Одежда", "2", "Обувь"});
  const kktemu::Reply l = list;
  EXPECT_EQ(l.data, (std::vector<std::string>{"1", "Одежда", "2", "Обувь"}));
  // Field numbers count from the start of the whole answer, so data index 0 is field 5 and index
  // 1, the first name in the list, is field 6.
  EXPECT_EQ(int(D::name), 6);
  EXPECT_EQ(int(ans::FromCashEx::cashAfter), 6);  // a row with another's fields
}

TEST(CommandRows, TheMapGivesEachRowsAnswerFields) {
  struct Case {
    uint8_t code;
    const char* fields;
  };
  const Case cases[] = {
      {0x26, "5 `document`, 6 `receipt`, 7 `slip`"},
      {0x21, "5 `cashBefore`, 6 `cashAfter`"},  // FromCashEx as ToCashEx
      {0x44, "from 5, a list of `number`, `name`"},
      {0x0A, "5 `sales`, 6 `purchases`, 7 `returns`, 8 `purchaseReturns`"},
      {0x22, ""},  // XReport answers no data
  };
  const auto rows = kktemu::handledRows();
  for (const Case& c : cases) EXPECT_EQ(rowOf(rows, c.code).answer, c.fields) << int(c.code);
}

// Commands a new register answers without arguments give as many fields as
// their rows name.
TEST(CommandRows, AnAnswerHasTheFieldsItsRowNames) {
  const auto rows = kktemu::handledRows();
  emutest::Register reg;
  for (uint8_t code : {0x02, 0x26, 0x2A, 0x2B, 0x2C, 0x31, 0x33, 0x37, 0xAA, 0x83}) {
    const kktemu::HandledRow& row = rowOf(rows, code);
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.answer.empty());
    // Each name stands between two backquotes, so half their count is the number of names: the
    // text for document, receipt and slip has six, which gives three.
    const auto named = std::size_t(std::count(row.answer.begin(), row.answer.end(), '`') / 2);
    const kktwire::Answer a = reg.call(code);
    EXPECT_EQ(emutest::errorOf(a), 0u);
    EXPECT_EQ(emutest::dataOf(a).size(), named);
  }
}

}  // namespace
