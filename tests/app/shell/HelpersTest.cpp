/*
 * Checks the small helpers for texts and files used by the program's forms. Message boxes and the
 * file chooser are answered by ScriptedUi, which also records what was shown, so answers must be
 * queued before the call under test. The memo tests turn several lines into one and back, with the
 * length limits on the way. The file tests follow OpenFileDialog from the chooser through the
 * replace question to the state of the QFile it was given.
 */
#include "Helpers.h"
#include "ScriptedUi.h"
#include "TempFiles.h"

#include <QPlainTextEdit>

namespace {

// A line break becomes "|" and turns back into a break, so a trailing break and an empty line
// survive the round trip.
TEST(HelpersTest, MemoLinesJoinWithBarAndComeBack) {
  ScriptedUi ui;
  QPlainTextEdit memo;
  memo.setPlainText("A\nB\n");
  EXPECT_EQ(MemoToLine(memo), "A|B|");
  QPlainTextEdit back;
  back.setPlainText("old text");
  LineToMemo(back, "A|B|");
  EXPECT_EQ(back.toPlainText(), "A\nB\n");
  LineToMemo(back, "x||y");
  EXPECT_EQ(back.toPlainText(), "x\n\ny");
  LineToMemo(back, "");
  EXPECT_EQ(back.toPlainText(), "");
  EXPECT_TRUE(ui.messages.empty());
}

// A result that reaches 249 characters brings up the question, even when nothing would be lost.
// Yes keeps the first 249, No gives an empty string. In the last case the line break becomes the
// 249th character, so "|" stays and "w" is dropped.
TEST(HelpersTest, MemoOf249CharactersAsksWhetherToCut) {
  const struct {
    QString text;
    QMessageBox::StandardButton answer;
    QString expected;
  } cases[] = {
      {QString(249, 'x'), QMessageBox::Yes, QString(249, 'x')},
      {QString(249, 'x'), QMessageBox::No, QString()},
      {QString(400, 'y'), QMessageBox::Yes, QString(249, 'y')},
      {QString(248, 'z') + "\nw", QMessageBox::Yes, QString(248, 'z') + "|"},
  };
  for (const auto& c : cases) {
    // A fresh script for each case, so the single message counted below belongs to that case.
    ScriptedUi ui;
    ui.answer(c.answer);
    QPlainTextEdit memo;
    memo.setPlainText(c.text);
    EXPECT_EQ(MemoToLine(memo), c.expected);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QString::fromUtf8(
                  "Длина строки превышает максимальную длину (250). Укоротить строку?"));
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
  }
}

// 248 characters are the longest text that passes without a question. In the second part the 149
// bars are well below that limit, so the rest of the memo is dropped without a message.
TEST(HelpersTest, MemoIsReadUpTo299CharactersWithLineEndsCountedTwice) {
  ScriptedUi ui;
  QPlainTextEdit memo;
  memo.setPlainText(QString(248, 'x'));
  EXPECT_EQ(MemoToLine(memo), QString(248, 'x'));
  // 200 line breaks read as 149 CR LF pairs and a last CR, which ends the walk
  memo.setPlainText(QString(200, '\n'));
  EXPECT_EQ(MemoToLine(memo), QString(149, '|'));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(HelpersTest, ConvertErrorIsAWarningWithOk) {
  ScriptedUi ui;
  ShowConvertError();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            QString::fromUtf8("Не прошло преобразование введенных цифр. Проверьте ввод!"));
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Ok);
}

// A count of zero or less adds no blanks. JoinPadded puts width minus both lengths plus one blanks
// between the texts, and none if that is negative: for width 6 and two pairs of letters 6 - 4 + 1
// = 3, for width 3 it is 0.
TEST(HelpersTest, AddBlanksAndJoinPadded) {
  EXPECT_EQ(AddBlanks("ab", 3), "ab   ");
  EXPECT_EQ(AddBlanks("ab", 0), "ab");
  EXPECT_EQ(AddBlanks("ab", -2), "ab");
  const struct {
    const char *left, *right;
    int width;
    const char* expected;
  } cases[] = {
      {"ab", "cd", 6, "ab   cd"}, {"ab", "cd", 3, "abcd"}, {"ab", "cd", 4, "ab cd"},
      {"ab", "cd", 0, "abcd"},    {"ab", "cd", -1, "abcd"}, {"", "", 2, "   "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinPadded(c.left, c.right, c.width), c.expected) << c.left << c.right << c.width;
}

// The file is declared last and so destroyed first, which closes it while tmp still exists.
class OpenFileDialogTest : public ::testing::Test {
protected:
  QString name(const char* n) const { return tmp.path(n); }
  TempFiles tmp;
  ScriptedUi ui;
  QFile file;
};

// The file is opened beforehand to show that OpenFileDialog closes what it was given, even if the
// user then cancels. An empty name from the script stands for Cancel. Filters count from 1, so 3
// is the text files.
TEST_F(OpenFileDialogTest, ChooserGetsTheSevenFiltersAndCancelOpensNothing) {
  TempFiles::put(name("open.txt"), "x");
  file.setFileName(name("open.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ui.file("");
  EXPECT_FALSE(OpenFileDialog(file, 3, false));
  EXPECT_FALSE(file.isOpen());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.lastFilterIndex, 3);
  EXPECT_EQ(ui.lastFilter,
            QString::fromUtf8("Файл команд(*.CMD);;Дамп памяти (*.DMP);;Текстовый файл (*.TXT);;"
                              "Файлы  hex-формата (*.HEX);;Двоичные дампы ( *.BIN);;"
                              "Файлы эталонов (*.ETL);;Все файлы (*.*)"));
}

TEST_F(OpenFileDialogTest, ExistingFileAnsweredNoIsKept) {
  TempFiles::put(name("a.CMD"), "old");
  ui.file(name("a.CMD")).answer(QMessageBox::No);
  EXPECT_FALSE(OpenFileDialog(file, 1, true));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(TempFiles::get(name("a.CMD")), "old");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Файл " + name("a.CMD") + " существует! Заменить?");
  EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

// The new contents are shorter than the old, so a file that was not truncated would show a
// leftover tail.
TEST_F(OpenFileDialogTest, ExistingFileAnsweredYesIsReplaced) {
  TempFiles::put(name("a.CMD"), "old contents");
  ui.file(name("a.CMD")).answer(QMessageBox::Yes);
  ASSERT_TRUE(OpenFileDialog(file, 1, true));
  EXPECT_EQ(file.fileName(), name("a.CMD"));
  EXPECT_TRUE(file.openMode() & QIODevice::WriteOnly);
  file.write("new");
  // Closing flushes the buffered bytes; only then can the file be read back by its name.
  file.close();
  EXPECT_EQ(TempFiles::get(name("a.CMD")), "new");
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(OpenFileDialogTest, NewFileForWritingIsCreatedWithoutAQuestion) {
  ui.file(name("out.HEX"));
  ASSERT_TRUE(OpenFileDialog(file, 4, true));
  EXPECT_TRUE(QFile::exists(name("out.HEX")));
  EXPECT_TRUE(ui.messages.empty());
}

// One file is missing for reading, the other lies in a folder that does not exist. No answer to a
// replace question is queued, since neither file is there to be replaced.
TEST_F(OpenFileDialogTest, FailuresSayWhyAndLeaveNothingOpen) {
  const struct {
    const char* file;
    bool forWriting;
    const char* message;
  } cases[] = {
      {"missing.BIN", false, " не найден!"},
      {"no/such/dir/out.TXT", true, " не открыт!"},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    ui.file(name(c.file));
    EXPECT_FALSE(OpenFileDialog(file, 5, c.forWriting)) << c.file;
    EXPECT_FALSE(file.isOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Файл " + name(c.file) + QString::fromUtf8(c.message));
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Ok);
  }
}

TEST_F(OpenFileDialogTest, ExistingFileIsOpenedForReading) {
  TempFiles::put(name("dump.BIN"), "\x01\x02\x03");
  ui.file(name("dump.BIN"));
  ASSERT_TRUE(OpenFileDialog(file, 5, false));
  // Exact equality also rules out text mode, which could change line ends in a binary dump.
  EXPECT_EQ(file.openMode(), QIODevice::ReadOnly);
  EXPECT_EQ(file.readAll(), "\x01\x02\x03");
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
