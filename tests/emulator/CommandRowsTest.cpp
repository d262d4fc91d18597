// Every command row has one handler, in an area file of its own, and the
// map of the house can name it.
#include <gtest/gtest.h>

#include <algorithm>

#include "RegisterModel.h"
#include "kktemu_map.h"
#include "kktwire.h"

namespace {

// The two sizes must agree and the codes must rise strictly, so a row handled twice cannot make up
// for one that is left out.
TEST(CommandRows, EveryRowButTheLastAnswerIsHandledInAnArea) {
  const auto rows = kktemu::handledRows();
  ASSERT_EQ(rows.size(), kktemu::RegisterModel::table().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.name);
    // Strictly less: two equal neighbours, meaning two handlers for one code, fail as well as a
    // wrong order.
    if (i > 0) {
      EXPECT_LT(rows[i - 1].code, row.code);
    }
    if (row.code == kktwire::kCmdLastAnswer) {
      EXPECT_EQ(row.file, "emulator/src/LineSession.cpp");  // the line session answers it
      continue;
    }
    // rfind with position 0 tries the start of the string only, so a result of 0 means that the
    // path begins with the areas directory.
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
  // A sample over four area files, with rows of both values of driverRow.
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
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(it, rows.end()) << c.name;
    EXPECT_EQ(it->name, c.name);
    EXPECT_EQ(it->driverRow, c.driverRow) << c.name;
    EXPECT_EQ(it->file, c.file);
  }
}

}  // namespace
