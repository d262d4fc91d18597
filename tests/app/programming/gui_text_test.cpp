// The link password, the date and time, headers and tails, and the
// operation names end to end against the emulator.
#include "ProgFixture.h"

#include "IniRdWr.h"
#include "Unit17.h"
#include "Unit28.h"
#include "Unit29.h"
#include "Unit30.h"
#include "Unit36.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Runs the programming commands from their menu items to the register's frames and the printed
// tape. Each test queues what the next dialog should do with fill, memo or readAnswer, fires the
// menu item with trigger, then compares the settings in UseInfo with the arguments the emulator
// received. The queueing has to come first, because the dialog opens inside trigger. TextCommands
// relies on the inherited start-up, while OperationNames starts the program inside each test,
// after the settings file has been written.
class TextCommands : public ProgFixture {
protected:
  // The next memo dialog gets this text and closes with the result.
  void memo(const QString& text, int result = mrOk) {
    // Captured by value: the handler runs when trigger opens the dialog, after memo has returned
    // and its arguments are gone.
    fill<LinesDialog>([=](LinesDialog& d) {
      d.Memo1->setPlainText(text);
      return result;
    });
  }
  // Compares whole tape lines, not parts of them, so looking for "5" is not met by a price that
  // contains a 5.
  bool printed(const QString& line) const { return tape().contains(line); }
};

TEST_F(TextCommands, ANewPasswordIsKeptOnceTheRegisterTookItAndTheNextCommandCarriesIt) {
  const QString before = UseInfo.Psw;
  fill<TForm17>([&](TForm17& f) {
    EXPECT_EQ(f.Edit1->text(), before);
    EXPECT_EQ(f.Edit1->echoMode(), QLineEdit::Password);
    f.Edit1->setText(QStringLiteral("AB12XY"));  // cut to four
    return int(mrOk);
  });
  trigger("N42");
  EXPECT_EQ(UseInfo.Psw.str(), QStringLiteral("AB12"));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
  // the secret shows as "****" in the protocol (and so in its log)
  for (const QString& line : protocol()) EXPECT_FALSE(line.contains(u"AB12")) << line.toStdString();
  // 35 is the password command; its argument is masked in the protocol, though the register
  // received the real one.
  EXPECT_TRUE(protocol().join(u'\n').contains(u"35#****"));
  // the next command goes through with the new password
  trigger("N43");
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(countCode("36"), 1);
}

TEST_F(TextCommands, ARefusedPasswordChangeLeavesTheConnectionAsItWas) {
  const QString before = UseInfo.Psw;
  // Armed before the trigger so that the password change itself is refused. The N43 further down
  // goes through again.
  emu->refuseCommand(1, 4);
  fill<TForm17>([](TForm17& f) {
    f.Edit1->setText(QStringLiteral("NEW1"));
    return int(mrOk);
  });
  trigger("N42");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(UseInfo.Psw.str(), before);
  // Cleared so that the check after N43 sees only what N43 reported.
  ui.messages.clear();
  trigger("N43");
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
  // cancelled: nothing sent
  fill<TForm17>([](TForm17&) { return int(mrCancel); });
  trigger("N42");
  // The refused attempt counts as one frame; the cancelled dialog adds none.
  EXPECT_EQ(countCode("35"), 1);
}

// A change the register finishes after the answer time-out is waited out;
// then a session tells which password it holds, that one is kept and said,
// and the next start connects with it.
TEST_F(TextCommands, APasswordChangeAnsweredLateKeepsThePasswordTheRegisterHolds) {
  const QString lost = QStringLiteral("Ответ на смену пароля на связь не получен. ");
  const struct {
    const char* name;
    bool interrupted;  // Esc in the wait: the register gives the change up
    const char* kept;
    QString told;
  } cases[] = {
      {"done late", false, "NEW1",
       lost + QStringLiteral("Регистратор работает с новым паролем; он сохранен в параметрах.")},
      {"interrupted", true, "KWTB",
       lost + QStringLiteral("Регистратор работает с прежним паролем; он остается в параметрах.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stopProgram();
    startEmulator();
    writeIni(portSection(QStringLiteral("RXmin=1\n")));
    startProgram();
    ASSERT_EQ(UseInfo.Psw.str(), QStringLiteral("KWTB"));
    emu->makeLong(0x35, 2500);
    fill<TForm17>([](TForm17& f) {
      f.Edit1->setText(QStringLiteral("NEW1"));
      return int(mrOk);
    });
    ui.dialog([&c](QDialog& d) {
      if (c.interrupted) QTimer::singleShot(300, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
      return d.exec();
    });
    ui.messages.clear();
    trigger("N42");
    EXPECT_EQ(UseInfo.Psw.str(), QString::fromLatin1(c.kept));
    EXPECT_EQ(ui.texts(), QStringList{c.told});
    trigger("N43");  // the connection works on
    EXPECT_EQ(ui.texts(), QStringList{c.told});
    // a new start connects with the password kept
    stopProgram();
    ui.messages.clear();
    const int sessions = countCode("01");
    startProgram();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(countCode("01"), sessions + 1);
    trigger("N43");
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  }
}

// An empty password is a value like any other: confirming the cleared box sends it and stores it,
// unlike a cancel.
TEST_F(TextCommands, AnEmptyPasswordIsSentAndKept) {
  fill<TForm17>([](TForm17& f) {
    f.Edit1->clear();
    return int(mrOk);
  });
  trigger("N42");
  EXPECT_TRUE(UseInfo.Psw.isEmpty());
  trigger("N43");
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

TEST_F(TextCommands, TheDateIsSetFromTheComputerAndReadBackWithItsMarks) {
  trigger("N43");
  // Taken before N44 runs, because lastArgs is compared with what was sent by N43.
  const QStringList sent = lastArgs("36");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0], QDate::currentDate().toString(u"ddMMyy"));
  // The time is checked by length only, since the clock moves on between sending and checking.
  EXPECT_EQ(sent[1].size(), 6);
  QStringList shown;
  // Queues the reading of the answer window; shown is filled only once N44 opens it.
  readAnswer(shown);
  trigger("N44");
  ASSERT_EQ(shown.size(), 2);
  // The marks are added on the way back: day 5 of month 3 leaves as 0503yy and is shown as
  // 05/03/yy. The time goes out with six characters and is shown with five, two on each side of
  // the colon.
  EXPECT_EQ(shown[0], QDate::currentDate().toString(u"dd/MM/yy"));
  EXPECT_EQ(shown[1].size(), 5);
  EXPECT_EQ(shown[1][2], u':');
  // a failed reading shows no window
  emu->refuseCommand(1, 4);
  trigger("N44");
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(TextCommands, HeaderAndTailAreStoredSentAndPrintedOnTheNextReceipt) {
  memo(QStringLiteral("МАГАЗИН\nУ ДОМА"));
  trigger("N68");
  EXPECT_EQ(UseInfo.AdditHeader, QStringLiteral("МАГАЗИН|У ДОМА"));
  // The command has four places whatever was typed: two lines fill the first two and empty strings
  // the rest. In UseInfo the lines are joined with "|" and not padded.
  EXPECT_EQ(lastArgs("38"), (QStringList{"МАГАЗИН", "У ДОМА", "", ""}));
  // five tail lines: all stored, four sent
  memo(QStringLiteral("1\n2\n3\nСПАСИБО\n5"));
  trigger("N69");
  EXPECT_EQ(UseInfo.AdditTail, QStringLiteral("1|2|3|СПАСИБО|5"));
  EXPECT_EQ(lastArgs("39"), (QStringList{"1", "2", "3", "СПАСИБО"}));
  memo(QStringLiteral("ООО РОМАШКА\n\n\n\n\nИНН 7701"));
  trigger("N70");
  // Blank lines inside the text keep their places, so the sixth line typed is still the sixth
  // argument.
  EXPECT_EQ(lastArgs("3A"), (QStringList{"ООО РОМАШКА", "", "", "", "", "ИНН 7701"}));
  receipt("12.00");
  EXPECT_TRUE(printed(QStringLiteral("МАГАЗИН")));
  EXPECT_TRUE(printed(QStringLiteral("ИНН 7701")));
  EXPECT_TRUE(printed(QStringLiteral("СПАСИБО")));
  // The fifth tail line is stored but was never sent, so the register cannot print it.
  EXPECT_FALSE(printed(QStringLiteral("5")));
  // the dialog opens with the stored text; cancelled, nothing changes
  fill<LinesDialog>([](LinesDialog& d) {
    EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("МАГАЗИН\nУ ДОМА"));
    d.Memo1->setPlainText(QStringLiteral("другой"));
    return int(mrCancel);
  });
  trigger("N68");
  EXPECT_EQ(UseInfo.AdditHeader, QStringLiteral("МАГАЗИН|У ДОМА"));
  EXPECT_EQ(countCode("38"), 1);
}

TEST_F(TextCommands, TheWrappingHeaderSendsItsLinesAsShownAndStoresThemAsTyped) {
  const QString longLine = QStringLiteral("ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ МАГАЗИНА НА ГЛАВНОЙ УЛИЦЕ ГОРОДА");
  memo(longLine + QStringLiteral("\nКОНЕЦ"));
  trigger("N68");
  EXPECT_EQ(UseInfo.AdditHeader, longLine + QStringLiteral("|КОНЕЦ"));
  // Where the long line wraps depends on the font and the memo's width, so the expected rows are
  // read from the form instead of being written out here.
  const QStringList shown = Form28->shownLines();
  ASSERT_GE(shown.size(), 3);  // the long line takes two at least
  ASSERT_EQ(shown.last(), QStringLiteral("КОНЕЦ"));
  // Joining without a separator must give the typed line back: wrapping neither drops nor adds a
  // character.
  EXPECT_EQ(shown.mid(0, shown.size() - 1).join(QString()), longLine);
  // With the long line on two rows this gives those two, "КОНЕЦ" and one empty string; if it took
  // four or more rows, "КОНЕЦ" would not be sent.
  QStringList expected = shown.mid(0, 4);
  while (expected.size() < 4) expected << QString();
  EXPECT_EQ(lastArgs("38"), expected);
}

TEST_F(TextCommands, EnterInTheTailMemoBreaksLinesUpToFourThenMovesOn) {
  TForm29& f = *Form29;
  f.show();
  QApplication::setActiveWindow(&f);
  f.Memo1->setPlainText(QStringLiteral("1\n2"));
  f.Memo1->setFocus();
  f.Memo1->moveCursor(QTextCursor::End);
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(f.Memo1->document()->blockCount(), 3);
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(f.Memo1->document()->blockCount(), 4);
  f.Memo1->moveCursor(QTextCursor::Start);  // wherever the caret stands
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(f.Memo1->document()->blockCount(), 4);
  EXPECT_EQ(QApplication::focusWidget(), f.Button2);
  EXPECT_EQ(f.Button2->text(), QStringLiteral("&Отмена"));
  // the header memo always breaks the line
  TForm30& h = *Form30;
  h.show();
  QApplication::setActiveWindow(&h);
  h.Memo1->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
  h.Memo1->setFocus();
  QTest::keyClick(h.Memo1, Qt::Key_Return);
  EXPECT_EQ(h.Memo1->document()->blockCount(), 6);
  // six framed lines of the tape's 40 columns stand whole, in its fixed pitch
  h.Memo1->setPlainText(QString(40, u'*') +
                        QString(u'\n' + (u'*' + QString(38, u'Ж') + u'*')).repeated(4) + u'\n' +
                        QString(40, u'*'));
  QTest::qWait(20);
  const QFontMetrics pitch(h.Memo1->font());
  EXPECT_EQ(pitch.horizontalAdvance(u'i'), pitch.horizontalAdvance(u'Ж'));
  EXPECT_EQ(h.Memo1->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(h.Memo1->verticalScrollBar()->maximum(), 0);
  f.hide();
  h.hide();
}

class OperationNames : public ProgFixture {
protected:
  // Left empty so that the program does not start before the test has written its settings; each
  // test calls start first instead.
  void SetUp() override {}
  void start(const QString& operation) {
    ShellFixture::SetUp();
    writeIni(portSection() + operation);
    startProgram();
  }
};

TEST_F(OperationNames, AnEmptySectionGivesTheThreeNameModeAndTheDefaults) {
  start({});
  EXPECT_TRUE(UseInfo.ThreeOrSix);
  EXPECT_EQ(UseInfo.Sale.str(), QStringLiteral("ПРОДАЖА"));
  EXPECT_EQ(UseInfo.PurChaseRev.str(), QStringLiteral("СТОРН. ПОКУПКА"));
  // three names: the reversal names go empty, sent as such
  fill<TForm36>([](TForm36& f) {
    EXPECT_FALSE(f.Edits[1]->isEnabled());
    EXPECT_TRUE(f.Edits[1]->text().isEmpty());
    EXPECT_EQ(f.Button3->text(), QStringLiteral("Новый пр&отокол"));
    f.Edits[0]->setText(QStringLiteral("ПРИХОД"));
    return int(mrYes);
  });
  trigger("N71");
  // In the three-name mode the plain names come first, then three empty places, then the flag "0".
  // The flag is the reverse of ThreeOrSix, which is true here.
  EXPECT_EQ(lastArgs("3B"), (QStringList{"ПРИХОД", "ВОЗВРАТ", "ПОКУПКА", "", "", "", "0"}));
  EXPECT_TRUE(UseInfo.SaleRev.isEmpty());
  receipt("3.00");
  EXPECT_TRUE(tape().filter(QStringLiteral("ПРИХОД")).size() == 1);
  // the six-name mode then shows the reversal boxes empty
  fill<TForm36>([](TForm36& f) {
    // The button writes the mode to UseInfo at once, so closing with cancel does not bring the old
    // one back.
    f.Button3Click();
    EXPECT_TRUE(f.Edits[1]->isEnabled());
    EXPECT_TRUE(f.Edits[1]->text().isEmpty());
    EXPECT_EQ(f.Button3->text(), QStringLiteral("Старый пр&отокол"));
    return int(mrCancel);
  });
  trigger("N71");
  EXPECT_FALSE(UseInfo.ThreeOrSix);  // kept although cancelled
  EXPECT_EQ(countCode("3B"), 1);
}

TEST_F(OperationNames, SixNamesAreSentInTheirOrderAndLongOnesComeFromTheFileUpToForty) {
  const QString fortyFive(45, u'Ж');
  start(QStringLiteral("[Operation]\nThreeOrSix=0\nSale=%1\nSaleRev=С1\nReFund=В\nReFundRev=С2\n"
                       "Purchase=П\nPurChaseRev=С3\n")
            .arg(fortyFive));
  EXPECT_FALSE(UseInfo.ThreeOrSix);
  EXPECT_EQ(UseInfo.Sale.str(), fortyFive.left(40));
  fill<TForm36>([&](TForm36& f) {
    EXPECT_EQ(f.Edits[0]->text(), fortyFive.left(40));
    EXPECT_EQ(f.Edits[5]->text(), QStringLiteral("С3"));
    // shown whole: its first letter still in sight with the cursor after the last
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    QLineEdit* e = f.Edits[0];
    e->setCursorPosition(40);
    EXPECT_EQ(e->cursorPositionAt(QPoint(e->contentsRect().left() + 4, e->height() / 2)), 0);
    f.hide();
    return int(mrYes);
  });
  trigger("N71");
  EXPECT_EQ(lastArgs("3B"), (QStringList{fortyFive.left(40), "С1", "В", "С2", "П", "С3", "1"}));
  // written at exit: the flag first, and the section before [Inspector]
  stopProgram();
  const QString ini = QString::fromUtf8(readFile(iniPath));
  EXPECT_LT(ini.indexOf(u"[Operation]"), ini.indexOf(u"[Inspector]"));
  EXPECT_LT(ini.indexOf(u"ThreeOrSix=0"), ini.indexOf(u"Sale="));
  EXPECT_TRUE(ini.contains(QStringLiteral("PurChaseRev=С3")));
}

}  // namespace
