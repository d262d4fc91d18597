// The long-operation wait window against the emulator's long command.
#include "ShellFixture.h"

#include "MainDef.h"
#include "Protocol.h"
#include "Unit53.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Each test queues its dialog script before the wait starts, because the call that opens the
// window returns only after the script has. Results are then read from the emulator and the
// recorded messages.
class WaitWindow : public ShellFixture {
protected:
  // StartSeans made long: the driver gives up after 100 ms, still running.
  void startLong(int ms) {
    startProgram();
    ASSERT_NE(Form53, nullptr);
    // Has to precede the command and stay well below the length given to makeLong (600 at the
    // least here), or StartSeans would finish in time and not return KKT_STILL_RUNNING.
    ASSERT_EQ(drv::SetCommTimeoutMs(100, 500), 0);
    emu->makeLong(0x02, ms);
    ASSERT_EQ(::StartSeans(), KKT_STILL_RUNNING);  // the bare call: drv::call waits it out
  }
  // Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
  // "aaa".
  static size_t count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
  }
};

TEST_F(WaitWindow, EndsWhenTheRegisterReportsDone) {
  startLong(600);
  bool labelsHidden = false;
  // The labels are sampled inside the script, since they are no longer hidden once the wait is
  // over.
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm53&>(d);
    labelsHidden = f.Label1->isHidden() && f.Label2->isHidden();
    EXPECT_EQ(f.ProgressBar1->maximum(), 400);
    EXPECT_TRUE(f.Timer1->isActive());
    return d.exec();  // runs until the poll sees bit 08h
  });
  WaitOperationEnd();
  EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Ожидание окончания операции")});
  EXPECT_TRUE(labelsHidden);
  const std::string raw = emu->receivedRaw();
  EXPECT_GE(count(raw, "\x10\x30"), 2u);  // busy replies kept it polling
  EXPECT_EQ(raw.find('\x1b'), std::string::npos);
  EXPECT_EQ(raw.find("\x10\x36"), std::string::npos);
  EXPECT_EQ(receivedCodes().back(), "00");  // the last answer fetched
  EXPECT_FALSE(Form53->Label1->isHidden());
  EXPECT_FALSE(Form53->Label2->isHidden());
  EXPECT_FALSE(Form53->Timer1->isActive());
  EXPECT_TRUE(Form53->timerHandlerIsPump());
  EXPECT_GT(Form53->ProgressBar1->value(), 0);
  CheckDllResult();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(emu->snapshot().sessions, 1u);
}

// A command waited out is in the protocol as it went on the wire, before the
// request for its answer and the answer itself.
TEST_F(WaitWindow, TheCommandWaitedOutStaysInTheProtocol) {
  startProgram();
  ASSERT_EQ(drv::SetCommTimeoutMs(100, 500), 0);
  emu->makeLong(0x02, 600);
  // Drops whatever start-up logged, so that the three lines expected below belong to the menu
  // command alone.
  ProtocolLines().clear();
  ui.dialog([](QDialog& d) { return d.exec(); });
  item("N62")->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  const QStringList lines = ProtocolLines().lines();
  ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
  // In a request the code follows the six characters >****", so mid(6, 2) reads it; in an answer
  // it sits at index 2.
  EXPECT_EQ(lines[0].mid(6, 2), QStringLiteral("02")) << lines[0].toStdString();  // >****"02<..
  EXPECT_EQ(lines[1].mid(6, 2), QStringLiteral("00")) << lines[1].toStdString();
  EXPECT_EQ(lines[2].mid(2, 2), QStringLiteral("02")) << lines[2].toStdString();  // its answer
  EXPECT_EQ(emu->snapshot().sessions, 1u);
}

struct Interrupt {
  const char* name;
  void (*press)(TForm53&);
};

TEST_F(WaitWindow, InterruptSendsEscThenTheConfirmationPoll) {
  const Interrupt ways[] = {
      {"Esc", [](TForm53& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"button", [](TForm53& f) { f.Button1->click(); }},
  };
  for (const Interrupt& way : ways) {
    startLong(5000);
    ui.dialog([&](QDialog& d) {
      auto& f = static_cast<TForm53&>(d);
      // Fires inside d.exec(), 300 ms into a command of 5000 ms, so the register is still busy
      // when the interrupt comes.
      QTimer::singleShot(300, &f, [&f, &way] { way.press(f); });
      return d.exec();
    });
    WaitOperationEnd();
    const std::string raw = emu->receivedRaw();
    const size_t esc = raw.find('\x1b');
    // Must stop the test when no Esc was sent: npos + 1 wraps to 0, and the comparison below would
    // look for the poll at the start of the stream.
    ASSERT_NE(esc, std::string::npos) << way.name;
    EXPECT_EQ(count(raw, "\x1b"), 1u) << way.name;
    EXPECT_EQ(raw.find("\x10\x36"), esc + 1) << way.name;  // nothing polled in between
    EXPECT_EQ(receivedCodes().back(), "00") << way.name;
    EXPECT_EQ(Form53->button1ModalResult, mrOk) << way.name;
    CheckDllResult();
    EXPECT_EQ(ui.texts().value(0),
              QStringLiteral("Ошибка при выполнении команды (Операция прервана)."))
        << way.name;
    EXPECT_EQ(emu->snapshot().sessions, 0u) << way.name;
    // SetUp runs once per test, not per pass, so each pass rebuilds its surroundings. The emulator
    // starts before the settings are written because portSection() uses its new port; without the
    // clearing, texts().value(0) would still be the previous pass's message.
    stopProgram();
    ui.messages.clear();
    startEmulator();
    writeIni(portSection());
  }
}

TEST_F(WaitWindow, RegisterThatFallsSilentOrNeverEndsMeetsADeadline) {
  const struct {
    const char* name;
    bool silent;
  } ways[] = {{"silent", true}, {"never done", false}};
  for (const auto& way : ways) {
    startLong(60000);
    if (way.silent) emu->silence(true);
    // Each row puts one deadline within reach and the other far off: 300 ms of silence against an
    // hour's wait, or a 400 ms wait against 10 s of silence. The command's 60000 ms outlasts both
    // short ones.
    Form53->silenceLimitMs = way.silent ? 300 : 10000;
    Form53->waitLimitMs = way.silent ? 3600 * 1000 : 400;
    int result = -1;
    ui.dialog([&](QDialog& d) { return result = d.exec(); });
    WaitOperationEnd();
    EXPECT_EQ(result, mrCancel) << way.name;
    EXPECT_FALSE(Form53->Timer1->isActive()) << way.name;
    const std::string raw = emu->receivedRaw();
    const size_t esc = raw.find('\x1b');
    ASSERT_NE(esc, std::string::npos) << way.name;
    EXPECT_EQ(raw.find("\x10\x36"), esc + 1) << way.name;
    CheckDllResult();  // the failure is reported, never a success
    EXPECT_EQ(ui.texts().size(), 1) << way.name;
    EXPECT_TRUE(ui.texts().value(0).startsWith(QStringLiteral("Ошибка при выполнении команды"))) << way.name;
    Form53->silenceLimitMs = 10000;
    Form53->waitLimitMs = 3600 * 1000;
    stopProgram();
    ui.messages.clear();
    startEmulator();
    writeIni(portSection());
  }
}

// The link closed during the wait: the next poll ends it, with the link's
// own message, long before either deadline; nothing more is sent.
TEST_F(WaitWindow, ALinkClosedMeanwhileEndsTheWaitAtThePollThatFindsIt) {
  startLong(60000);
  // Raised so that the silence deadline can't end the wait first. Both endings give mrCancel,
  // which is why linkLost() is checked as well.
  Form53->silenceLimitMs = 60000;
  int result = -1;
  ui.dialog([&](QDialog& d) {
    // Destroys the server while the dialog runs; emu is null from here on, so the checks below
    // can't ask it for received bytes.
    QTimer::singleShot(300, &d, [this] { emu.reset(); });
    return result = d.exec();
  });
  WaitOperationEnd();
  Form53->silenceLimitMs = 10000;
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(Form53->linkLost());
  EXPECT_FALSE(Form53->Timer1->isActive());
  CheckDllResult();
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].startsWith(
      QStringLiteral("Ошибка при выполнении команды (Соединение закрыто регистратором).")))
      << ui.texts()[0].toStdString();
}

}  // namespace
