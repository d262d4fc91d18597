// The terminal window's list file: its bytes as list lines and back.
#include "TerminalList.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalList, BytesReadAsLines) {
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"->DBH00000010\r\n", {"->DBH00000010"}},
      {"a\r\nb", {"a", "b"}},                            // a last line without its end
      {"a\r\n\r\n", {"a", ""}},                          // an empty line kept, the end none
      {"a\rb\nc\r\n", {"a\rb\nc"}},                      // a lone CR or LF stays in its line
      {"\xD0\x9E\xD0\x9A\r\n", {QStringLiteral("ОК")}},  // UTF-8
      {"\xCE\xCA\r\n", {QStringLiteral("ОК")}},          // not UTF-8: CP1251
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalListLines(c.bytes), c.lines) << c.bytes.toStdString();
    // what is written reads back as the same lines
    EXPECT_EQ(TerminalListLines(TerminalListBytes(c.lines)), c.lines) << c.bytes.toStdString();
  }
  EXPECT_EQ(TerminalListBytes({QStringLiteral("ОК"), ""}), QByteArray("\xD0\x9E\xD0\x9A\r\n\r\n"));
}

}  // namespace
