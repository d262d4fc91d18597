// The non-fiscal documents through the menus against the emulator: a text
// file sent as a free document in blocks, a refused block, and the
// non-fiscal receipt of free lines.
#include "ReceiptsFixture.h"

#include "DeptTable.h"
#include "DocSections.h"
#include "FreeDocLayout.h"
#include "IniFile.h"
#include "Globals.h"
#include "Startup.h"
#include "Unit10.h"
#include "Unit13.h"
#include "kktdrv_errors.h"
#include "kktwire.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

const QString kModeRefusal =
    QStringLiteral("Ошибка при выполнении команды (Команда недопустима в текущем режиме).");

// Starts the program for the menu commands tested here. The emulator's record runs through a whole
// test, so blocks() and countCode() include the documents sent earlier in it.
class NonFiscal : public ReceiptsFixture {
protected:
  void SetUp() override {
    ReceiptsFixture::SetUp();
    startProgram();
  }
  // A text file of the start-up directory with these bytes.
  QString textFile(const QByteArray& bytes) {
    // The name is the same for each call, so a later file replaces the earlier one; trigger the
    // command before making the next.
    const QString path = dir->filePath(QStringLiteral("doc.txt"));
    writeFile(path, bytes);
    return path;
  }
  // The sizes of the blocks the emulator took, in order.
  std::vector<std::size_t> blocks() const {
    std::vector<std::size_t> sizes;
    for (const std::string& body : emu->receivedCommands()) {
      // The code stands at offset 5, so bodies under 7 bytes are skipped before substr reads it.
      // 55 carries one block of text.
      if (body.size() < 7 || body.substr(5, 2) != "55") continue;
      // The data begins after the first 1Ch. Escapes are undone before measuring, as an escaped
      // byte would make a block look longer than its share of the file.
      const auto data = kktwire::unescape(body.substr(body.find('\x1c') + 1));
      sizes.push_back(data ? data->size() : 0);
    }
    return sizes;
  }
};

TEST_F(NonFiscal, MenuItemsStandWhereTheyBelong) {
  const QList<QAction*> receipt = Form1->menu(MenuReceipt)->actions();
  ASSERT_GE(receipt.size(), 4);
  const char* const hidden[] = {"N37", "N48", "N49", "N45"};
  const char* const captions[] = {"Открыть документ", "Передать строку", "Передать строки",
                                  "Закрыть документ"};
  for (int i = 0; i < 4; ++i) {
    // Counted from the end, so items added higher up do not disturb the check: with 10 items, i =
    // 0 looks at index 6.
    QAction* a = receipt[receipt.size() - 4 + i];
    EXPECT_EQ(a->objectName(), hidden[i]);
    EXPECT_EQ(a->text(), QString::fromUtf8(captions[i]));
    EXPECT_FALSE(a->isVisible()) << hidden[i];
    // A shortcut would offer a way to a command that the menu hides.
    EXPECT_TRUE(a->shortcut().isEmpty()) << hidden[i];
    EXPECT_EQ(a->property("helpContext").toInt(), 801 + i) << hidden[i];
  }
  QAction* n72 = item("N72");
  ASSERT_NE(n72, nullptr);
  EXPECT_TRUE(Form1->menu(MenuTechnician)->actions().contains(n72));
  EXPECT_EQ(n72->text(), "П&роизвольный документ");
  EXPECT_TRUE(n72->isVisible());
  EXPECT_EQ(n72->property("helpContext").toInt(), 513);
  for (const char* form : {"TForm10", "TForm84", "TForm102", "TForm103"})
    EXPECT_NE(FormByName(QString::fromLatin1(form)), nullptr) << form;
}

TEST_F(NonFiscal, TextFileGoesOutInBlocksOfAThousandBytesUnchanged) {
  struct Case {
    int size;
    std::vector<std::size_t> blocks;
  };
  // An empty file, an exact multiple of the block size and one with a remainder. 2000 bytes must
  // give two blocks without an empty third.
  const Case cases[] = {{0, {}}, {2000, {1000, 1000}}, {2500, {1000, 1000, 500}}};
  for (const Case& c : cases) {
    QByteArray bytes;
    // In the longer files i = 284 gives 28, the 1Ch that separates arguments, so the escaping is
    // put to the test too.
    for (int i = 0; i < c.size; ++i) bytes += char(i % 7 == 0 ? '\n' : i % 256);  // 00h too
    const auto sent = emu->receivedCommands().size();
    ui.file(textFile(bytes));
    item("N72")->trigger();
    EXPECT_TRUE(ui.messages.empty()) << c.size << ": " << ui.texts().join(' ').toStdString();
    EXPECT_EQ(ui.lastFilterIndex, 3);
    std::vector<std::string> codes = receivedCodes();
    // Drops what was received before this round, the connection exchange and the earlier files.
    codes.erase(codes.begin(), codes.begin() + std::ptrdiff_t(sent));
    // 54 opens and 56 closes the document, even for the empty file, which has no block between
    // them.
    std::vector<std::string> expected{"54"};
    expected.insert(expected.end(), c.blocks.size(), "55");
    expected.push_back("56");
    EXPECT_EQ(codes, expected) << c.size;
    EXPECT_EQ(emu->lastFreeDocument(), bytes.toStdString()) << c.size;
    EXPECT_FALSE(WorkFile.isOpen());
  }
  // The blocks of all three rounds together, the empty file adding none.
  EXPECT_EQ(blocks(), (std::vector<std::size_t>{1000, 1000, 1000, 1000, 500}));
  EXPECT_EQ(emu->snapshot().documentState, "none");
}

TEST_F(NonFiscal, ARefusedBlockIsReportedAndTheDocumentStillClosed) {
  ui.file(textFile(QByteArray(2500, 'x')));
  emu->refuseCommand(2, KKT_R_MODE);  // OpenFDoc passes, the first block is refused
  item("N72")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{kModeRefusal});
  // The refused block counts because the emulator did receive it; the remaining 1500 bytes are not
  // sent.
  EXPECT_EQ(blocks().size(), 1u);
  EXPECT_EQ(countCode("56"), 1);  // closed all the same
  EXPECT_FALSE(WorkFile.isOpen());

  // the register takes the next document
  ui.messages.clear();
  ui.file(textFile("ABC\r\n"));
  item("N72")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  EXPECT_EQ(emu->lastFreeDocument(), "ABC\r\n");

  // a refused opening sends no block and does not close
  ui.messages.clear();
  ui.file(textFile("ABC"));
  // The count of refusals starts anew with this call, so 1 means the opening itself.
  emu->refuseCommand(1, KKT_R_MODE);
  item("N72")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{kModeRefusal});
  // The count covers the whole test: one closing for each of the first two documents and none for
  // the refused opening.
  EXPECT_EQ(countCode("56"), 2);

  // no file chosen: nothing is sent
  const auto sent = emu->receivedCommands().size();
  // A null path stands for a file dialog closed without a choice.
  ui.file(QString());
  item("N72")->trigger();
  EXPECT_EQ(emu->receivedCommands().size(), sent);
}

TEST_F(NonFiscal, ReceiptOfOneLineAndOfTenLines) {
  // Lines[0] is offered in the dialog although Count is 0: the single-line command does not go by
  // Count.
  FreeDocNF.Count = 0;
  FreeDocNF.Lines[0] = "старая";
  item("N37")->trigger();
  ui.dialog(fill<TForm10>([](TForm10& f) {
    EXPECT_EQ(f.Edit1->text(), "старая");
    f.Edit1->setText("Одна строка");
  }));
  item("N48")->trigger();
  EXPECT_EQ(lastArgs("51"), QStringList{"Одна строка"});
  EXPECT_EQ(FreeDocNF.Lines[0], "Одна строка");
  EXPECT_EQ(FreeDocNF.Count, 0);  // so the line is not saved at exit

  FreeDocNF.Count = 3;
  FreeDocNF.Lines[0] = "первая";
  FreeDocNF.Lines[1] = QString(88, u'Д');  // the editor's length; the argument holds 80
  FreeDocNF.Lines[2] = "третья";
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm13&>(d);
    EXPECT_EQ(f.lines().size(), 3);
    return int(mrYes);
  });
  item("N49")->trigger();
  QStringList expected = {"первая", QString(80, u'Д'), "третья"};
  // 52 carries ten arguments whatever the count, so three lines are followed by seven empty ones.
  for (int i = 3; i < 10; ++i) expected << QString();
  EXPECT_EQ(lastArgs("52"), expected);
  EXPECT_EQ(FreeDocNF.Lines[1], QString(88, u'Д'));  // kept whole

  item("N45")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  const auto tape = emu->printed();
  const auto first = std::find(tape.begin(), tape.end(), "Одна строка");
  // Guards first[5] below. If the line is not on the tape, first is the end, the distance is 0 and
  // the test stops here.
  ASSERT_GE(std::distance(first, tape.end()), 6);
  const std::string d40 = QString(40, u'Д').toStdString();
  // The 80 characters sent take two tape lines of 40. The seven empty arguments print nothing, so
  // the document number follows the third line directly.
  EXPECT_EQ(std::vector<std::string>(first, first + 5),
            (std::vector<std::string>{"Одна строка", "первая", d40, d40, "третья"}));
  EXPECT_NE(first[5].find("ДОК."), std::string::npos) << first[5];

  // out of order: closing again is the register's refusal
  item("N45")->trigger();
  EXPECT_EQ(ui.texts().size(), 1);
}

TEST_F(NonFiscal, AnEmptyListIsNotSent) {
  FreeDocNF.Count = 0;
  ui.dialog(press(mrYes));   // applied empty: the warning, the list again
  ui.dialog(press(mrCancel));
  const auto sent = emu->receivedCommands().size();
  item("N49")->trigger();
  // The warning comes from confirming the empty list; the list then opens a second time, which is
  // why two scripts were queued.
  EXPECT_EQ(ui.texts(),
            QStringList{"Не определены строки для передачи. Команда не выполнялась."});
  EXPECT_EQ(ui.dialogsShown, (QStringList{"Передать строки", "Передать строки"}));
  EXPECT_EQ(emu->receivedCommands().size(), sent);
}

using LayoutsAndDepart = ReceiptsFixture;

// The layouts and [DEPART] are read when their dialogs open, not at start-up,
// and written when they are confirmed, not at exit.
TEST_F(LayoutsAndDepart, NeitherReadAtStartUpNorWrittenAtExit) {
  // These globals outlive a single test, so they are reset first; otherwise leftover values could
  // pass for ones read at start-up.
  FreeDocLayout = TFreeDocLayout{};
  UseInfo.DeptTable = TDeptTable{};
  writeIni(portSection() + "[RECEIPT]\nDocType=3\n[DEPART]\nNumDep=2\nName_1=Второй\n");
  startProgram();
  EXPECT_EQ(FreeDocLayout.DocType, 0);
  EXPECT_EQ(UseInfo.DeptTable.NumDep, 0);
  ReadFreeDocLayout(KindReceipt);
  ReadDepartSection();
  EXPECT_EQ(FreeDocLayout.DocType, 3);
  EXPECT_EQ(UseInfo.DeptTable.Departments[1].Name.str(), "Второй");
  // Both values now differ from the file, so a write at exit would show up in the checks below.
  FreeDocLayout.DocType = 5;
  UseInfo.DeptTable.NumDep = 1;
  stopProgram();
  const IniFile back(iniPath);
  // A layout written in full would add its other keys; DocType alone shows that the section is as
  // the test wrote it.
  EXPECT_EQ(back.keys("RECEIPT"), QStringList{"DocType"});
  EXPECT_EQ(back.readInteger("RECEIPT", "DocType", 0), 3);
  EXPECT_EQ(back.readInteger("DEPART", "NumDep", 0), 2);
  EXPECT_FALSE(back.sectionExists("SLIP_71"));
}

}  // namespace
