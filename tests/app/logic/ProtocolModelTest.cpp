/*
 * Sends protocol lines through a ProtocolModel and in-memory devices and compares what comes out.
 * Most tests read bytes into a fresh model with readLines, which covers line ends, encodings and
 * the capacity limit. Others fill a model directly, write it out and read the result into a second
 * model, so reading and writing must agree. A model's capacity is set before its lines arrive,
 * since it decides which of them are kept.
 */
#include "ProtocolModel.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList readLines(const QByteArray& bytes, int capacity = ProtocolModel::kDefaultCapacity) {
  ProtocolModel m;
  m.setCapacity(capacity);
  QBuffer b;
  b.setData(bytes);
  EXPECT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_TRUE(m.read(b));
  return m.lines();
}

// n lines "line 0" .. "line n-1", each of width characters at least.
QByteArray numbered(int n, int width = 0) {
  QByteArray out;
  for (int i = 0; i < n; ++i) out += QByteArray("line ").append(QByteArray::number(i)).leftJustified(width, '.') + "\r\n";
  return out;
}

TEST(ProtocolLog, LinesAsWrittenByEveryKindOfFile) {
  const QString longLine(70000, u'ю');  // longer than a chunk read
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"empty", "", {}},
      {"CR LF and LF", "a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"no end on the last line", "a\r\nb", {"a", "b"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"byte order mark", "\xEF\xBB\xBFПервая\r\n", {QStringLiteral("Первая")}},
      {"UTF-8", QStringLiteral("Проба\r\n>a#b<\r\n").toUtf8(), {QStringLiteral("Проба"), ">a#b<"}},
      {"CP1251 of an older program", "\xcf\xf0\xee\xe1\xe0\r\n2\n", {QStringLiteral("Проба"), "2"}},
      {"UTF-8 broken beyond the first chunk read", numbered(12000) + "\xff\r\n",
       [] {
         // The byte FFh cannot occur in UTF-8, so the whole file is taken as CP1251, where it is
         // this letter. The 12000 lines before it are ASCII and read the same in both encodings.
         QStringList l;
         for (int i = 0; i < 12000; ++i) l << QStringLiteral("line %1").arg(i);
         return l << QStringLiteral("я");
       }()},
      {"a line longer than a chunk", (longLine + "\r\nend").toUtf8(), {longLine, "end"}},
      {"a line's own U+FEFF", "a\r\n\xEF\xBB\xBF" "b\r\n", {"a", QStringLiteral("\uFEFFb")}},
  };
  for (const auto& c : cases) EXPECT_EQ(readLines(c.bytes), c.lines) << c.name;
}

TEST(ProtocolLog, AFileLongerThanTheCapacityKeepsItsLastLines) {
  for (int capacity : {1, 3, 10000}) {
    const QStringList got = readLines(numbered(25000, 40), capacity);
    ASSERT_EQ(got.size(), capacity);
    EXPECT_TRUE(got.first().startsWith(QStringLiteral("line %1.").arg(25000 - capacity))) << capacity;
    EXPECT_TRUE(got.last().startsWith(QStringLiteral("line 24999."))) << capacity;
  }
}

TEST(ProtocolLog, WrittenAsReadAndAfterLinesWereDropped) {
  ProtocolModel m;
  m.setCapacity(6000);
  for (int i = 0; i < 6000; ++i) ASSERT_TRUE(m.append(QStringLiteral("строка %1").arg(i)));
  for (int i = 0; i < 5000; ++i) m.removeFirst();  // the store cuts what was dropped
  ASSERT_TRUE(m.append(QStringLiteral("last")));
  // Indexes count from the first line still kept, not from the first one ever appended.
  EXPECT_EQ(m.line(0), QStringLiteral("строка 5000"));
  QBuffer out;
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_TRUE(m.write(out));
  QByteArray expected;
  for (int i = 5000; i < 6000; ++i) expected += QStringLiteral("строка %1\r\n").arg(i).toUtf8();
  // The last line gets its CR LF as well, and no byte order mark is put in front.
  EXPECT_EQ(out.data(), expected + "last\r\n");
  EXPECT_EQ(readLines(out.data()), m.lines());
}

TEST(ProtocolLog, AFirstLineBeginningWithAByteOrderMarkReadsBack) {
  ProtocolModel m;
  // A reader drops one byte order mark at the start of a file, so the line's own mark would be
  // lost if it were written as it stands. The test compares the lines read back, not the bytes.
  m.setLines({QStringLiteral("\uFEFF) first"), QStringLiteral("second")});
  QBuffer out;
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_TRUE(m.write(out));
  EXPECT_EQ(readLines(out.data()), m.lines());
}

TEST(ProtocolLog, AFailedReadLeavesTheLines) {
  ProtocolModel m;
  m.setLines({"kept"});
  QBuffer closed;  // not open: reading fails
  // The model may replace its lines only once the device has proved readable.
  EXPECT_FALSE(m.read(closed));
  EXPECT_EQ(m.lines(), QStringList{"kept"});
}

}  // namespace
