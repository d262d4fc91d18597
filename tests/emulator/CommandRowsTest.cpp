// Every command row has one handler, in an area file of its own.
#include <gtest/gtest.h>

#include "RegisterModel.h"
#include "kktwire.h"

namespace {

TEST(CommandRows, EveryRowButTheLastAnswerIsHandledInAnArea) {
  kktemu::RegisterModel model("KWTB");
  for (const auto& row : kktemu::RegisterModel::table()) {
    SCOPED_TRACE(row.name);
    const std::string file = model.handlerFile(row.code);
    if (row.code == kktwire::kCmdLastAnswer) {
      EXPECT_EQ(file, "");  // the line session answers it
      continue;
    }
    EXPECT_EQ(file.rfind("emulator/src/areas/", 0), 0u) << file;
  }
}

}  // namespace
