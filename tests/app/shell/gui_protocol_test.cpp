// The protocol's lines, conversion, log file and extract, without a register.
#include "Globals.h"
#include "IniRdWr.h"
#include "Protocol.h"
#include "ScriptedUi.h"
#include "TempFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Feeds text into a line list shared by the whole process and checks what ends up in the list, in
// the log file and in an extract. AddToProtocol converts the text if asked, cuts it into pieces
// and puts a question when they find no room; ScriptedUi answers that question and records it.
// Saving and loading then carry the same list through a file under ProgDir. The list, UseInfo and
// ProgDir are globals, so they are set to a known state before a test body runs.
class ProtocolTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProtocolLines().setCapacity(ProtocolModel::kDefaultCapacity);
    ProtocolLines().clear();
    UseInfo.FlagOem = 0;
    UseInfo.TimeAns = false;
    // A fatal failure here keeps the test body from running, so ProgDir is not pointed at a folder
    // that could not be created.
    ASSERT_TRUE(dir.isValid());
    ProgDir = dir.path();
  }
  // The capacity and the time stamps outlive the fixture object, so a test that changed them would
  // otherwise affect later tests in the same process.
  void TearDown() override {
    UseInfo.TimeAns = false;
    ProtocolLines().setCapacity(ProtocolModel::kDefaultCapacity);
  }
  QStringList lines() const { return ProtocolLines().lines(); }

  QTemporaryDir dir;
  // Its constructor installs it as the program's interaction and its destructor removes it, so a
  // question raised in a test body is answered here and opens no window.
  ScriptedUi ui;
};

// flagOem chooses the code page of the bytes: 0 reads them as CP866, 1 as CP1251. The replacement
// of control bytes is the same for both.
struct ConvertCase {
  const char* name;
  QByteArray bytes;
  int flagOem;
  QString shown;
};

TEST_F(ProtocolTest, ControlBytesAndCodePage) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\x02AB" would
  // be one escape, not three characters. The case with a zero byte inside gives its length, since
  // the text would otherwise end at that byte.
  const ConvertCase cases[] = {
      {"frame", QByteArray("\x02" "AB\x1c" "CD\x03" "1F00"), 0, ">AB#CD<1F00"},
      {"ack nak can", QByteArray("\x06\x15\x18", 3), 0, "YNC"},
      {"other control", QByteArray("a\x01\x1f\x0d" "b"), 0, "a???b"},
      {"nul inside", QByteArray("x\0y", 3), 0, "x?y"},
      // "Тест" in CP866, then in CP1251
      {"dos", QByteArray("\x92\xa5\xe1\xe2"), 0, QStringLiteral("Тест")},
      {"win", QByteArray("\xd2\xe5\xf1\xf2"), 1, QStringLiteral("Тест")},
      {"win keeps control table", QByteArray("\x02\xd2\x1c\x03"), 1, QStringLiteral(">Т#<")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertProtocolText(c.bytes, c.flagOem), c.shown) << c.name;
  }
}

TEST_F(ProtocolTest, LongTextIsCutInto75CharacterLines) {
  // 160 characters give two full lines of 75 and a rest of 10.
  const QByteArray text(160, 'a');
  AddToProtocol(text, true);
  ASSERT_EQ(lines().size(), 3);
  EXPECT_EQ(lines()[0].size(), 75);
  EXPECT_EQ(lines()[1].size(), 75);
  EXPECT_EQ(lines()[2].size(), 10);

  ProtocolLines().clear();
  UseInfo.TimeAns = true;
  AddToProtocol(text, true);
  ASSERT_EQ(lines().size(), 3);
  static const QRegularExpression prefix(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d a"));
  EXPECT_TRUE(prefix.match(lines()[0]).hasMatch()) << lines()[0].toStdString();
  EXPECT_EQ(lines()[0].size(), 75);  // the prefix counts toward the first line
  // The prefix "hh:mm:ss " is 9 characters long, so 169 are cut: 75, 75 and 19.
  EXPECT_EQ(lines()[2].size(), 160 + 9 - 150);
  // Joining the lines and dropping the prefix must give back the text, which shows that the cuts
  // lose and repeat nothing and that only the first line is stamped.
  EXPECT_EQ(lines().join(QString()).mid(9), QString(160, u'a'));
}

TEST_F(ProtocolTest, EmptyTextAddsNothingOnlyWhenConverted) {
  AddToProtocol(QByteArray(), true);
  EXPECT_TRUE(lines().isEmpty());
  AddToProtocol(QByteArray(), false);
  EXPECT_EQ(lines(), QStringList{QString()});
  // convert off takes the text as it is, control bytes too
  AddToProtocol(QByteArray("\x02x"), false);
  EXPECT_EQ(lines().last(), QStringLiteral("\x02x"));
}

TEST_F(ProtocolTest, FullListAsksWhetherToMakeRoom) {
  struct Case {
    QMessageBox::StandardButton answer;
    QStringList after;
  } cases[] = {
      {QMessageBox::Yes, {"2", "3", "new"}},
      {QMessageBox::YesToAll, {"new"}},
      {QMessageBox::No, {"1", "2", "3"}},
  };
  // Yes drops just the oldest line, YesToAll empties the list first, and No leaves the list alone
  // and loses the new text.
  for (const auto& c : cases) {
    ProtocolLines().setCapacity(3);
    ProtocolLines().setLines({"1", "2", "3"});
    ui.messages.clear();
    ui.answer(c.answer);
    AddToProtocol(QStringLiteral("new"));
    EXPECT_EQ(lines(), c.after) << int(c.answer);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Переполнен протокол обмена! Очистить строку?"));
    EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
  }
}

// One question for the text, its answer applied to every piece that finds
// no room.
TEST_F(ProtocolTest, FullListAsksOnceForAllPiecesOfAText) {
  // The pieces are one of a, one of b and eight of c, so order and completeness can both be
  // checked.
  const QString text = QString(75, u'a') + QString(75, u'b') + QString(600, u'c');  // 10 pieces
  struct Case {
    QMessageBox::StandardButton answer;
    qsizetype lines;
    QString last;
  } cases[] = {
      {QMessageBox::Yes, 20, QString(75, u'c')},
      {QMessageBox::YesToAll, 10, QString(75, u'c')},
      {QMessageBox::No, 20, QStringLiteral("old")},
  };
  for (const auto& c : cases) {
    // With 20 old lines and 10 pieces, Yes pushes out 10 old lines and ends at 20, YesToAll clears
    // the list and ends at 10, and No keeps the 20 old ones.
    ProtocolLines().setCapacity(20);
    ProtocolLines().setLines(QStringList(20, QStringLiteral("old")));
    ui.messages.clear();
    ui.answer(c.answer);
    AddToProtocol(text);
    EXPECT_EQ(ui.messages.size(), 1u) << int(c.answer);
    EXPECT_EQ(lines().size(), c.lines) << int(c.answer);
    EXPECT_EQ(lines().last(), c.last) << int(c.answer);
    if (c.answer != QMessageBox::No) {
      EXPECT_EQ(lines().join(QString()).right(750), text) << int(c.answer);
    }
  }
  // with room for part of the text, the question comes for the rest
  ProtocolLines().setLines(QStringList(15, QStringLiteral("old")));
  // The capacity is still 20 from the loop: five pieces fit beside the 15 old lines, and the other
  // five each push out an old line after the single Yes.
  ui.messages.clear();
  ui.answer(QMessageBox::Yes);
  AddToProtocol(text);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(lines().join(QString()).right(750), text);
}

TEST_F(ProtocolTest, LogIsUtf8WithCrLfAndReadsOldCp1251Files) {
  ProtocolLines().setLines({QStringLiteral("Первая"), QStringLiteral(">a#b<")});
  ASSERT_TRUE(SaveProtocolLog());
  QFile f(ProtocolLogFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QStringLiteral("Первая\r\n>a#b<\r\n").toUtf8());
  f.close();

  ProtocolLines().clear();
  ASSERT_TRUE(LoadProtocolLog());
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("Первая"), QStringLiteral(">a#b<")}));

  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // CF opens a two-byte UTF-8 sequence, but F0 cannot continue it, so these bytes are not valid
  // UTF-8 and the expected word can come only from reading them as CP1251.
  f.write("\xcf\xf0\xee\xe1\xe0\r\n2\n");  // "Проба" in CP1251, then a line with LF only
  f.close();
  ASSERT_TRUE(LoadProtocolLog());
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("Проба"), QStringLiteral("2")}));

  QFile::remove(ProtocolLogFileName());
  EXPECT_FALSE(LoadProtocolLog());
  EXPECT_EQ(lines().size(), 2);  // a missing log leaves the lines as they are
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProtocolTest, LogLongerThanTheCapacityKeepsItsLastLines) {
  ProtocolLines().setLines({"a", "b", "c", "d"});
  ASSERT_TRUE(SaveProtocolLog());
  // Lowered only after saving, so that the file really holds four lines when two are allowed.
  ProtocolLines().setCapacity(2);
  ASSERT_TRUE(LoadProtocolLog());
  EXPECT_EQ(lines(), (QStringList{"c", "d"}));
}

TEST_F(ProtocolTest, LogThatCannotBeWrittenIsReported) {
  // The folder is never created, so the log file cannot be opened for writing.
  ProgDir = dir.filePath(QStringLiteral("missing-folder"));
  EXPECT_FALSE(SaveProtocolLog());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Протокол обмена не записан в файл ")));
}

TEST_F(ProtocolTest, ExtractCutsLinesTo98Characters) {
  QFile f(dir.filePath(QStringLiteral("x.txt")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QString l120(120, u'ж');
  ASSERT_TRUE(WriteExtract(f, {l120, QStringLiteral("short"), QString()}));
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The limit counts characters, not bytes: the 98 letters kept take 196 bytes in UTF-8. An empty
  // line still gets its line end.
  EXPECT_EQ(f.readAll(), (QString(98, u'ж') + QStringLiteral("\r\nshort\r\n\r\n")).toUtf8());
}

TEST_F(ProtocolTest, DefaultCapacityIsAMillionLines) {
  // a million lines fit, the next one brings the question
  for (int i = 0; i < ProtocolModel::kDefaultCapacity; ++i)
    ASSERT_TRUE(ProtocolLines().append(QString()));
  ui.answer(QMessageBox::No);
  AddToProtocol(QStringLiteral("x"));
  EXPECT_EQ(ProtocolLines().rowCount(), ProtocolModel::kDefaultCapacity);
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
