// The control-memory image viewer as a user meets it: a control-memory file
// and the image description file beside the program, the version list, the
// structured view with its levels, the read-only register dialogs, the hex
// view, and saving a list.
#include "ShellFixture.h"

#include "Globals.h"
#include "ImageViewer.h"
#include "IniRdWr.h"
#include "Unit24.h"
#include "Unit43.h"
#include "Unit54.h"
#include "Unit55.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Pads the name to 35 columns, so the offset starts at index 35: "Page one" gets 27 blanks before
// "$2000". A longer name would not be cut and would push the offset to the right. The comment is
// appended without a separator, so callers pass it with its own leading blank, as in " CMOS".
QByteArray Line(const char* name, const char* offset, const char* type, const char* comment = "") {
  return QByteArray(name).leftJustified(35, ' ') + offset + ' ' + type + comment + "\r\n";
}

// Two versions; the first with a sub-record, the parameter words and the
// payment types. Names in CP866 as the register's files have them.
QByteArray Description() {
  // The order of the fields fixes the row numbers used by the tests: serial 0, the two pages 1 and
  // 2, sub-record 3, parameters 4, payments 5, money 6. A sub-record names its target in the
  // comment, and the target's offsets count from the sub-record's own: "Inner word" at 2 inside
  // $20 is read at 22h. The second version has a name and no records.
  return "VERSION TEST 1.0\r\n" + Line("RECORD", "0", "0", " CMOS") +
         Line("\x87\xA0\xA2\xAE\xA4\xE1\xAA\xAE\xA9 \xAD\xAE\xAC\xA5\xE0", "0", "0", " serial") +
         Line("Page one", "$2000", "7") + Line("Page two", "$4000", "7") +
         Line("Sub record", "$20", "10", " SUB") + Line("Params", "$40", "19") +
         Line("Payments", "$60", "22") + Line("Money", "$10", "12") + Line("END", "0", "0") +
         Line("RECORD", "0", "0", " SUB") + Line("Inner word", "2", "3") + Line("END", "0", "0") +
         "VERSION LPC TEST\r\n" + "END.\r\n";
}

QByteArray CmosImage() {
  QByteArray img(3 * 8192, 0);
  // The explicit length of 6 keeps the zero byte after the digits, which a plain C string would
  // lose.
  img.replace(0, 6, QByteArray("12345\0", 6));
  // The digit pairs lie with the higher one at the higher address: 12h at 19h and 34h at 18h read
  // as 12.34.
  img[0x10] = char(65);  // money 12.34
  img[0x19] = char(0x12);
  img[0x18] = char(0x34);
  // Low byte first, so 34h 12h is the word 1234h, shown in decimal as 4660.
  img[0x22] = char(0x34);
  img[0x23] = char(0x12);
  img[0x40] = char(0x05);  // DocParam 0105h
  img[0x41] = char(0x01);
  img[0x42] = char(0x03);  // DocParam1 3
  // The parameter dialog must show this 7 in its first edit field.
  img[0x48] = char(7);     // the wait, old layout
  const QByteArray cash("\x8D\xA0\xAB\xA8\xE7\xAD\xEB\xA5", 8);  // "Наличные" in CP866
  img.replace(0x60, cash.size(), cash);
  // One payment type takes 34 bytes, which is why "Card" starts at 60h + 34. The sum has the same
  // ten-byte form as the money field at 10h: here 01h is the upper pair and the pair below stays
  // zero, giving 1.00.
  img[0x60 + 20] = 1;
  img[0x60 + 21] = 1;
  img[0x60 + 23] = 5;  // sale and purchase
  img[0x60 + 24] = char(65);
  img[0x60 + 33] = char(0x01);
  img.replace(0x60 + 34, 4, "Card");
  // page 0 sums right, pages 1 and 2 not
  quint16 sum = 0;
  // Adds bytes 0 to 8189 modulo 65536; the last two bytes of the page hold the result, low byte
  // first. This must come after every other write to page 0, or the serial number row would no
  // longer say "CRC norma".
  for (int i = 0; i < 8190; ++i) sum = quint16(sum + quint8(img[i]));
  img[8190] = char(sum & 0xFF);
  img[8191] = char(sum >> 8);
  // The data of this page is all zeros and sums to 0, while its stored sum becomes 1, so "Page
  // one" at $2000 shows an error.
  img[8192 + 8190] = 1;
  return img;
}

// Starts the program and writes a good image and description; a test then overwrites or removes
// what it wants to be faulty. Answers are queued first and CMOS2Click runs last, because that call
// works through all the dialogs before it returns.
class ViewerTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    cmos = dir->filePath(QStringLiteral("cmos.bin"));
    writeFile(cmos, CmosImage());
    writeFile(ImageDescriptionFileName(), Description());
  }
  // Queues the answer to the version list and notes the names it offered. The handler runs after
  // this method has returned, so row and result are captured by value. The cast is unchecked: the
  // call must stand in the queue exactly where the version list opens.
  void chooseVersion(int row, int result = mrOk) {
    ui.dialog([=, this](QDialog& d) {
      auto& f = static_cast<TForm55&>(d);
      versions.clear();
      for (int i = 0; i < f.ListBox1->count(); ++i) versions << f.ListBox1->item(i)->text();
      f.ListBox1->setCurrentRow(row);
      return result;
    });
  }
  // Copies the texts, since the view refills the same list widget when the level changes.
  static QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // A negative row leaves the current row as it is. The key goes to the list itself, and the
  // returned result is what a handler passes on when the key has closed the form.
  static int press(TForm54& f, int row, Qt::Key key) {
    if (row >= 0) f.ListBox1->setCurrentRow(row);
    QTest::keyClick(f.ListBox1, key);
    return f.result();
  }
  QString cmos;
  QStringList versions;
};

// Handlers are queued in the order in which the dialogs open: version list, structured view,
// parameter words, two payment pages, hex view. The register dialogs open from inside the
// structured view's handler, at its key presses, and so take the entries queued after it.
TEST_F(ViewerTest, VersionListStructuredViewLevelsAndHexView) {
  ui.file(cmos);
  chooseVersion(0);
  QStringList top, sub, back;
  QString topCaption, subCaption;
  int selectedAfterBack = -1;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    topCaption = f.windowTitle();
    top = lines(f.ListBox1);
    // The sub-record opens in the same form, so its caption and rows have to be read before Escape
    // leads back to the top record.
    press(f, 3, Qt::Key_Return);  // the sub-record
    subCaption = f.windowTitle();
    sub = lines(f.ListBox1);
    press(f, -1, Qt::Key_Escape);
    back = lines(f.ListBox1);
    selectedAfterBack = f.ListBox1->currentRow();
    press(f, 4, Qt::Key_Return);  // the parameter words: TForm24 read-only
    press(f, 5, Qt::Key_Return);  // the payment types: TForm43 twice
    // The click sets the form's result; returning it lets the caller go on to the hex view as a
    // new dialog.
    f.Button1->click();           // "&Дамп"
    return f.result();
  });
  quint16 shownWord = 0;
  bool paramsReadOnly = false;
  ui.dialog([&](QDialog&) {
    shownWord = Form24->docParam();
    paramsReadOnly = Form24->Button1->isHidden() && !Form24->Edit1->isEnabled();
    EXPECT_EQ(Form24->Edit1->text(), "7");
    return int(mrCancel);
  });
  QStringList payments;
  // OK on the first payment type leads to the second, and Cancel there ends the series. The page
  // number is captured by value because the handlers run after the loop is over.
  for (int page = 0; page < 2; ++page)
    ui.dialog([&, page](QDialog&) {
      TForm43& p = *Form43;
      payments << p.Edit1->text() + "|" + p.Edit2->text() + "|" + p.Edit4->text() + "|" +
                      QString::number(p.operations()) + "|" + p.Button1->text() + "|" +
                      (p.Edit2->isEnabled() ? "editable" : "read-only");
      return page == 0 ? int(mrOk) : int(mrCancel);
    });
  QStringList hex;
  QString hexCaption;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    hexCaption = f.windowTitle();
    hex = lines(f.ListBox1);
    press(f, 3, Qt::Key_Return);  // nothing in the hex view
    // The hex view has no level to go back to, so Escape closes it at once.
    return press(f, -1, Qt::Key_Escape);
  });
  // Taken before the run, to show that displaying the image's 0105h leaves the program's own
  // setting unchanged.
  const quint16 ownWord = UseInfo.DocParam;
  CMOS2Click();

  EXPECT_EQ(versions, (QStringList{"TEST 1.0", "LPC TEST"}));
  EXPECT_EQ(topCaption, "Содержимое памяти ( CMOS)");
  ASSERT_EQ(top.size(), 7);
  // Names are padded to 27 columns: 15 letters and 12 blanks here, 10 letters and 17 blanks for
  // "Sub record" below. The value, the page check and the description's comment follow.
  EXPECT_EQ(top[0], QStringLiteral("Заводской номер") + QString(12, u' ') + "12345CRC norma" +
                        " serial");
  EXPECT_TRUE(top[1].contains(QStringLiteral("00CRC error"))) << top[1].toStdString();
  EXPECT_TRUE(top[3].startsWith(QStringLiteral("Sub record") + QString(17, u' ') + "> "));
  EXPECT_TRUE(top[4].contains(QStringLiteral("0105>")));
  EXPECT_TRUE(top[6].contains(QStringLiteral("12.34"))) << top[6].toStdString();
  EXPECT_EQ(subCaption, "Содержимое памяти ( SUB)");
  ASSERT_EQ(sub.size(), 1);
  EXPECT_TRUE(sub[0].contains(QStringLiteral("4660")));  // 1234h at 20h + 2
  EXPECT_EQ(back, top);
  // Coming back selects the first row, not row 3 from which the sub-record was entered.
  EXPECT_EQ(selectedAfterBack, 0);
  EXPECT_EQ(shownWord, 0x0105);
  EXPECT_TRUE(paramsReadOnly);
  EXPECT_EQ(UseInfo.DocParam, ownWord);  // the settings' own words come back
  EXPECT_EQ(payments, (QStringList{"0|Наличные|1.00|5|>>|read-only", "1|Card|0,00|0|>>|read-only"}));
  EXPECT_EQ(hexCaption, "Дамп контрольной памяти (CMOS)");
  // Sixteen bytes a row give 1536 rows, so the payments at 60h are in row 6.
  ASSERT_EQ(hex.size(), 3 * 8192 / 16);
  EXPECT_EQ(hex[0], "0000: 31 32 33 34 35 00 00 00 00 00 00 00 00 00 00 00 12345...........");
  EXPECT_TRUE(hex[6].startsWith(QStringLiteral("0060: 8D A0 AB A8 E7 AD EB A5 ")));
  EXPECT_TRUE(hex[6].contains(QStringLiteral("Наличные")));
  EXPECT_FALSE(WorkFile.isOpen());
}

// Without the description file the program reports it and opens the hex view instead. The button
// there tries the structured view again, which brings the same message and a second hex view. Of
// the 40 bytes the last 8 do not fill a row and are not listed.
TEST_F(ViewerTest, WithoutADescriptionTheHexViewFollowsAndTheLastRowMustBeWhole) {
  QFile::remove(ImageDescriptionFileName());
  writeFile(cmos, QByteArray(40, 'x'));
  ui.file(cmos);
  QStringList hex;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    hex = lines(f.ListBox1);
    f.Button1->click();  // "&Образ": the version list again, which fails again
    return f.result();
  });
  ui.dialog([&](QDialog& d) {
    static_cast<TForm54&>(d).Button2->click();  // "&Выйти"
    return d.result();
  });
  CMOS2Click();
  EXPECT_EQ(hex.size(), 2);  // 40 bytes: two whole rows
  const QString missing = QStringLiteral("Проблемы с открытием файла образа(") +
                          ImageDescriptionFileName() + ")!";
  EXPECT_EQ(ui.texts(), (QStringList{missing, missing}));
}

TEST_F(ViewerTest, FaultsOfTheFilesAreReported) {
  // no version names
  writeFile(ImageDescriptionFileName(), "nothing\r\nEND.\r\n");
  ui.file(cmos);
  ui.dialog([](QDialog&) { return int(mrCancel); });  // the hex view
  CMOS2Click();
  // value(0) gives an empty string when there was no message, so the check fails instead of
  // reading past the end.
  EXPECT_EQ(ui.texts().value(0), QStringLiteral("Файл образов(") + ImageDescriptionFileName() +
                                     ") не содержит наименований версий!");
  // Messages pile up over the stages of this test, so each stage starts from an empty list.
  ui.messages.clear();

  // a version without the top record, then a malformed number
  writeFile(ImageDescriptionFileName(), "VERSION A\r\n" + Line("RECORD", "0", "0", " OTHER") + "END.\r\n");
  ui.file(cmos);
  chooseVersion(0);
  // Starting from -1 tells an empty list from a view that did not open.
  int listed = -1;
  ui.dialog([&](QDialog& d) {
    listed = static_cast<TForm54&>(d).ListBox1->count();
    return int(mrCancel);
  });
  CMOS2Click();
  EXPECT_EQ(listed, 0);
  EXPECT_EQ(ui.texts(), QStringList{"Отсутствует или испорчен файл образа!"});
  ui.messages.clear();

  // Reading stops at the malformed offset, but the field before it stays: one row and one message
  // that quotes "zz".
  writeFile(ImageDescriptionFileName(), "VERSION A\r\n" + Line("RECORD", "0", "0", " CMOS") +
                                            Line("Good", "0", "4") + Line("Bad", "zz", "4"));
  ui.file(cmos);
  chooseVersion(0);
  ui.dialog([&](QDialog& d) {
    listed = static_cast<TForm54&>(d).ListBox1->count();
    return int(mrCancel);
  });
  CMOS2Click();
  EXPECT_EQ(listed, 1);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("\"zz\" не число")));
  ui.messages.clear();

  // a file larger than the buffer opens no viewer
  writeFile(cmos, QByteArray(kExchangeBufferSize + 1, 0));
  // No dialog answers are queued: the size is refused before the version list would open.
  ui.file(cmos);
  CMOS2Click();
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Файл (%1) больше буфера образа (50001 байт)!").arg(cmos)});
  EXPECT_FALSE(WorkFile.isOpen());
}

// The records form a chain from CMOS through R1 to R7, and each press of Return goes one link
// down. Six presses reach R6, the seventh level counting the top record; the seventh press is
// refused with one message and the caption stays at R6. R7 is present in the description, so the
// depth alone is the cause.
TEST_F(ViewerTest, NestingDeeperThanSevenLevelsIsRefused) {
  QByteArray text = "VERSION A\r\n" + Line("RECORD", "0", "0", " CMOS") + Line("Down", "1", "10", " R1") +
                    Line("END", "0", "0");
  // The temporary byte arrays live until the end of the whole expression, long enough for Line to
  // copy their characters.
  for (int i = 1; i <= 7; ++i)
    text += Line("RECORD", "0", "0", QByteArray(" R" + QByteArray::number(i)).constData()) +
            Line("Down", "1", "10", QByteArray(" R" + QByteArray::number(i + 1)).constData()) +
            Line("END", "0", "0");
  writeFile(ImageDescriptionFileName(), text);
  ui.file(cmos);
  chooseVersion(0);
  QString deepest;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm54&>(d);
    for (int i = 0; i < 7; ++i) press(f, 0, Qt::Key_Return);
    deepest = f.windowTitle();
    // Six presses climb back to the top record and the seventh closes the view.
    for (int i = 0; i < 7; ++i) press(f, -1, Qt::Key_Escape);
    return f.result();
  });
  CMOS2Click();
  EXPECT_EQ(deepest, "Содержимое памяти ( R6)");
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("глубже")));
  EXPECT_EQ(ImageFields.level, 0);
}

// SaveListToFile works in two steps, told apart by the selection mode of the list. After the
// answer No it only switches to multiple selection; called again in that mode it writes the marked
// rows without asking whether to save everything.
TEST_F(ViewerTest, SavingAllOrTheMarkedLines) {
  QListWidget list;
  list.addItems({QStringLiteral("первая"), QString(120, u'x'), QStringLiteral("третья")});
  list.setCurrentRow(0);
  const QString out = dir->filePath(QStringLiteral("list.txt"));
  // No: only the selection mode changes
  ui.answer(QMessageBox::No);
  SaveListToFile(&list);
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::MultiSelection);
  // Index 1, because the question about saving the whole list was the first message.
  EXPECT_EQ(ui.texts().value(1),
            "Отметьте часть протокола для записи и нажмите ENTER!Для отмены операции нажмите ESC!");
  EXPECT_FALSE(QFile::exists(out));
  list.item(1)->setSelected(true);
  list.item(2)->setSelected(true);
  ui.file(out);
  SaveListToFile(&list);
  // The line of 120 characters is cut to 98. The Russian word comes out in CP866, one byte a
  // letter.
  EXPECT_EQ(readFile(out), QByteArray(98, 'x') + "\r\n" + "\xE2\xE0\xA5\xE2\xEC\xEF\r\n");
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
  // Yes: every line, in CP1251 with FlagOem 1
  UseInfo.FlagOem = 1;
  // The answers are used in this order: save everything, the file name, replace the file left by
  // the first save.
  ui.answer(QMessageBox::Yes).file(out).answer(QMessageBox::Yes);  // replace the file
  SaveListToFile(&list);
  // UseInfo is global, so the flag is put back before the checks.
  UseInfo.FlagOem = 0;
  EXPECT_EQ(readFile(out).left(8), "\xEF\xE5\xF0\xE2\xE0\xFF\r\n");
  EXPECT_EQ(readFile(out).count("\r\n"), 3);
}

}  // namespace
