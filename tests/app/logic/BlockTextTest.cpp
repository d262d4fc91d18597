// Check characters, the binary and symbolic views and the file's lines.
#include "BlockText.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

using namespace cmdblock;

// The sum counts ">" as 02h, "<" as 03h and "#" as 1Ch and leaves line breaks out. For ">0123<" it
// is 02h + 30h + 31h + 32h + 33h + 03h = CBh, written low byte first as "CB00".
TEST(BlockText, CheckCharactersOfASelectedFrame) {
  struct Row {
    QString text;
    bool toOem;
    QString chars;
  };
  const QChar para = QChar::ParagraphSeparator;  // a line break in a selection
  const Row rows[] = {
      {QStringLiteral(">0123<"), false, QStringLiteral("CB00")},
      {QStringLiteral(">0123<CB00 more"), false, QStringLiteral("CB00")},  // after "<": nothing
      {QStringLiteral(">01") + para + QStringLiteral("23<"), false, QStringLiteral("CB00")},
      {QStringLiteral(">01\r\n23<"), false, QStringLiteral("CB00")},
      {QStringLiteral("#"), false, QStringLiteral("1C00")},
      {QString(200, u'z') + u'<', false, QStringLiteral("535F")},  // 200 x 7Ah + 3 = 5F53h
      // "П": CFh in CP1251, 8Fh in CP866
      {QStringLiteral(">П<"), false, QStringLiteral("D400")},
      {QStringLiteral(">П<"), true, QStringLiteral("9400")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    EXPECT_EQ(CheckChars(BlockChecksum(r.text, r.toOem)), r.chars);
  }
  // Only the low word ABCDh remains, and its low byte CDh is written first.
  EXPECT_EQ(CheckChars(0x1234ABCD), QStringLiteral("CDAB"));  // modulo 65536
}

TEST(BlockText, BinaryThenSymbolicGivesTheTextBack) {
  const QString line = QStringLiteral(">KWTB 02#Привет, мир<1A2B !№");
  for (bool oem : {false, true}) {
    const QString binary = BinaryLine(line, oem);
    // Each symbol turns into exactly one character, so positions in the two views match; index 8
    // below is the "#".
    EXPECT_EQ(binary.size(), line.size());
    EXPECT_EQ(binary[0], QChar(0x02));
    EXPECT_EQ(binary[8], QChar(0x1C));
    EXPECT_FALSE(binary.contains(u'<'));
    // With CP866 the Cyrillic letters become characters that stand for the register's bytes and no
    // longer read as the word.
    EXPECT_EQ(binary.contains(QStringLiteral("Привет")), !oem);
    EXPECT_EQ(SymbolicLine(binary, oem), line);
  }
  // the bytes themselves come back as symbols
  EXPECT_EQ(SymbolicLine(QStringLiteral("\x02"
                                        "a\x03"),
                         false),
            QStringLiteral(">a<"));
  // with FlagOem 0 a character CP866 lacks does not come back
  EXPECT_EQ(SymbolicLine(BinaryLine(QStringLiteral("a€b"), true), true), QStringLiteral("a?b"));
}

// The same letter gives 8Fh or CFh, between the 02h and 03h that frame it.
TEST(BlockText, BinaryViewBytesAreTheRegistersCodePage) {
  EXPECT_EQ(AnsiBytes(BinaryLine(QStringLiteral(">П<"), true)), QByteArray("\x02\x8f\x03"));
  EXPECT_EQ(AnsiBytes(BinaryLine(QStringLiteral(">П<"), false)), QByteArray("\x02\xcf\x03"));
}

TEST(BlockText, EveryByteOfAFileSurvivesTheEditor) {
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') all += char(b);
  const QStringList lines = CommandFileLines(all + "\r\n" + all);
  ASSERT_EQ(lines.size(), 2);
  // Each line is written with CR LF, the last one too, so the result is two bytes longer than the
  // input.
  EXPECT_EQ(CommandFileBytes(lines), all + "\r\n" + all + "\r\n");
  // Both conversions map one byte to one byte, or the positions in a line would shift.
  EXPECT_EQ(AnsiToOem(all).size(), all.size());
  EXPECT_EQ(OemToAnsi(all).size(), all.size());
}

TEST(BlockText, LinesOfAFile) {
  struct Row {
    QByteArray bytes;
    QStringList lines;
  };
  // CR LF, a lone LF and a lone CR each end one line. An ending after the last text adds no empty
  // line, but a second one does.
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
  };
  for (const Row& r : rows) EXPECT_EQ(CommandFileLines(r.bytes), r.lines) << r.bytes.toStdString();
}
