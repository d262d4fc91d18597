// Status and register information as a user meets it: each command through
// its item of "&Техник", the real driver and the emulator, read from the
// windows it shows.
#include "ShellFixture.h"

#include "AnswerWindow.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "StatusCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the status and information commands through their menu items and compares what the answer
// windows show, value by value in window order. A test first queues a reader for the expected
// window with readWindow and then triggers the item; the reader fills values while the window is
// up, and the checks follow once the trigger returns. Each test calls startProgram itself, since
// one of them has to write the ini file before the program starts.
class StatusTest : public ShellFixture {
protected:
  static void trigger(const char* name) { Form1->item(QString::fromLatin1(name))->trigger(); }
  // The next answer window's values, read when it is shown; script may act on it.
  void readWindow(const char* name, std::function<void(AnswerWindow&)> script = {}) {
    ui.dialog([this, name, script](QDialog& d) {
      // A cast to a reference throws when another kind of dialog turns up, so a wrong window
      // cannot be read by mistake.
      auto& w = dynamic_cast<AnswerWindow&>(d);
      // The object name is the class name without its first letter: TForm2 is expected as Form2.
      EXPECT_EQ(w.objectName(), QString::fromLatin1(name).mid(1));
      // A test may read several windows in turn; without this the second one's values would follow
      // the first one's.
      values.clear();
      for (int i = 0; i < w.valueCount(); ++i) values << w.valueText(i);
      if (script) script(w);
      return int(mrOk);
    });
  }
  // True when the driver call gives 0, its success code. The numbers 1234567890 and 770123456789
  // passed here are the ones the register information window must show afterwards.
  static bool registerIt() {
    return drv::call(::FiscalizationNew, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1234567890"),
                     QStringLiteral("770123456789"), QString(), 0, 0) == 0;
  }
  QStringList values;
};

TEST_F(StatusTest, TheItemsStandInTheTechnicianMenuAsTheMenuResourceHasThem) {
  startProgram();
  const struct {
    const char* name;
    const char* keys;
    bool visible;
  } items[] = {{"N39", "Shift+F1", false}, {"N41", "Shift+F3", false}, {"N118", "", false},
               {"N64", "Ctrl+I", true},    {"N83", "", false},         {"N141", "", false}};
  for (const auto& i : items) {
    SCOPED_TRACE(i.name);
    QAction* a = item(i.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isVisible(), i.visible);
    // Only a visible item's shortcut is compared as text; for the hidden N41 the key itself is
    // pressed below.
    if (i.visible) {
      EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.keys)));
    }
  }
  // a hidden item's shortcut still runs it
  Form1->activateWindow();
  readWindow("TForm2");
  QTest::keyClick(Form1, Qt::Key_F3, Qt::ShiftModifier);
  pump(50);
  EXPECT_EQ(values.size(), 8);
}

TEST_F(StatusTest, CurrentStatusShowsTheCommandByteAndThePrinterStatus) {
  startProgram();
  QStringList printer;
  ui.dialog([&](QDialog& d) {
    auto& w = dynamic_cast<AnswerWindow&>(d);
    values = {w.valueText(0), w.valueText(1), w.valueText(2)};
    // The second window opens from a button of the first, so its reader is queued from inside the
    // first script, before the click that shows it.
    ui.dialog([&](QDialog& p) {
      auto& pw = dynamic_cast<AnswerWindow&>(p);
      for (int i = 0; i < pw.valueCount(); ++i) printer << pw.valueText(i);
      return int(mrOk);
    });
    w.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    return int(mrOk);
  });
  trigger("N39");
  EXPECT_EQ(values, (QStringList{"ДА", "ДА", "ДА"}));
  ASSERT_EQ(printer.size(), 18);
  EXPECT_EQ(printer[0], QStringLiteral("High"));
  EXPECT_EQ(printer[1], QStringLiteral("OnLine"));
  EXPECT_EQ(printer[14], QStringLiteral("Не выбран"));
  EXPECT_EQ(printer[16], QStringLiteral("НЕТ"));  // no paper at the input sensor
  EXPECT_TRUE(protocol().contains(QStringLiteral("[00 00 00 00 64 2C ]"))) << protocol().join(u'|').toStdString();
  EXPECT_TRUE(protocol().contains(QStringLiteral(">запрос текущего статуса ")));

  // a failed request shows only its error; the printer bytes stay
  emu->refuseCommand(1, 5);
  trigger("N39");
  EXPECT_TRUE(ui.texts().last().startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  // 64h is the fifth byte of the logged answer 00 00 00 00 64 2C, hence index 4.
  EXPECT_EQ(StatusBytes[4], 0x64);
}

TEST_F(StatusTest, ResourcesShowTheClosedShiftAndThenTheOpenOne) {
  startProgram();
  readWindow("TForm34");
  trigger("N64");
  EXPECT_EQ(values, (QStringList{"5", "2000", "0", "Закрыта", ""}));
  ASSERT_EQ(drv::call(::ShiftOpen, QString()), 0);
  readWindow("TForm34");
  trigger("N64");
  EXPECT_EQ(values.mid(0, 3), (QStringList{"5", "2000", "0"}));
  EXPECT_EQ(values[3], QDate::currentDate().toString(u"dd-MM-yy"));
  // The opening time cannot be known beforehand, so only its form is checked: five characters with
  // the colon third, as in 09:05.
  EXPECT_EQ(values[4].size(), 5);
  EXPECT_EQ(values[4][2], u':');
}

TEST_F(StatusTest, SerialAndHardwareStatusShowTheirFields) {
  startProgram();
  readWindow("TForm97");
  trigger("N83");
  EXPECT_EQ(values, QStringList{QStringLiteral("00000012345")});
  QString hint;
  // The hint belongs to a widget of the window, so it is copied while the window is still up.
  readWindow("TForm2", [&](AnswerWindow& w) { hint = w.value(2)->toolTip(); });
  trigger("N41");
  EXPECT_EQ(values.mid(0, 5), (QStringList{"00", "00", "0", "0000", "0000"}));
  EXPECT_TRUE(hint.startsWith(QStringLiteral("1 - ошибка КС команды\n2 - аппаратура неисправна")));
}

TEST_F(StatusTest, FullStatusReadsTheLastAnswersByteAndWord) {
  startProgram();
  // An open receipt puts the register into a known state, on which the mode and document values
  // below depend.
  ASSERT_EQ(drv::call(::StartReceiptPlus, 0, 1, QString(), QString(), QString(), QString()), 0);
  readWindow("TForm93");
  trigger("N118");
  ASSERT_EQ(values.size(), 22);
  // mode 2 (a receipt open): bit 1; the word's bit 0 (shift open): document state 1
  EXPECT_EQ(values[1], QStringLiteral("Ошибка"));
  EXPECT_EQ(values[8], QStringLiteral("Заголовок"));
  EXPECT_EQ(values[10], QStringLiteral("Да"));
}

TEST_F(StatusTest, RegisterNumbersOfARegisteredRegisterComeFromItsAnswer) {
  startProgram();
  // Without a registration the command fails and the numbers are read another way, as the next
  // test shows, so the test stops here if it did not succeed.
  ASSERT_TRUE(registerIt());
  readWindow("TForm105");
  trigger("N141");
  EXPECT_EQ(values, (QStringList{"ККМ-ЭМУ", "EMU01.09 R2612.21", "00000012345", "1234567890", "770123456789",
                                 "7000123", "0000012345"}));
}

TEST_F(StatusTest, AnUnregisteredRegistersNumbersAreReadInMonitorMode) {
  // The section name equals the first part of the version shown, EMU01.09, and its KKM1 value is
  // the name expected in the window in place of ККМ-ЭМУ.
  writeIni(portSection(QStringLiteral("[EMU01.09]\nTYPE=16\nKKM1=Эмулятор\nOFFS1=256\n")));
  startProgram();
  readWindow("TForm105");
  trigger("N141");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  // The two registration numbers are shown as x, ten and twelve of them, the lengths they have on
  // a registered register.
  EXPECT_EQ(values, (QStringList{"Эмулятор", "EMU01.09 R2612.21", "00000012345", "xxxxxxxxxx", "xxxxxxxxxxxx",
                                 "7000123", "0000012345"}));
  // The emulator needs a moment to take the leaving command before its mode is looked at.
  pump(100);
  EXPECT_FALSE(emu->snapshot().monitorMode);  // left with "Q"
}

TEST_F(StatusTest, ARefusedSwitchToMonitorModeStopsWithoutASecondErrorBox) {
  startProgram();
  emu->refuseCommand(2, 7);  // GetFiscalNums answers 62, the switch after it is refused
  trigger("N141");
  EXPECT_TRUE(ui.dialogsShown.isEmpty());
  ASSERT_EQ(ui.messages.size(), 1u);  // the 62 of the numbers' request
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  EXPECT_EQ(countCode("93"), 1);
  EXPECT_EQ(protocol().filter(QStringLiteral("#93#0#0#7#")).size(), 1);  // the refusal is logged
  EXPECT_FALSE(emu->snapshot().monitorMode);
  EXPECT_EQ(emu->receivedRaw().find('Q'), std::string::npos);
}

}  // namespace
