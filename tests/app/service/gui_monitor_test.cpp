// Monitor mode as a user meets it: the switch, the terminal window and its
// menu, the upload into an Intel-HEX file, the clock and reinitialisation
// exchanges with their answer waits, and the direct 16-byte read, against
// the emulator through the real driver and the main window.
#include "ShellFixture.h"

#include "Globals.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Monitor.h"
#include "Protocol.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit53.h"
#include "Unit83.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

class MonitorTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
    Monitor = MonitorState{};
  }
  // The terminal menu's item by its caption without "&".
  static QAction* terminalItem(const QString& menu, const QString& item) {
    for (QAction* m : Form20->MainMenu1->actions()) {
      if (m->text().remove(u'&') != menu) continue;
      if (item.isEmpty()) return m;
      for (QAction* a : m->menu()->actions())
        if (a->text().remove(u'&') == item) return a;
    }
    return nullptr;
  }
  // The terminal window, shown by N46Click (after the switch) or N47Click;
  // script runs while it is up.
  void terminal(const std::function<void(TForm20&)>& script, void (*show)() = &N46Click) {
    ui.dialog([script](QDialog& d) {
      auto& f = dynamic_cast<TForm20&>(d);
      script(f);
      return int(mrCancel);
    });
    show();
  }
  // The answer wait's window, run until it closes by itself.
  void awaitAnswer() {
    ui.dialog([](QDialog& d) { return d.exec(); });
  }
  // The same, closed by Esc once it is up.
  void interruptWait() {
    ui.dialog([](QDialog& d) {
      QTimer::singleShot(150, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
      return d.exec();
    });
  }
  // Lets the terminal's timer run the pump until the list shows text.
  static bool listShows(const QString& text, int ms = 3000) {
    for (int waited = 0; waited < ms; waited += 20) {
      for (int i = 0; i < Form20->ListBox1->count(); ++i)
        if (Form20->ListBox1->item(i)->text().contains(text)) return true;
      QTest::qWait(20);
    }
    return false;
  }
};

TEST_F(MonitorTest, TheTerminalShowsTheRegistersAnswersAndItsMenuSendsTheCommands) {
  terminal([this](TForm20& f) {
    EXPECT_TRUE(emu->snapshot().monitorMode);
    // a key typed in the list goes out at once as one byte
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("H"));
    QCoreApplication::sendEvent(f.ListBox1, &key);
    QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
    QCoreApplication::sendEvent(f.ListBox1, &c);
    EXPECT_TRUE(listShows(QStringLiteral("OK")));
    terminalItem(QStringLiteral("Системные часы"), QStringLiteral("Чтение"))->trigger();
    EXPECT_TRUE(listShows(QStringLiteral("SCN")));
    ui.answer(QMessageBox::Ok);
    terminalItem(QStringLiteral("Реинициализация CMOS"), QStringLiteral("Сброс ККМ"))->trigger();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Реинициализация ККМ проведена!"));
    ui.dialog([](QDialog& d) {
      auto& r = dynamic_cast<TForm21&>(d);
      r.Edit1->setText(QStringLiteral("FFE0"));
      r.Edit2->setText(QStringLiteral("0010"));
      return int(mrOk);
    });
    terminalItem(QStringLiteral("Дамп памяти"), QStringLiteral("2. ПЗУ (старшие адр)"))->trigger();
    EXPECT_TRUE(listShows(QStringLiteral("FFE0  45 4D 55 30 31")));
    EXPECT_TRUE(listShows(QStringLiteral("->")));
    terminalItem(QStringLiteral("Файл"), QStringLiteral("Выити из монитора"))->trigger();
  });
  EXPECT_FALSE(emu->snapshot().monitorMode);
  const std::string raw = emu->receivedRaw();
  EXPECT_NE(raw.find("HCSCNHCDBHFFE00010Q"), std::string::npos) << raw;
  // the list is kept in the ".mon" file, one line each
  const QString kept = QString::fromUtf8(readFile(TerminalListFileName()));
  EXPECT_TRUE(kept.contains(QStringLiteral("FFE0  45 4D 55")));
  // and the next showing loads it again
  terminal([](TForm20& f) { EXPECT_GT(f.ListBox1->count(), 3); });
}

TEST_F(MonitorTest, TheSwitchRefusedShowsTheErrorAndNoTerminal) {
  emu->refuseCommand(1, 9);
  N46Click();
  EXPECT_TRUE(ui.dialogsShown.isEmpty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Ошибка при выполнении команды (")));
}

TEST_F(MonitorTest, AnUploadWritesTheIntelHexFileWithItsEndRecordAndReportsIt) {
  const QString file = dir->filePath(QStringLiteral("cmos.hex"));
  terminal([&](TForm20&) {
    ui.dialog([](QDialog& d) {
      auto& r = dynamic_cast<TForm21&>(d);
      r.Edit1->setText(QStringLiteral("0000"));
      r.Edit2->setText(QStringLiteral("0020"));
      return int(mrOk);
    });
    ui.file(file);
    ui.answer(QMessageBox::Ok);  // "Файл записан!"
    QString caption;
    int maximum = 0;
    ui.dialog([&](QDialog& d) {
      auto& w = dynamic_cast<TForm53&>(d);
      caption = w.windowTitle();
      maximum = w.ProgressBar1->maximum();
      // the window's timer runs the pump until the end record closes it
      for (int i = 0; i < 300 && WorkFile.isOpen(); ++i) QTest::qWait(10);
      return w.result();
    });
    terminalItem(QStringLiteral("Выгрузка в файл"), QStringLiteral("5. CMOS "))->trigger();
    EXPECT_EQ(caption, QStringLiteral("Чтение дампа CMOS(0000-0020)в файл"));
    EXPECT_EQ(maximum, 2 * 43);
  });
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Файл записан!")));
  const QByteArray hex = readFile(file);
  const QList<QByteArray> lines = hex.split('\n');
  // the address record, two records, the end record, nothing after the last LF
  ASSERT_EQ(lines.size(), 5) << hex.toStdString();
  EXPECT_EQ(lines[0], QByteArray(":020000040000FA\r"));
  EXPECT_TRUE(lines[1].startsWith(":10000000928E9082")) << lines[1].toStdString();
  EXPECT_EQ(lines[3], QByteArray(":00000001FF\r"));
  EXPECT_FALSE(hex.contains("..."));
  EXPECT_FALSE(Monitor.Capture);
}

TEST_F(MonitorTest, AnUploadTheRegisterRefusesOrALostLinkClosesItsWindowAndFileAndSaysSo) {
  const struct {
    const char* name;
    const char* address;
    void (*fault)(std::unique_ptr<kktemu::Server>&);  // while the window is up
    QString message;
  } cases[] = {
      {"refused", "F000", nullptr, QStringLiteral("Выгрузка не выполнена (ERROR: BAD ADDRESS).")},
      {"link lost", "0000", [](std::unique_ptr<kktemu::Server>& e) { e.reset(); },
       QStringLiteral("Выгрузка не выполнена (") + drv::GetErrorMessageNo(KKT_E_CLOSED) +
           QStringLiteral(").")},
  };
  ASSERT_EQ(SwitchToMonitor(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    const QString file = dir->filePath(QString::fromLatin1(c.name) + QStringLiteral(".hex"));
    terminal(
        [&](TForm20&) {
          ui.dialog([&](QDialog& d) {
            dynamic_cast<TForm21&>(d).Edit1->setText(QString::fromLatin1(c.address));
            dynamic_cast<TForm21&>(d).Edit2->setText(QStringLiteral("0020"));
            return int(mrOk);
          });
          ui.file(file);
          bool closedByItself = false;
          std::size_t sent = 0;  // of the emulator's raw bytes before the upload
          // the upload's whole command line reached the register
          const auto uploadArrived = [&] {
            const std::string raw = emu->receivedRaw();
            const auto at = raw.find("UH", sent);
            return at != std::string::npos && raw.find('\n', at) != std::string::npos;
          };
          ui.dialog([&](QDialog& d) {
            auto& w = dynamic_cast<TForm53&>(d);
            if (c.fault) {
              EXPECT_TRUE(QTest::qWaitFor(uploadArrived, 5000));
              c.fault(emu);
            }
            for (int i = 0; i < 300 && w.Timer1->isActive(); ++i) QTest::qWait(10);
            closedByItself = !w.Timer1->isActive();
            return w.result();
          });
          if (c.fault) emu->silence(true);  // the upload waits for its answer
          sent = emu->receivedRaw().size();
          terminalItem(QStringLiteral("Выгрузка в файл"), QStringLiteral("5. CMOS "))->trigger();
          EXPECT_TRUE(closedByItself);  // no "&Прервать" needed
        },
        &N47Click);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front().text, c.message);
    EXPECT_EQ(ui.messages.front().icon, QMessageBox::Critical);
    EXPECT_FALSE(WorkFile.isOpen());
    EXPECT_FALSE(Monitor.Capture);
    EXPECT_TRUE(readFile(file).isEmpty());
  }
}

TEST_F(MonitorTest, ClockThenReinitialisationWaitForTheirAnswers) {
  ASSERT_EQ(SwitchToMonitor(), 0);
  ui.dialog([](QDialog& d) {
    auto& f = dynamic_cast<TForm83&>(d);
    EXPECT_EQ(f.Edit1->text().size(), 6);
    EXPECT_TRUE(f.Edit1->text().endsWith(QStringLiteral("00")));
    f.Edit1->setText(QStringLiteral("123000"));
    f.Edit2->setText(QStringLiteral("150610"));
    f.Edit3->setText(QStringLiteral("3"));  // too short: the dialog comes back
    return int(mrOk);
  });
  ui.answer(QMessageBox::Ok);
  ui.dialog([](QDialog& d) {
    dynamic_cast<TForm83&>(d).Edit3->setText(QStringLiteral("03"));
    return int(mrOk);
  });
  ASSERT_TRUE(SystemDateTime());
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Некорректно введены данные. Проверьте ввод!")});
  awaitAnswer();
  EXPECT_TRUE(WaitMonitorAnswer(kMonitorAnswerLimitMs));
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Ожидание ответа регистратора"));
  EXPECT_NE(emu->receivedRaw().find("SCY12300015061003"), std::string::npos);

  ActivKKM(QByteArrayLiteral("HC0\r0\r"));
  awaitAnswer();
  EXPECT_FALSE(WaitMonitorAnswer(kMonitorAnswerLimitMs));  // no jumper: refused, then the prompt
  EXPECT_TRUE(Monitor.Done);
  EXPECT_TRUE(Monitor.WaitAnswer);
  EXPECT_EQ(Monitor.Refusal, QStringLiteral("ERROR: NO JUMPER"));
  emu->setJumper(true);
  ActivKKM(QByteArrayLiteral("HC0\r0\r"));
  awaitAnswer();
  EXPECT_TRUE(WaitMonitorAnswer(kMonitorAnswerLimitMs));
  // a clock the register refuses is not set, though the prompt is its answer
  FindString("SCY99000015061003", QStringLiteral("->"));
  awaitAnswer();
  EXPECT_FALSE(WaitMonitorAnswer(kMonitorAnswerLimitMs));
  EXPECT_EQ(Monitor.Refusal, QStringLiteral("ERROR: BAD CLOCK"));
}

TEST_F(MonitorTest, AnAnswerWaitEndsAtItsDeadlineOrAtEscWhenTheRegisterIsSilent) {
  ASSERT_EQ(SwitchToMonitor(), 0);
  emu->silence(true);
  ActivKKM(QByteArrayLiteral("HC"));
  awaitAnswer();
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(WaitMonitorAnswer(300));
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_TRUE(Monitor.WaitEcho);
  // Esc in the wait window sends Esc to the register and ends the wait
  ActivKKM(QByteArrayLiteral("HC"));
  interruptWait();
  t.restart();
  EXPECT_FALSE(WaitMonitorAnswer(kMonitorAnswerLimitMs));
  EXPECT_LT(t.elapsed(), kMonitorAnswerLimitMs / 2);
  EXPECT_TRUE(Monitor.Done);
  EXPECT_TRUE(Monitor.WaitEcho);
  // at the deadline, then at Esc (the emulator reads the last Esc a moment later)
  for (int i = 0; i < 200 && emu->receivedRaw().find("HC\x1BHC\x1B") == std::string::npos; ++i)
    QTest::qWait(10);
  EXPECT_NE(emu->receivedRaw().find("HC\x1BHC\x1B"), std::string::npos);
}

TEST_F(MonitorTest, EscInTheProtocolListEndsAWaitingExchange) {
  ASSERT_EQ(SwitchToMonitor(), 0);
  emu->silence(true);
  ActivKKM(QByteArrayLiteral("HC"));
  QTest::keyClick(Form1->ListBox1, Qt::Key_Escape);
  EXPECT_TRUE(Monitor.Done);
  EXPECT_TRUE(Monitor.WaitEcho);  // a failure
}

TEST_F(MonitorTest, TheSixteenByteReadGivesTheFirmwareVersion) {
  ASSERT_EQ(SwitchToMonitor(), 0);
  const QString answer = ReadMonitorMemory(u'H', 0xFFE0);
  EXPECT_EQ(HexPairsToText(answer, 16), QStringLiteral("EMU01.09R2612.21"));
  EXPECT_NE(emu->receivedRaw().find("DBHFFE00010"), std::string::npos);
  EXPECT_EQ(HexPairsToText(ReadMonitorMemory(u'F', 12), 11), QStringLiteral("00000012345"));
}

TEST_F(MonitorTest, EnterAndLeaveMonitorModeByTheSwitchOrTheJumper) {
  ui.answer(QMessageBox::No);
  ASSERT_TRUE(EnterMonitorMode());
  EXPECT_FALSE(Monitor.Jumper);
  EXPECT_TRUE(emu->snapshot().monitorMode);
  LeaveMonitorMode();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !emu->snapshot().monitorMode; }, 5000));

  emu->setJumper(true);
  ui.answer(QMessageBox::Yes);
  ASSERT_TRUE(EnterMonitorMode());
  EXPECT_TRUE(Monitor.Jumper);
  const std::size_t before = emu->receivedRaw().size();
  LeaveMonitorMode();  // no "Q" with the jumper
  // an Esc after it: once it arrived, anything sent before it has too
  ASSERT_EQ(drv::WriteComm(QByteArrayLiteral("\x1B")), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return emu->receivedRaw().size() > before; }, 5000));
  EXPECT_EQ(emu->receivedRaw().substr(before), "\x1B");
  EXPECT_TRUE(emu->snapshot().monitorMode);
}

}  // namespace
