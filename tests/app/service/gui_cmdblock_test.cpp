// The command block as a user runs it: "&Передача" on a command file against
// the emulator, through the real driver and the main window.
#include "ShellFixture.h"

#include "CommandBlockRun.h"
#include "Globals.h"
#include "KktServ.h"
#include "Unit45.h"
#include "Unit94.h"
#include "kktwire.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A frame of the body as a command file line: ">", the body with "#" for
// FS, "<", its four check characters, CR LF.
QByteArray frameLine(const std::string& body) {
  QByteArray line;
  for (char c : kktwire::frame(body))
    line += c == '\x02' ? '>' : c == '\x03' ? '<' : c == '\x1c' ? '#' : c;
  return line + "\r\n";
}

std::string body(const std::string& code, const std::string& args = {}) {
  return "KWTB " + code + args;
}

class CommandBlockRunTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    before_ = emu->receivedCommands().size();
  }
  // Chooses the file with these bytes for the next run, and runs it.
  void run(const QByteArray& bytes) {
    const QString name = dir->filePath(QStringLiteral("test.cmd"));
    writeFile(name, bytes);
    ui.file(name);
    Form1->item(QStringLiteral("N76"))->trigger();
  }
  // The next modal comment window: its text, then closed with OK.
  void comment(QStringList& texts) {
    ui.dialog([&texts](QDialog& d) {
      texts << static_cast<TForm94&>(d).Memo1->toPlainText();
      EXPECT_TRUE(static_cast<TForm94&>(d).Button1->isVisibleTo(&d));
      return int(mrOk);
    });
  }
  void expectRunEnded() {
    EXPECT_FALSE(CommandBlock.Running);
    EXPECT_FALSE(Form1->Timer1->isActive());
    EXPECT_FALSE(WorkFile.isOpen());
    for (int level = 0; level <= CommandBlockState::kMaxDepth; ++level)
      EXPECT_EQ(CommentWindow(level), nullptr) << level;
  }
  // The frames the emulator received since start-up.
  std::vector<std::string> received() const {
    auto all = emu->receivedCommands();
    return {all.begin() + qsizetype(before_), all.end()};
  }

private:
  size_t before_ = 0;
};

TEST_F(CommandBlockRunTest, FramesANakAPresetALoopAndADelayReachTheRegister) {
  const QByteArray file = "!Начало!\r\n" + frameLine(body("02")) +  // StartSeans
                          "?\r\n"                                   // its answer again
                          "I\r\n" +
                          frameLine(body("7F")) +  // unknown: ignored
                          ":0\r\n"                 // a one-second countdown
                          "^2\r\n" +
                          frameLine(body("03",
                                         "\x1c"
                                         "1")) +  // CashDriverEnable(1)
                          ".\r\n" +
                          frameLine(body("02"));  // after the loop: not read
  QStringList comments;
  comment(comments);
  bool countdownSeen = false;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm45&>(d);
    countdownSeen = Form1->Timer1->isActive() && f.ProgressBar1->value() == 0;
    return d.exec();  // Timer1 closes it at its first tick
  });
  comment(comments);
  run(QByteArray(file).replace("Начало", "\xcd\xe0\xf7\xe0\xeb\xee"));  // the file in CP1251

  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Коментарий в блоке команд", "Ожидание окончания таймаута",
                         "Коментарий в блоке команд"}));
  ASSERT_EQ(comments.size(), 2);
  EXPECT_EQ(comments[0], QStringLiteral("   Начало"));
  EXPECT_TRUE(comments[1].startsWith(QStringLiteral("   Время выполнения  -  ")));
  EXPECT_TRUE(countdownSeen);
  EXPECT_TRUE(ui.messages.empty());  // the refusal met its preset answer
  expectRunEnded();

  EXPECT_EQ(received(), (std::vector<std::string>{"**** 02", "**** 7F",
                                                  "**** 03\x1c"
                                                  "1",
                                                  "**** 03\x1c"
                                                  "1"}));
  EXPECT_EQ(emu->snapshot().sessions, 1u);
  EXPECT_EQ(emu->snapshot().drawerEnable, 1);
  // the NAK and the line ends that "?" and "I" left are raw bytes
  EXPECT_EQ(emu->receivedRaw(), std::string("\x15\r\r", 3));

  const QStringList p = protocol();
  EXPECT_FALSE(p.join(u'\n').contains(QStringLiteral("KWTB")));  // the password is masked
  const qsizetype nak = p.indexOf(QStringLiteral("N"));
  ASSERT_GT(nak, 1);
  EXPECT_TRUE(p[nak - 2].startsWith(QStringLiteral(">**** 02<")));
  EXPECT_EQ(p[nak + 1], p[nak - 1]);                   // the same answer again
  EXPECT_EQ(p.filter(QStringLiteral("?")).size(), 2);  // the two CR lines
}

// Each frame is shown as the file wrote it and the line carried it, the
// password hidden and the four check characters those that were sent, also
// where field 0 is no command's head.
TEST_F(CommandBlockRunTest, ProtocolShowsEachFrameAsSentWithThePasswordHidden) {
  const QByteArray lines[] = {frameLine(body("02")),
                              frameLine(body("03",
                                             "\x1c"
                                             "1")),
                              frameLine("KWTB\x1c"
                                        "26")};
  ui.answer(QMessageBox::Ok);  // the register cannot read the last one
  run(lines[0] + lines[1] + lines[2]);
  expectRunEnded();
  EXPECT_EQ(ui.texts(), QStringList{"Ошибка при выполнении команды (Неверный формат команды)."});
  ASSERT_EQ(received().size(), 3u);
  const QStringList p = protocol();
  EXPECT_FALSE(p.join(u'\n').contains(QStringLiteral("KWTB")));
  for (const QByteArray& line : lines) {
    const QString shown = QString::fromLatin1(line.chopped(2))
                              .replace(QStringLiteral("KWTB"), QStringLiteral("****"));
    EXPECT_TRUE(p.contains(shown)) << shown.toStdString() << "\n" << p.join(u'\n').toStdString();
  }
}

TEST_F(CommandBlockRunTest, InsRunsAFileAndEscInTheCountdownGoesOn) {
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  const QString name = dir->filePath(QStringLiteral("ins.cmd"));
  writeFile(name, ":30\r\n" + frameLine(body("02")));
  ui.file(name);
  ui.dialog([](QDialog& d) {
    QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
    return d.exec();
  });
  QTest::keyClick(Form1, Qt::Key_Insert);
  EXPECT_EQ(ui.lastFilterIndex, 1);
  EXPECT_EQ(ui.dialogsShown, QStringList{"Ожидание окончания таймаута"});
  EXPECT_EQ(received().size(), 1u);  // the run went on after the countdown
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, EscStopsALoopOfFramesWithoutDelay) {
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  QTimer::singleShot(300, Form1, [] {
    // back from the loop counter's window, which this platform activates
    Form1->windowHandle()->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_S, Qt::ControlModifier);  // no other command meanwhile
    QTest::keyClick(Form1, Qt::Key_Escape);
  });
  const auto before = emu->snapshot().commands;
  run("^1000000\r\n" +
      frameLine(body("03",
                     "\x1c"
                     "1")) +
      ".\r\n");
  const auto frames = emu->snapshot().commands - before;
  EXPECT_GT(frames, 0u);
  EXPECT_LT(frames, 1000000u);
  EXPECT_EQ(emu->snapshot().sessions, 0u);
  EXPECT_EQ(ui.unscripted, 0);  // no file chooser, and no final comment: the loop did not end
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, AFailingFrameAsksAndRetrySendsItAgain) {
  emu->refuseCommand(1, 7);
  ui.answer(QMessageBox::Retry);
  run(frameLine(body("02")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
  EXPECT_EQ(received().size(), 2u);
  EXPECT_EQ(emu->snapshot().sessions, 1u);
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, ALostConnectionEndsTheRunWithAMessage) {
  emu->closeConnection(false);
  run("^3\r\n" + frameLine(body("02")) + ".\r\n");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Ok);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, PrervatInTheCountdownEndsTheRun) {
  ui.dialog([](QDialog& d) {
    QTimer::singleShot(0, &d, [&d] { static_cast<TForm45&>(d).Button1->click(); });
    return d.exec();
  });
  run(":30\r\n" + frameLine(body("02")));
  EXPECT_TRUE(received().empty());
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, LoopCountersShowInTheirLevelsWindow) {
  QStringList seen;
  for (int pass = 0; pass < 2; ++pass)
    ui.dialog([&seen](QDialog&) {  // the countdown inside the loop
      TForm94* w = CommentWindow(1);
      if (!w) return int(mrCancel);
      seen << w->Memo1->toPlainText();
      EXPECT_TRUE(w->isVisible());
      EXPECT_FALSE(w->Button1->isVisibleTo(w));
      EXPECT_TRUE(w->Image2->isVisibleTo(w));
      EXPECT_FALSE(w->Image1->isVisibleTo(w));
      EXPECT_EQ(w->pos(), w->designedPlace() + QPoint(40, 40));
      return int(mrCancel);
    });
  comment(seen);  // the time, at level 0
  run("^2\r\n:0\r\n.\r\n");
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen.mid(0, 2), (QStringList{"   Осталось циклов  -  2", "   Осталось циклов  -  1"}));
  EXPECT_TRUE(seen[2].startsWith(QStringLiteral("   Время выполнения  -  ")));
  expectRunEnded();
}

TEST_F(CommandBlockRunTest, EachTickMovesTheCountdownAndTheTickAfterTheLastClosesIt) {
  bool closedAtLast = false;
  std::vector<int> bar;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm45&>(d);
    d.show();
    Form1->Timer1->stop();  // the ticks by hand
    for (int i = 0; i < 3; ++i) {
      Timer1Timer();
      bar.push_back(f.ProgressBar1->value());
    }
    EXPECT_TRUE(d.isVisible());
    Timer1Timer();
    closedAtLast = !d.isVisible() && d.result() != mrOk;
    return d.result();
  });
  run(":3\r\n" + frameLine(body("02")));
  EXPECT_EQ(bar, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(closedAtLast);
  EXPECT_EQ(received().size(), 1u);  // the countdown ran out: the run went on
}

TEST_F(CommandBlockRunTest, AnyKeyClosesACommentWindow) {
  CommentDlg(QStringLiteral("x"), false, 3);
  TForm94* w = CommentWindow(3);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("   x"));
  QTest::keyClick(w, Qt::Key_A);
  EXPECT_FALSE(w->isVisible());
  DestroyCommentWindows();
  EXPECT_EQ(CommentWindow(3), nullptr);
}

}  // namespace
