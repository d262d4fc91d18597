// The cash, shift and report windows on their own: the counter lines, the
// shift memo's limit, the payment index keys and the list window's save.
#include "Finance.h"
#include "ScriptedUi.h"
#include "TempFiles.h"
#include "Unit116.h"
#include "Unit27.h"
#include "Unit37.h"
#include "Unit48.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks two text functions for counter lists and four windows without the main window or the
// driver. CounterName turns a field number into a caption and CounterLine sets a value after it.
// The memo, payment index and cash windows are shown and driven by key presses, since their rules
// sit in the key handling. The list window is driven through its save button, with the file
// chooser and message boxes answered by scripts queued before the click and the result read back
// from a temporary folder.
TEST(CounterLineTest, ValueEndsInColumnForty) {
  struct Case {
    const char* name;
    quint16 value;
    const char* line;
  } cases[] = {
      {"ПРОДАЖА", 12, "ПРОДАЖА                               12"},
      {"ВНЕСЕНИЕ", 0, "ВНЕСЕНИЕ                               0"},
      {"В Т.Ч. АННУЛ. ПОДКЛ. ДОКУМЕНТОВ:", 65535,
       "В Т.Ч. АННУЛ. ПОДКЛ. ДОКУМЕНТОВ:   65535"},
      // 39 characters get one blank, 40 and more none
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789A", 12,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789A 12"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789AB", 12,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789AB12"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE", 7,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CounterLine(QString::fromUtf8(c.name), c.value), QString::fromUtf8(c.line))
        << c.name;
  // The first case again with its blanks counted: 7 letters, 31 blanks and 2 digits make 40. A
  // blank miscounted in the table's literals would show here.
  EXPECT_EQ(CounterLine(QStringLiteral("ПРОДАЖА"), 12),
            QStringLiteral("ПРОДАЖА") + QString(31, u' ') + QStringLiteral("12"));
}

TEST(CounterNameTest, FourteenNamedFieldsThenNumberedOnes) {
  // The named fields run from 5 to 18, fourteen in all; 19 is the first that gets its number as a
  // name.
  EXPECT_EQ(CounterName(5), QStringLiteral("ОФОРМЛЕНО ДОКУМЕНТОВ:"));
  EXPECT_EQ(CounterName(12), QStringLiteral("ПРОДАЖА"));
  EXPECT_EQ(CounterName(17), QStringLiteral("ВНЕСЕНИЕ"));
  EXPECT_EQ(CounterName(18), QStringLiteral("ИНКАССАЦИЯ"));
  EXPECT_EQ(CounterName(19), QStringLiteral("ПОЛЕ 19"));
  EXPECT_EQ(CounterName(250), QStringLiteral("ПОЛЕ 250"));
}

// 200 characters is what can be typed, a line break counting two as in the
// other memos; a longer text set by the program stays whole.
TEST(ShiftMemoTest, TakesTwoHundredTypedCharacters) {
  TForm27 f;
  // 150 + 1 + 100 characters, or 252 with the break counted as two: well over the limit, so a cut
  // by setPlainText would be seen.
  const QString stored = QString(150, u'a') + u'\n' + QString(100, u'b');
  f.Memo1->setPlainText(stored);
  EXPECT_EQ(f.Memo1->toPlainText(), stored);

  // typing at a full memo's start adds nothing, the rest stays
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Memo1->setFocus();
  f.Memo1->moveCursor(QTextCursor::Start);
  QTest::keyClicks(f.Memo1, QStringLiteral("xyz"));
  EXPECT_EQ(f.Memo1->toPlainText(), stored);

  f.Memo1->setPlainText(QString(197, u'a'));
  f.Memo1->moveCursor(QTextCursor::End);
  QTest::keyClick(f.Memo1, Qt::Key_Return);  // 199
  // The a's and the break count 197 + 2 = 199, so b reaches 200 and c is dropped. With the break
  // counted as one, c would fit too.
  QTest::keyClicks(f.Memo1, QStringLiteral("bc"));
  EXPECT_EQ(f.Memo1->toPlainText(), QString(197, u'a') + QStringLiteral("\nb"));

  f.Memo1->setPlainText(QStringLiteral("12345"));
  f.Memo1->moveCursor(QTextCursor::End);
  QTest::keyClicks(f.Memo1, QStringLiteral("6"));
  EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("123456"));
  // Enter starts a new line; Esc closes from the memo
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("123456\n"));
  EXPECT_TRUE(f.isVisible());
  QTest::keyClick(f.Memo1, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

TEST(PaymentIndexTest, DigitsOnlyAndNoBackspaceOrEnter) {
  TForm37 f;
  EXPECT_EQ(f.Edit4->text(), QStringLiteral("0"));
  EXPECT_EQ(f.Edit4->maxLength(), 2);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Edit4->setFocus();
  // Puts the cursor behind the preset "0" without selecting it, so that the 7 is appended and does
  // not replace the 0 or land before it.
  f.Edit4->end(false);
  QTest::keyClicks(f.Edit4, QStringLiteral("a-.7"));
  // The text is "07" by now; a Backspace that worked would leave "0", and index() would be 0 and
  // not 7.
  QTest::keyClick(f.Edit4, Qt::Key_Backspace);
  EXPECT_EQ(f.Edit4->text(), QStringLiteral("07"));
  EXPECT_EQ(f.index(), 7);
  QTest::keyClick(f.Edit4, Qt::Key_Return);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f.Edit4);
  f.Edit4->clear();
  // An empty box gives no index at all, which callers must tell apart from index 0.
  EXPECT_EQ(f.index(), std::nullopt);
  QTest::keyClick(f.Edit4, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), mrCancel);
}

TEST(CashDialogTest, EnterGoesFromTheSumToTheMemoWhichKeepsItsLines) {
  TForm48 f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Подкрепление/Инкассация"));
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Edit1->setFocus();
  QTest::keyClicks(f.Edit1, QStringLiteral("12.50"));
  // Enter means two things in this window: in the sum box it moves the focus on, in the memo it
  // starts a new line. In neither does it close the window.
  QTest::keyClick(f.Edit1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Memo1);
  QTest::keyClicks(f.Memo1, QStringLiteral("a"));
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  QTest::keyClicks(f.Memo1, QStringLiteral("b"));
  EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("a\nb"));
  EXPECT_TRUE(f.isVisible());
  QTest::keyClick(f.Memo1, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), mrCancel);
  // Closing with Esc does not clear the box: the form object keeps its sum for the next time it is
  // shown.
  EXPECT_EQ(f.Edit1->text(), QStringLiteral("12.50"));
}

class ListSave : public ::testing::Test {
protected:
  // The empty line and the trailing blanks are there on purpose: a save that skipped empty lines
  // or trimmed text would change them.
  void SetUp() override { f.setList(QStringLiteral("Список"), {"строка 1", "", "line 3  "}); }

  TForm116 f;
  ScriptedUi ui;
  TempFiles files;
};

TEST_F(ListSave, WritesEveryLineWithCrLfInUtf8) {
  const QString name = files.path(QStringLiteral("list.txt"));
  ui.file(name);
  f.Button2->click();
  EXPECT_TRUE(ui.messages.empty());
  // The empty line becomes a bare CR LF, and the last line is ended like the others.
  EXPECT_EQ(TempFiles::get(name), QByteArray("строка 1\r\n\r\nline 3  \r\n"));
  EXPECT_TRUE(ui.lastFilter.isEmpty());  // no filter
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Список"));
}

TEST_F(ListSave, AnExistingFileIsReplacedOnlyAfterYes) {
  const QString name = files.path(QStringLiteral("old.txt"));
  TempFiles::put(name, "old text");
  const QString question = QStringLiteral("Файл ") + name + QStringLiteral(" существует! Заменить?");
  // The scripts follow the order of the prompts: first the chooser gives the name, then the
  // question is answered.
  ui.file(name).answer(QMessageBox::No);
  f.Button2->click();
  EXPECT_EQ(TempFiles::get(name), QByteArray("old text"));
  ui.file(name).answer(QMessageBox::Yes);
  f.Button2->click();
  EXPECT_EQ(TempFiles::get(name), QByteArray("строка 1\r\n\r\nline 3  \r\n"));
  // The question came in both rounds, so the earlier No was not remembered.
  EXPECT_EQ(ui.texts(), (QStringList{question, question}));
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Question);
}

TEST_F(ListSave, CancelledChooserWritesNothing) {
  ui.file(QString());
  f.Button2->click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(QDir(files.dir().path()).isEmpty());
}

TEST_F(ListSave, AFailedWriteShowsAnErrorAndKeepsTheListAndTheOldFile) {
  const QString missing = files.path(QStringLiteral("no-such-dir/list.txt"));
  ui.file(missing);
  f.Button2->click();
  // Exactly one message: the name does not exist yet, so no question about replacing comes before
  // the error.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Не удалось записать файл ")));
  EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(missing)));
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(f.lines(), (QStringList{"строка 1", "", "line 3  "}));

  // an existing name that cannot be replaced (a folder): after Yes it stays
  const QString folder = files.path(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkdir(folder));
  ui.file(folder).answer(QMessageBox::Yes);
  f.Button2->click();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // The messages add up over the test: the first error, the question about the folder, then this
  // error. Hence the last one is looked at.
  EXPECT_EQ(ui.messages.back().icon, QMessageBox::Critical);
  EXPECT_EQ(f.lines().size(), 3);
}

TEST_F(ListSave, ListIsFixedPitchSingleSelectionAndEscCloses) {
  EXPECT_EQ(f.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
  // every character as wide as any other: the counter values line up
  const QFontMetrics m(f.ListBox1->font());
  // Narrow Latin letters against wide Cyrillic ones, because the captions are Cyrillic; a
  // proportional font would give two different widths.
  EXPECT_EQ(m.horizontalAdvance(QStringLiteral("iiiiiiiiii")),
            m.horizontalAdvance(QStringLiteral("ШШШШШШШШШШ")));
  EXPECT_EQ(f.Button1->text(), QStringLiteral("Выйти"));
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.ListBox1->setFocus();
  QTest::keyClick(f.ListBox1, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
