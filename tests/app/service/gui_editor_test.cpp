// The command-block editor as a user meets it: "&Создание" and "&Коррекция",
// typing, the check characters, the two views and saving.
#include "ShellFixture.h"

#include "BlockText.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "Unit95.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

namespace {

// Plays a user's session in the command-block editor against a file in the fixture's directory.
// Each test triggers a menu item through open, whose script runs while the editor is up and leaves
// what it saw in locals that are checked after open returns. Files are read back as raw bytes, so
// line ends and code pages count.
const QString kChanged = QStringLiteral("Данные изменялись! Сохранить файл?");

class EditorTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    name = dir->filePath(QStringLiteral("block.cmd"));
  }
  // The editor on the file, shown to the script.
  void open(const char* item, const std::function<int(TForm95&)>& script) {
    ui.file(name);
    ui.dialog([script](QDialog& d) { return script(static_cast<TForm95&>(d)); });
    Form1->item(QString::fromLatin1(item))->trigger();
  }
  static void select(QPlainTextEdit* memo, int from, int to) {
    QTextCursor c = memo->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
  }
  QString name;
};

TEST_F(EditorTest, CreateMakesTheFileEmptyAndTheChecksumIsTyped) {
  writeFile(name, "old text\r\n");
  ui.answer(QMessageBox::Yes);  // replace the existing file
  bool emptyAtFirst = false, questionMark = false;
  open("N120", [&](TForm95& f) {
    emptyAtFirst = f.Memo1->toPlainText().isEmpty() && readFile(name).isEmpty();
    f.Memo1->setFocus();
    QTest::keyClicks(f.Memo1, QStringLiteral(">0123<"));
    questionMark = f.Memo1->toPlainText().isEmpty();
    select(f.Memo1, 0, 6);
    // With a selection the key is not typed but puts check characters after it. They match the
    // byte sum with > taken as 02h and < as 03h: 02+30+31+32+33+03 = CBh, written low byte first
    // as CB00.
    QTest::keyClick(f.Memo1, Qt::Key_Question, Qt::ShiftModifier, 0);
    QTest::keyClicks(f.Memo1, QStringLiteral("?"));  // without a selection, typed
    ui.answer(QMessageBox::No);
    QTest::keyClick(f.Memo1, Qt::Key_Escape);
    return f.result();
  });
  EXPECT_TRUE(emptyAtFirst);
  EXPECT_FALSE(questionMark);
  EXPECT_EQ(ui.texts(),
            (QStringList{QStringLiteral("Файл ") + name + " существует! Заменить?", kChanged}));
  EXPECT_TRUE(readFile(name).isEmpty());  // No leaves it as "&Создание" made it
  EXPECT_EQ(Form95->Memo1->toPlainText(), QStringLiteral(">0123<CB00?"));
}

TEST_F(EditorTest, CorrectViewsRoundTripAndSaveWithoutAQuestion) {
  const QByteArray text = ">KWTB 02#\xcf\xf0\xe8<1A2B\r\n^3\r\n";  // CP1251
  writeFile(name, text);
  QString binary;
  open("N121", [&](TForm95& f) {
    EXPECT_EQ(f.lines(), (QStringList{QStringLiteral(">KWTB 02#При<1A2B"), "^3"}));
    EXPECT_FALSE(f.Changed);
    f.Button2->click();
    binary = f.lines().value(0);
    // Switching the view is enough to mark the text as changed, so the save below stays silent
    // although there is something to save.
    EXPECT_TRUE(f.Changed);
    f.Button4->click();
    f.Button1->click();
    return f.result();
  });
  // The conversion is one character for one: > becomes 02h, # becomes 1Ch, and the 17 characters
  // of the first line stay 17.
  EXPECT_EQ(binary.size(), 17);
  EXPECT_EQ(binary[0], QChar(0x02));
  EXPECT_EQ(binary[8], QChar(0x1C));
  EXPECT_EQ(cmdblock::AnsiBytes(binary).at(9), '\x8f');  // "П" in CP866, shown byte for byte
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(readFile(name), text);
}

TEST_F(EditorTest, BinaryViewSavedHoldsTheBytes) {
  writeFile(name, ">\xcf<\r\n");
  UseInfo.FlagOem = 1;  // "Win": no code-page conversion
  open("N121", [&](TForm95& f) {
    f.Button2->click();
    ui.answer(QMessageBox::Yes);
    f.Button3->click();  // "&Выйти" asks, Yes saves
    return f.result();
  });
  // UseInfo is global, and the round-trip test needs the CP866 conversion that 0 gives.
  UseInfo.FlagOem = 0;
  EXPECT_EQ(ui.texts(), QStringList{kChanged});
  // Saving from the binary view does not turn the bytes back into > and <; the line end is written
  // as it was.
  EXPECT_EQ(readFile(name), QByteArray("\x02\xcf\x03\r\n"));
}

TEST_F(EditorTest, SaveAsWritesTheOtherFile) {
  writeFile(name, "abc\r\n");
  const QString other = dir->filePath(QStringLiteral("other.cmd"));
  open("N121", [&](TForm95& f) {
    QTest::keyClicks(f.Memo1, QStringLiteral("x"));
    ui.file(other);
    f.Button5->click();
    return f.result();
  });
  EXPECT_EQ(readFile(other), QByteArray("xabc\r\n"));
  EXPECT_EQ(readFile(name), QByteArray("abc\r\n"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditorTest, AFileThatCannotBeReadIsReportedAndNotOverwrittenUnasked) {
  name = QStringLiteral("/proc/self/mem");  // opens, but reading it fails
  bool visibleEmpty = false;
  open("N121", [&](TForm95& f) {
    visibleEmpty = f.lines().isEmpty();
    ui.answer(QMessageBox::No);
    f.Button1->click();  // asks before writing over it; No keeps the editor
    // The queued No is used up, so the question really was asked. The editor is still open, and
    // the script has to end it itself.
    EXPECT_FALSE(ui.pending());
    return int(mrCancel);
  });
  EXPECT_TRUE(visibleEmpty);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Файл /proc/self/mem не прочитан (")));
  EXPECT_EQ(
      ui.messages[1].text,
      QStringLiteral("Файл /proc/self/mem не был прочитан. Записать текст редактора вместо него?"));
}

TEST_F(EditorTest, TabOrder) {
  writeFile(name, "");
  QStringList order;
  open("N121", [&](TForm95& f) {
    QWidget* w = f.Button1;
    // The focus chain is a ring that also holds widgets Tab passes over, such as the dialog
    // itself, so those are skipped until six stops are noted.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
      while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
      order << w->objectName();
    }
    return int(mrCancel);
  });
  EXPECT_EQ(order, (QStringList{"Button1", "Button3", "Memo1", "Button2", "Button4", "Button5"}));
}

}  // namespace
