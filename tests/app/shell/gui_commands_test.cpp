// The main window's protocol and session commands end to end: the real
// window offscreen, the real driver, the emulator on a loopback port.
#include "ShellFixture.h"

#include "DuringCall.h"

#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "ShellCommands.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <QPointer>

#include <algorithm>

namespace {

using Commands = ShellFixture;

// What a driver function sees of the cursor while it blocks.
int g_shapeDuringCall = -1;
// Stands in for a driver function: -1 means that no override cursor was set during the call.
int cursorProbe() {
  const QCursor* c = QGuiApplication::overrideCursor();
  g_shapeDuringCall = c ? c->shape() : -1;
  return 0;
}
// Returns the shape found after the inner call has ended, so the outer call's result tells whether
// its cursor was still there.
int nestedProbe() {
  drv::call(&cursorProbe);  // an inner call keeps the outer one's cursor
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : -1;
}

// Qt keeps override cursors on a stack, so each call must take off exactly what it put on. If the
// inner call removed more, nestedProbe would return -1; if a call removed too little, the wait
// cursor would stay after it.
TEST(BusyCursorTest, DriverCallsShowTheWaitCursorUntilTheyReturn) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(drv::call(&cursorProbe), 0);
  EXPECT_EQ(g_shapeDuringCall, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(drv::call(&nestedProbe), Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Paints of any widget while a driver call runs.
class PaintsDuringCalls : public QObject {
public:
  PaintsDuringCalls() { qApp->installEventFilter(this); }
  ~PaintsDuringCalls() override { qApp->removeEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && drv::callInProgress()) ++count;
    return false;
  }
};

// While a command waits for the register the window is drawn again, and a
// key pressed meanwhile does nothing, then or after the call; pressed
// between calls, the same key runs its command.
TEST_F(Commands, TheWindowRepaintsDuringACallAndAKeyPressedMeanwhileDoesNothing) {
  startProgram();
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  emu->makeLong(0x02, 1500);  // within the normal pair
  PaintsDuringCalls paints;
  DuringCall during([] {
    Form1->update();
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);  // "&Новый сеанс регистратора"
    QTest::keyClick(Form1->ListBox1, Qt::Key_Return);
    QTest::mouseClick(Form1->menuBar(), Qt::LeftButton);
    return true;
  });
  item("N62")->trigger();
  EXPECT_TRUE(during.finish());
  pump(50);
  EXPECT_GT(paints.count, 0);
  EXPECT_EQ(countCode("02"), 1);
  EXPECT_EQ(emu->snapshot().sessions, 1u);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the click opened no menu
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  emu->makeLong(0x02, 0);
  QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(countCode("02"), 2);
}

// Keys pressed during a call come through the window system as a user's do
// (its shortcut map first), and run nothing when the call is over.
TEST_F(Commands, KeysFromTheWindowSystemDuringACallRunNothingAfterIt) {
  startProgram();
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  emu->makeLong(0x02, 1500);
  DuringCall during([] {
    QTest::keyClick(Form1->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
    return true;
  });
  item("N62")->trigger();
  EXPECT_TRUE(during.finish());
  pump(200);
  EXPECT_EQ(countCode("02"), 1);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  emu->makeLong(0x02, 0);
  QTest::keyClick(Form1->windowHandle(), Qt::Key_S, Qt::ControlModifier);  // between calls it runs
  EXPECT_EQ(countCode("02"), 2);
}

// A window closed during a call closes once the call is over.
TEST_F(Commands, AWindowClosedDuringACallClosesAfterIt) {
  startProgram();
  const bool quits = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  emu->makeLong(0x02, 1000);
  QPointer<QWidget> closedEarly;
  DuringCall during([&] {
    Form1->close();
    if (Form1->isVisible()) return true;
    closedEarly = Form1;
    return false;
  });
  item("N62")->trigger();
  EXPECT_TRUE(during.finish());
  EXPECT_EQ(closedEarly, nullptr);  // still shown while the call ran
  pump(50);
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_EQ(emu->snapshot().sessions, 1u);
  QGuiApplication::setQuitOnLastWindowClosed(quits);
}

// Start-up already talks to the register, which is seen in the emulator's state, but the user gets
// neither a message nor a protocol line.
TEST_F(Commands, CreationEnablesTheDrawerWithZero) {
  startProgram();
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(emu->snapshot().drawerEnable, 0);
  EXPECT_EQ(Form1->windowTitle(), QStringLiteral("KKT service program Ver 1.09"));
  QStringList menus;
  for (int i = 0; i < MainMenuCount; ++i) menus << Form1->menu(MainMenuIndex(i))->title();
  EXPECT_EQ(menus, (QStringList{"&Чек", "УФ&Д", "&Финансы", "&Техник", "&Установки",
                                "Настр&ойки", "&ЦТО", "&Инспектор", "&ЭКЛЗ", "Э&КЛ"}));
  EXPECT_TRUE(Form1->menu(MenuInspector)->menuAction()->isVisible());
  EXPECT_TRUE(Form1->menu(MenuService)->menuAction()->isVisible());
  EXPECT_TRUE(protocol().isEmpty());  // CashDriverEnable is not logged
  EXPECT_TRUE(ui.messages.empty());
}

// One command gives two lines, the frame sent and the answer. In the frame index 0 is the start
// mark, 1 to 4 the masked password, 5 the sequence, 6 and 7 the code, 8 the end mark, and four
// check characters make up 13. The answer has no password, so its code is at 2 and 3, and its end
// mark stands five from the end.
TEST_F(Commands, NewSessionLogsItsFrameAndAnswer) {
  startProgram();
  item("N62")->trigger();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(emu->snapshot().sessions, 1u);
  ASSERT_EQ(protocol().size(), 2);
  const QString frame = protocol()[0];
  const QString answer = protocol()[1];
  // STX, masked password, sequence, code, ETX, check characters
  EXPECT_TRUE(frame.startsWith(QStringLiteral(">****"))) << frame.toStdString();
  EXPECT_EQ(frame.mid(6, 3), QStringLiteral("02<"));
  EXPECT_EQ(frame.size(), 13);
  EXPECT_TRUE(answer.startsWith(u'>'));
  EXPECT_EQ(answer.mid(2, 3), QStringLiteral("02#"));
  EXPECT_EQ(answer.at(answer.size() - 5), u'<');
  // KWTB is the default password and must not reach the protocol in clear.
  for (const QString& l : protocol()) EXPECT_FALSE(l.contains(QStringLiteral("KWTB")));
  // the last line is selected at the next turn of the loop
  pump(10);
  EXPECT_EQ(Form1->ListBox1->currentIndex().row(), 1);
}

// A refused command was still exchanged, so both of its lines are in the protocol beside the error
// box.
TEST_F(Commands, RegisterRefusalIsReportedWithTheDriversText) {
  startProgram();
  emu->refuseCommand(1, KKT_R_MODE);
  item("N62")->trigger();
  EXPECT_EQ(protocol().size(), 2);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                            "Ошибка при выполнении команды (Команда недопустима в текущем "
                            "режиме).")});
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
}

// The request does reach the register, as the count for code 00 shows, yet the protocol keeps its
// length.
TEST_F(Commands, LastAnswerRequestShowsItsOwnMessageAndLogsNothing) {
  startProgram();
  item("N62")->trigger();
  const int lines = int(protocol().size());
  item("N40")->trigger();
  EXPECT_EQ(countCode("00"), 1);
  EXPECT_EQ(protocol().size(), lines);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ответ на последнюю команду - Ошибок нет.")});
}

// The time and a blank take nine characters, so the frame that otherwise starts at index 0 starts
// at 9. The item switches the setting and its own check mark together.
TEST_F(Commands, TimePrefixFollowsItsItem) {
  startProgram();
  item("N126")->trigger();
  EXPECT_TRUE(UseInfo.TimeAns);
  EXPECT_TRUE(item("N126")->isChecked());
  item("N62")->trigger();
  EXPECT_EQ(protocol()[0].at(2), u':');
  EXPECT_EQ(protocol()[0].mid(9, 5), QStringLiteral(">****"));
  item("N126")->trigger();
  EXPECT_FALSE(UseInfo.TimeAns);
  EXPECT_FALSE(item("N126")->isChecked());
}

TEST_F(Commands, DriverTextsFollowTheCodePageFlag) {
  // names go to the driver and error texts come back in CP866 ("DOS") or
  // CP1251 ("Win"); either way the register and the user read them right
  for (const char* flag : {"0", "1"}) {
    // The settings are read at start-up, so the file is written before startProgram, and the
    // program is stopped before the next flag is tried.
    writeIni(portSection(QStringLiteral("FlagOem=%1\nOperName=Петров\n").arg(flag)));
    startProgram();
    // The register must get CP866 under both flags, so the flag changes only the exchange between
    // program and driver.
    EXPECT_EQ(emu->snapshot().operatorName, "\x8F\xA5\xE2\xE0\xAE\xA2") << flag;  // CP866 on the wire
    emu->refuseCommand(1, KKT_R_PARAM);
    item("N62")->trigger();
    EXPECT_EQ(ui.texts().value(0),
              QStringLiteral("Ошибка при выполнении команды (Неверный или отсутствующий "
                             "параметр команды)."))
        << flag;
    stopProgram();
    ui.messages.clear();
  }
}

// Switching the view off writes the list to the log, and switching it on replaces the list with
// the log's contents. A line added in between is in neither, so it is lost at the reload.
TEST_F(Commands, ProtocolViewToggleSavesAndReloadsTheLog) {
  writeFile(logPath, "old 1\r\nold 2\r\n");
  writeIni(portSection(QStringLiteral("Protocol=1\n")));
  startProgram();
  EXPECT_TRUE(Form1->ListBox1->isVisible());
  EXPECT_TRUE(item("N92")->isChecked());
  EXPECT_EQ(protocol(), (QStringList{"old 1", "old 2"}));
  EXPECT_EQ(Form1->ListBox1->currentIndex().row(), 1);

  item("N62")->trigger();
  item("N92")->trigger();  // off: saved
  EXPECT_FALSE(Form1->ListBox1->isVisible());
  EXPECT_FALSE(item("N92")->isChecked());
  EXPECT_FALSE(UseInfo.Protocol);
  const QByteArray saved = readFile(logPath);
  EXPECT_TRUE(saved.startsWith("old 1\r\nold 2\r\n>****"));
  // The two old lines and the two of the command.
  EXPECT_EQ(saved.count("\r\n"), 4);

  AddToProtocol(QStringLiteral("while hidden"));
  pump(10);
  item("N92")->trigger();  // on: reloaded, the hidden line is gone
  pump(10);
  EXPECT_TRUE(Form1->ListBox1->isVisible());
  EXPECT_TRUE(UseInfo.Protocol);
  EXPECT_EQ(protocol().size(), 4);
  EXPECT_FALSE(protocol().contains(QStringLiteral("while hidden")));
  EXPECT_FALSE(Form1->ListBox1->currentIndex().isValid());  // reloading selects nothing
  stopProgram();
  // The view was on again at exit, and that state is what the settings file keeps.
  EXPECT_TRUE(readFile(iniPath).contains("Protocol=1"));
}

// A log longer than the list holds: the list starts with its last lines, the
// last one shown, and the file written at exit is what was shown.
TEST_F(Commands, LongLogStartsWithItsLastLinesAndExitWritesWhatWasShown) {
  QByteArray log;
  for (int i = 0; i < 1500; ++i) log += "line " + QByteArray::number(i) + "\r\n";
  writeFile(logPath, log);
  writeIni(portSection(QStringLiteral("Protocol=1\n")));
  // The capacity must be set before the start, because the log is loaded there: of 1500 lines the
  // last 1000 stay, numbers 500 to 1499.
  ProtocolLines().setCapacity(1000);
  startProgram();
  const QStringList shown = protocol();
  ASSERT_EQ(shown.size(), 1000);
  EXPECT_EQ(shown.first(), QStringLiteral("line 500"));
  EXPECT_EQ(shown.last(), QStringLiteral("line 1499"));
  const QModelIndex last = ProtocolLines().index(999);
  EXPECT_EQ(Form1->ListBox1->currentIndex(), last);
  // Being current is not enough: the last line must also lie inside the visible area, and looking
  // up its centre must lead back to the same row.
  EXPECT_TRUE(Form1->ListBox1->viewport()->rect().contains(Form1->ListBox1->visualRect(last)));
  EXPECT_EQ(Form1->ListBox1->indexAt(Form1->ListBox1->visualRect(last).center()), last);
  stopProgram();
  EXPECT_EQ(readFile(logPath), (shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The list of our own: a click selects the line under it, the keys move the
// current line, and in marking mode Shift and Ctrl mark several.
TEST_F(Commands, ProtocolListClicksAndKeys) {
  writeIni(portSection(QStringLiteral("Protocol=1\n")));
  startProgram();
  for (int i = 0; i < 200; ++i) AddToProtocol(QStringLiteral("line %1").arg(i));
  pump(10);
  ProtocolView* v = Form1->ListBox1;
  EXPECT_EQ(v->currentIndex().row(), 199);
  v->setFocus();
  QTest::keyClick(v, Qt::Key_Home);
  EXPECT_EQ(v->currentIndex().row(), 0);
  QTest::keyClick(v, Qt::Key_Down);
  EXPECT_EQ(v->currentIndex().row(), 1);
  QTest::keyClick(v, Qt::Key_End);
  EXPECT_EQ(v->currentIndex().row(), 199);
  const QModelIndex row190 = ProtocolLines().index(190);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(row190).center());
  EXPECT_EQ(v->currentIndex(), row190);
  EXPECT_EQ(v->selectionModel()->selectedRows(), QModelIndexList{row190});

  // In marking mode a plain click starts the selection at 190, Shift extends it to 192, and Ctrl
  // adds 195 without dropping the others.
  SetMarkingMode(true);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(row190).center());
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    v->visualRect(ProtocolLines().index(192)).center());
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    v->visualRect(ProtocolLines().index(195)).center());
  QList<int> marked;
  for (const QModelIndex& i : v->selectionModel()->selectedRows()) marked << i.row();
  // The selection model does not promise an order, so the rows are sorted before they are
  // compared.
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, (QList<int>{190, 191, 192, 195}));
  SetMarkingMode(false);
}

// With the view off the old log is not loaded, yet the exit still writes the list. The file then
// holds the two lines of this run and nothing of the previous one.
TEST_F(Commands, ExitSavesTheLogAlsoWhenTheViewWasOff) {
  writeFile(logPath, "previous run\r\n");
  startProgram();
  EXPECT_FALSE(Form1->ListBox1->isVisible());
  EXPECT_TRUE(protocol().isEmpty());
  item("N62")->trigger();
  stopProgram();
  const QByteArray log = readFile(logPath);
  EXPECT_FALSE(log.contains("previous run"));
  EXPECT_EQ(log.count("\r\n"), 2);
}

TEST_F(Commands, ClearRemovesEveryLine) {
  startProgram();
  item("N62")->trigger();
  item("N101")->trigger();
  EXPECT_TRUE(protocol().isEmpty());
  EXPECT_EQ(item("N101")->shortcut(), QKeySequence(QStringLiteral("Shift+Del")));
}

// Starts with the protocol shown and five known lines, the last of them 75 characters long.
// N103Click asks whether to save everything; No switches to marking mode, where Enter writes the
// marked lines and Escape gives up.
class Extract : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    writeIni(portSection(QStringLiteral("Protocol=1\n")));
    startProgram();
    for (int i = 1; i <= 4; ++i) AddToProtocol(QStringLiteral("line %1").arg(i));
    AddToProtocol(QString(75, u'x'));
    extract = dir->filePath(QStringLiteral("extract.txt"));
  }
  QString extract;
};

TEST_F(Extract, WholeProtocol) {
  ui.answer(QMessageBox::Yes).file(extract);
  N103Click();
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сохранить весь протокол?")});
  EXPECT_EQ(ui.lastFilterIndex, 3);
  // The long line must arrive whole, neither cut nor wrapped.
  EXPECT_EQ(readFile(extract),
            "line 1\r\nline 2\r\nline 3\r\nline 4\r\n" + QByteArray(75, 'x') + "\r\n");
}

TEST_F(Extract, MarkedLinesOnEnter) {
  ui.answer(QMessageBox::No);
  N103Click();
  EXPECT_EQ(ui.texts().last(),
            QStringLiteral("Отметьте часть протокола для записи и нажмите ENTER!Для отмены "
                           "операции нажмите ESC!"));
  EXPECT_TRUE(MarkingMode());
  auto* sel = Form1->ListBox1->selectionModel();
  // The later row is marked first, while the file below has them in list order.
  sel->select(ProtocolLines().index(3), QItemSelectionModel::Select);
  sel->select(ProtocolLines().index(1), QItemSelectionModel::Select);

  // An empty name cancels the chooser. Marking mode and the marks must survive that, since the
  // second Enter writes the same two lines.
  ui.file(QString());  // chooser cancelled: marking stays
  QTest::keyClick(Form1->ListBox1, Qt::Key_Return);
  EXPECT_TRUE(MarkingMode());
  EXPECT_FALSE(QFile::exists(extract));

  ui.file(extract);
  QTest::keyClick(Form1->ListBox1, Qt::Key_Return);
  EXPECT_FALSE(MarkingMode());
  EXPECT_EQ(readFile(extract), "line 2\r\nline 4\r\n");
}

TEST_F(Extract, EnterWithoutMarksWritesEveryLineAndReplacesTheFile) {
  writeFile(extract, "old");
  ui.answer(QMessageBox::No);
  N103Click();
  // The current line may still be selected when marking begins; without this call only that line
  // might be written and not all five.
  Form1->ListBox1->clearSelection();
  ui.file(extract).answer(QMessageBox::Yes);
  // Key_Enter is the key of the number pad, which has to work like Key_Return above.
  QTest::keyClick(Form1->ListBox1, Qt::Key_Enter);
  EXPECT_EQ(ui.texts().last(),
            QStringLiteral("Файл ") + extract + QStringLiteral(" существует! Заменить?"));
  EXPECT_EQ(readFile(extract).count("\r\n"), 5);
}

TEST_F(Extract, EscLeavesMarkingMode) {
  ui.answer(QMessageBox::No);
  N103Click();
  ASSERT_TRUE(MarkingMode());
  QTest::keyClick(Form1->ListBox1, Qt::Key_Escape);
  EXPECT_FALSE(MarkingMode());
  EXPECT_EQ(Form1->ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
}

// No answers are queued: the command must return before its first question when the list is not
// shown.
TEST_F(Extract, NothingWhileTheListIsHidden) {
  item("N92")->trigger();
  N103Click();
  EXPECT_TRUE(ui.messages.empty());
}

// N103 is not in the visible menu and can be reached only by Shift+F11, so the key is sent to the
// window itself.
TEST_F(Extract, HiddenItemFiresByItsShortcut) {
  QAction* n103 = item("N103");
  ASSERT_FALSE(n103->isVisible());
  Form1->activateWindow();
  // Qt matches shortcuts against the active window, so the key must wait until the window has
  // become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  ui.answer(QMessageBox::No);
  QTest::keyClick(Form1, Qt::Key_F11, Qt::ShiftModifier);
  EXPECT_EQ(ui.texts().value(0), QStringLiteral("Сохранить весь протокол?"));
  EXPECT_TRUE(MarkingMode());
  // a visible item with a shortcut fires as well
  const int sessions = int(emu->snapshot().sessions);
  // Ctrl+S opens a session, which the emulator counts, and it does so even though marking mode is
  // still on.
  QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(int(emu->snapshot().sessions), sessions + 1);
}

}  // namespace
