// The menu "&ЦТО" end to end: certification with its dialog and question,
// and reinitialisation through monitor mode, against the emulator.
#include "FiscalFixture.h"

#include "IniFile.h"
#include "Monitor.h"
#include "Unit19.h"
#include "Unit20.h"
#include "Unit83.h"
#include "kktdrv_errors.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

class ServiceCentre : public FiscalFixture {
protected:
  // A register that has no serial number yet.
  void uncertified() {
    kktemu::Options o;
    o.serialNumber.clear();
    emu = std::make_unique<kktemu::Server>(o);
    port = emu->listenTcp();
    emu->setLineMs(0);
    emu->start();
    writeIni(portSection());
  }
  void certify(const QString& serial, QMessageBox::StandardButton answer) {
    ui.dialog([serial](QDialog& d) {
      auto& f = dynamic_cast<TForm19&>(d);
      shown = f.Edit3->text();
      f.Edit3->setText(serial);
      return int(mrOk);
    });
    ui.answer(answer);
    trigger("NSert");
  }
  // The clock dialog closed with "&Сохранить" as it was filled.
  void keepClock() {
    ui.dialog([](QDialog&) { return int(mrOk); });
  }
  // The wait window of an answer, run until it closes by itself; with esc,
  // Esc is pressed once it is up.
  void awaitAnswer(bool esc = false) {
    ui.dialog([esc](QDialog& d) {
      if (esc) QTimer::singleShot(150, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
      return d.exec();
    });
  }
  // Reinitialisation run whole: the jumper set, the clock kept, both
  // answers awaited, the last box closed.
  void reinitialise() {
    ui.answer(QMessageBox::Yes);
    keepClock();
    awaitAnswer();
    awaitAnswer();
    ui.answer(QMessageBox::Ok);
    trigger("N97");
  }
  static inline QString shown;
};

TEST_F(ServiceCentre, TheMenuHoldsCertificationAndReinitialisation) {
  startProgram();
  const QList<QAction*> a = Form1->menu(MenuService)->actions();
  // The separator counts as an action too.
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(a[0]->text(), QStringLiteral("Сертификация"));
  EXPECT_EQ(a[0]->property("helpContext").toInt(), 409);
  EXPECT_TRUE(a[1]->isSeparator());
  EXPECT_EQ(a[2]->text(), QStringLiteral(" &Реинициализация"));
  EXPECT_EQ(a[2]->property("helpContext").toInt(), 410);
  EXPECT_TRUE(Form1->menu(MenuService)->menuAction()->isVisible());
}

TEST_F(ServiceCentre, CertificationSendsTheNumberAsTypedAndTheRegisterKeepsIt) {
  uncertified();
  writeIni(portSection(QStringLiteral("[Inspector]\nSerNo=111\n")));
  startProgram();
  certify(QStringLiteral(" 12345678 "), QMessageBox::Yes);
  EXPECT_EQ(shown, QStringLiteral("111"));  // the settings file's number
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Вы проводите сертификацию ККМ.\nСерийный номер ККМ: 12345678 \nПродолжить операцию?"));
  EXPECT_EQ(lastArgs("63"), QStringList{QStringLiteral(" 12345678 ")});
  EXPECT_EQ(UseInfo.SerNo.str(), QStringLiteral(" 12345678 "));
  ASSERT_EQ(drv::call(::GetSerialNum), 0);
  EXPECT_EQ(drv::GetFldStr(ans::GetSerialNum::serial), QStringLiteral(" 12345678 "));
  // the dialog opens with the last number; a second certification is refused
  certify(QStringLiteral("999"), QMessageBox::Yes);
  EXPECT_EQ(shown, QStringLiteral(" 12345678 "));
  EXPECT_EQ(ui.texts().last(), refusalText("Сертификация уже проведена"));
}

// The number typed is kept with its blanks in the settings file, so that a
// certification after a restart sends the same number.
TEST_F(ServiceCentre, ABlankLedSerialNumberSurvivesARestart) {
  uncertified();
  startProgram();
  certify(QStringLiteral(" 12345678901"), QMessageBox::No);
  stopProgram();
  EXPECT_TRUE(readFile(iniPath).contains("SerNo=\" 12345678901\"\n"))
      << readFile(iniPath).toStdString();
  startProgram();
  EXPECT_EQ(UseInfo.SerNo.str(), QStringLiteral(" 12345678901"));
  ui.dialog([](QDialog& d) {
    shown = dynamic_cast<TForm19&>(d).Edit3->text();
    return int(mrOk);
  });
  ui.answer(QMessageBox::Yes);
  trigger("NSert");
  EXPECT_EQ(shown, QStringLiteral(" 12345678901"));
  EXPECT_EQ(lastArgs("63"), QStringList{QStringLiteral(" 12345678901")});
  ASSERT_EQ(drv::call(::GetSerialNum), 0);
  EXPECT_EQ(drv::GetFldStr(ans::GetSerialNum::serial), QStringLiteral(" 12345678901"));
}

TEST_F(ServiceCentre, NoStillStoresTheNumberAndSendsNothing) {
  startProgram();
  // Thirteen characters typed, twelve kept. Unlike the report dialogs, this one stores its value
  // before the question, so No holds back only the command.
  certify(QStringLiteral("1234567890123"), QMessageBox::No);  // cut to 12
  EXPECT_EQ(UseInfo.SerNo.str(), QStringLiteral("123456789012"));
  EXPECT_EQ(countCode("63"), 0);
  stopProgram();
  IniFile ini(iniPath);
  EXPECT_EQ(ini.readString(QStringLiteral("Inspector"), QStringLiteral("SerNo"), {}), QStringLiteral("123456789012"));
}

TEST_F(ServiceCentre, RegistrationIsRefusedUntilTheRegisterIsCertified) {
  uncertified();
  startProgram();
  RegistrationInputs r;
  r.newPsw = r.confirm = QStringLiteral("1");
  // The inputs are otherwise complete; the missing serial number alone causes the refusal.
  EXPECT_FALSE(registerKkt(r));
  EXPECT_EQ(ui.texts().last(), refusalText("Не проведена сертификация"));
}

TEST_F(ServiceCentre, ReinitialisationSetsTheClockThenReinitialisesTheControlMemory) {
  startProgram();
  emu->setJumper(true);
  reinitialise();
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Реинициализация контрольной памяти проведена!"));
  EXPECT_EQ(ui.messages.back().icon, QMessageBox::Warning);
  const std::string raw = emu->receivedRaw();
  const auto clock = raw.find("SCY");
  ASSERT_NE(clock, std::string::npos);
  EXPECT_EQ(raw.substr(clock + 17, 6), "HC0\r0\r");
  // no frame of its own: no switch, no time-outs
  EXPECT_EQ(countCode("93"), 0);
}

TEST_F(ServiceCentre, AFailedReinitialisationIsReported) {
  startProgram();
  ASSERT_EQ(SwitchToMonitor(), 0);  // monitor mode without the jumper: refused
  reinitialise();
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Не прошла реинициализация контрольной памяти!"));
  EXPECT_EQ(ui.messages.back().icon, QMessageBox::Critical);
}

TEST_F(ServiceCentre, EscInTheWaitForASilentRegisterEndsTheClockStepWithItsError) {
  startProgram();
  ASSERT_EQ(SwitchToMonitor(), 0);
  emu->silence(true);
  ui.answer(QMessageBox::Yes);
  keepClock();
  awaitAnswer(true);
  ui.answer(QMessageBox::Ok);
  QElapsedTimer t;
  t.start();
  trigger("N97");
  EXPECT_LT(t.elapsed(), kMonitorAnswerLimitMs / 2);
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Не прошла установка системного времени!"));
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Ожидание ответа регистратора"));
  // the interrupt (the emulator reads the last Esc a moment later)
  for (int i = 0; i < 200 && !emu->receivedRaw().ends_with('\x1B'); ++i) QTest::qWait(10);
  const std::string raw = emu->receivedRaw();
  EXPECT_EQ(raw.find("HC0"), std::string::npos);
  EXPECT_TRUE(raw.ends_with('\x1B'));
}

TEST_F(ServiceCentre, WithTheLinkClosedReinitialisationSendsNothingAndSaysSoAtOnce) {
  const struct {
    const char* name;
    void (*close)(std::unique_ptr<kktemu::Server>&);
    int code;
  } cases[] = {
      {"closed here", [](std::unique_ptr<kktemu::Server>&) { drv::CloseDLL(); }, KKT_E_NOT_OPEN},
      {"closed by the register", [](std::unique_ptr<kktemu::Server>& e) { e.reset(); },
       KKT_E_CLOSED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startProgram();
    c.close(emu);
    pump(100);
    ui.answer(QMessageBox::Yes);
    ui.answer(QMessageBox::Ok);
    trigger("N97");
    EXPECT_TRUE(ui.dialogsShown.isEmpty());  // no clock dialog, no wait
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Не прошла установка системного времени!\n") +
                                     drv::GetErrorMessageNo(c.code));
    if (emu) {
      EXPECT_EQ(emu->receivedRaw().find("SCY"), std::string::npos);
    }
    stopProgram();
    ui.messages.clear();
  }
}

TEST_F(ServiceCentre, ARegisterStartedWithTheJumperIsReachedThroughTheTerminalAndReinitialised) {
  // kktemu --jumper: the register starts in monitor mode
  kktemu::Options o;
  o.jumper = true;
  emu = std::make_unique<kktemu::Server>(o);
  port = emu->listenTcp();
  emu->start();
  writeIni(portSection());
  ui.answer(QMessageBox::Ignore);  // "Пропустить"
  startProgram();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(
      ui.messages[0].text.startsWith(QStringLiteral("Не прошло подключение DLL-библиотеки")));
  EXPECT_TRUE(emu->snapshot().monitorMode);

  // the terminal, shown without the switch: a key typed goes to the register
  bool answered = false;
  ui.dialog([&](QDialog& d) {
    auto& f = dynamic_cast<TForm20&>(d);
    for (const char* key : {"H", "C"}) {
      QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(key));
      QCoreApplication::sendEvent(f.ListBox1, &k);
    }
    for (int i = 0; i < 300 && !answered; ++i) {
      QTest::qWait(10);
      answered = !f.ListBox1->findItems(QStringLiteral("OK"), Qt::MatchExactly).isEmpty();
    }
    return int(mrCancel);
  });
  N47Click();
  EXPECT_TRUE(answered);

  // monitor mode entered with "jumper set", as the dumps do: no switch
  ui.answer(QMessageBox::Yes);
  ASSERT_TRUE(EnterMonitorMode());
  EXPECT_EQ(HexPairsToText(ReadMonitorMemory(u'H', 0xFFE0), 16),
            QStringLiteral("EMU01.09R2612.21"));
  LeaveMonitorMode();

  reinitialise();
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Реинициализация контрольной памяти проведена!"));
  EXPECT_EQ(countCode("93"), 0);
  EXPECT_NE(emu->receivedRaw().find("HC0\r0\r"), std::string::npos);
}

// Both ways out come before the first byte of the clock command: No ends the run before the clock
// dialog opens, Cancel ends it inside.
TEST_F(ServiceCentre, NoToTheJumperOrCancellingTheClockSendsNothing) {
  startProgram();
  ui.answer(QMessageBox::No);
  trigger("N97");
  ui.answer(QMessageBox::Yes);
  ui.dialog([](QDialog&) { return int(mrCancel); });
  trigger("N97");
  EXPECT_TRUE(emu->receivedRaw().find("SCY") == std::string::npos);
}

}  // namespace
