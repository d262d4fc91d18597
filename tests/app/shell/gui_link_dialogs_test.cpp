// The link settings dialogs end to end: filled and closed by the script the
// way a user does it, then checked against the emulator and the settings.
#include "ShellFixture.h"

#include "Connection.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "ShellCommands.h"
#include "Unit17a.h"
#include "Unit26.h"
#include "Unit42.h"
#include "Unit9.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Tests here queue one handler per expected dialog, in the order the dialogs open, and then
// trigger the menu item. A handler plays the user and returns the dialog's result, so it must be
// queued before the trigger.
class LinkDialogs : public ShellFixture {
protected:
  // "Другой" with the name and "Win", then "&Выйти" in the address dialog.
  void chooseWinOverTcpAndLeaveTheAddress(const QString& name);
};

// Chooses "Другой" with the given name and presses "&Выполнить".
int chooseOtherPort(QDialog& d, const QString& name, int flagOem = 0) {
  // The cast is unchecked: the handler has to be queued for the dialog that really comes next.
  auto& f = static_cast<TForm26&>(d);
  f.RadioGroup2->setItemIndex(TForm26::kOtherPort);
  // setText works on a disabled edit too, so the name can be entered although choosing the item in
  // code does not enable the field.
  f.Edit1->setText(name);
  f.RadioGroup3->setItemIndex(flagOem);
  f.Button1->click();
  return f.result();
}

// Leaves the settings and the open connection deliberately apart: the name and code page are
// already stored, but the link is still the one opened at the start. The tests that call this rely
// on that gap.
void LinkDialogs::chooseWinOverTcpAndLeaveTheAddress(const QString& name) {
  ui.dialog([name](QDialog& d) { return chooseOtherPort(d, name, 1); });
  ui.dialog([](QDialog& d) {
    static_cast<TForm17a&>(d).Button2->click();  // "&Выйти"
    return d.result();
  });
  N89Click();
}

TEST_F(LinkDialogs, OtherPortTcpAsksForTheAddressAndReconnects) {
  startProgram();
  // Code "01" is sent when a connection is opened, so its count tells how many openings the
  // emulator has seen. The tests below use it to prove or rule out a reconnection.
  EXPECT_EQ(countCode("01"), 1);
  // Changed after the start, so the open link is untouched while the address dialog has to show
  // these values, not those the program connected with.
  UseInfo.TSERVER = "server.example";
  UseInfo.TPORT = "1";
  ui.dialog([](QDialog& d) { return chooseOtherPort(d, QStringLiteral("tcp")); });
  ui.dialog([this](QDialog& d) {
    auto& a = static_cast<TForm17a&>(d);
    EXPECT_EQ(a.Edit1->text(), QStringLiteral("server.example"));
    EXPECT_EQ(a.Edit2->text(), QStringLiteral("1"));
    // The emulator listens here; with the address shown at first the reconnection could not reach
    // it.
    a.Edit1->setText(QStringLiteral("127.0.0.1"));
    a.Edit2->setText(QString::number(port));
    a.Button1->click();
    return a.result();
  });
  Form1->item(QStringLiteral("N89"))->trigger();
  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Установка параметров связи", "Ввод адреса TCP"}));
  // The name is stored as typed: lower case is enough to bring up the address dialog and is not
  // changed to capitals.
  EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("tcp"));
  EXPECT_EQ(UseInfo.TSERVER.str(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(UseInfo.TPORT.str(), QString::number(port));
  EXPECT_EQ(countCode("01"), 2);
  EXPECT_TRUE(ui.messages.empty());
  stopProgram();
  // found again after a restart
  startProgram();
  // The emulator outlives the program, so its count runs on: first start, reconnection, restart.
  EXPECT_EQ(countCode("01"), 3);
  EXPECT_EQ(UseInfo.TSERVER.str(), QStringLiteral("127.0.0.1"));
}

TEST_F(LinkDialogs, OtherPortNameIsCutToFourCharacters) {
  startProgram();
  // Five characters go in and the first four are kept, so COM10 is stored and tried as COM1.
  ui.dialog([](QDialog& d) { return chooseOtherPort(d, QStringLiteral("COM10")); });
  ui.answer(QMessageBox::Ignore);  // COM1 is no port here
  N89Click();
  EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("COM1"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Не прошло подключение")));
  EXPECT_EQ(ui.dialogsShown.size(), 1);  // no address dialog
}

// The protocol reads the frames in the code page of the open connection,
// not in a choice that did not reconnect.
TEST_F(LinkDialogs, ProtocolKeepsTheCodePageOfTheOpenConnection) {
  startProgram();
  chooseWinOverTcpAndLeaveTheAddress(QStringLiteral("TCP"));
  // The stored choice is already 1 while the link was opened with the other code page. Without
  // this difference the check below would prove nothing.
  ASSERT_EQ(UseInfo.FlagOem, 1);
  const QByteArray line("\x84\xae\xe0\xad\xa5\xa2\r\n");  // "Дорнев" in CP866
  // The byte count is passed explicitly and leaves out the terminating zero.
  drv::call(::FreeDoc, static_cast<const void*>(line.constData()), qint32(line.size()));
  CheckDllResult();
  // Decoding by the stored choice instead of the open link would turn these bytes into other
  // letters, and the name would not be found.
  EXPECT_TRUE(protocol().join(u'\n').contains(QStringLiteral("Дорнев"))) << protocol().join(u'\n').toStdString();
}

TEST_F(LinkDialogs, LeavingTheAddressDialogKeepsTheOldConnection) {
  startProgram();
  chooseWinOverTcpAndLeaveTheAddress(QStringLiteral("tcp"));
  EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("tcp"));
  EXPECT_EQ(UseInfo.FlagOem, 1);
  // The new name and code page are stored, yet no second opening took place.
  EXPECT_EQ(countCode("01"), 1);
  // Compared before and after, because the start may already have opened sessions. One more
  // session shows that the command reached the emulator over the old link.
  const uint32_t sessions = emu->snapshot().sessions;
  Form1->item(QStringLiteral("N62"))->trigger();  // the old connection still works
  EXPECT_EQ(emu->snapshot().sessions, sessions + 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LinkDialogs, OpeningShowsTheStoredChoices) {
  // The file is written and the answer queued before the start, since the settings are read and
  // the failed connection is reported while the program starts.
  writeIni(portSection(QStringLiteral("Baud=57600\nFlagOem=1\n")).replace("DevName=TCP", "DevName=COM2"));
  ui.answer(QMessageBox::Ignore);  // COM2 is no port here
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm26&>(d);
    EXPECT_EQ(f.RadioGroup1->itemText(), QStringLiteral("57600"));
    EXPECT_EQ(f.RadioGroup3->itemIndex(), 1);
    EXPECT_EQ(f.RadioGroup2->itemText(), QStringLiteral("COM2"));
    // COM2 has an item of its own, so the edit for a free name stays disabled.
    EXPECT_FALSE(f.Edit1->isEnabled());
    return int(mrCancel);
  });
  N89Click();
  EXPECT_EQ(countCode("01"), 0);  // cancelled: nothing reconnects
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("57600"));
}

// A name of no port item opens "Другой" with the name, so that the dialog
// confirmed unchanged keeps the link the user has.
TEST_F(LinkDialogs, NameOfNoPortItemOpensOtherAndUnchangedKeepsTheLink) {
  startProgram();  // DevName=TCP
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm26&>(d);
    EXPECT_EQ(f.RadioGroup2->itemIndex(), TForm26::kOtherPort);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("TCP"));
    EXPECT_TRUE(f.Edit1->isEnabled());
    f.Button1->click();
    return f.result();
  });
  // The stored name leads on to the address dialog, which is confirmed unchanged as well.
  ui.dialog([](QDialog& d) {
    static_cast<TForm17a&>(d).Button1->click();
    return d.result();
  });
  N89Click();
  EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("TCP"));
  // Confirming reconnects even when nothing was changed: one opening at the start, one now.
  EXPECT_EQ(countCode("01"), 2);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('\n').toStdString();
  const uint32_t sessions = emu->snapshot().sessions;
  Form1->item(QStringLiteral("N62"))->trigger();
  EXPECT_EQ(emu->snapshot().sessions, sessions + 1);
}

TEST_F(LinkDialogs, ChangeSpeedReconnectsAroundTheChange) {
  startProgram();
  auto change = [](QDialog& d) {
    auto& f = static_cast<TForm26&>(d);
    f.RadioGroup1->chooseText(QStringLiteral("19200"));
    f.Button3->click();  // "&Сменить"
    return f.result();
  };
  ui.dialog(change);
  N89Click();
  EXPECT_EQ(emu->snapshot().baud, "19200");
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("19200"));
  // The link is opened, "04" changes the speed, and the link is opened again at the new speed.
  // Only the last three codes are compared, as the start has sent codes of its own.
  const auto codes = receivedCodes();
  EXPECT_EQ(std::vector<std::string>(codes.end() - 3, codes.end()),
            (std::vector<std::string>{"01", "04", "01"}));
  EXPECT_TRUE(ui.messages.empty());

  // refused: Baud stays, no second reconnection
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm26&>(d);
    f.RadioGroup1->chooseText(QStringLiteral("38400"));
    f.Button3->click();
    return f.result();
  });
  // The number counts the commands still to come: 1 would refuse the handshake "01", 2 lets it
  // pass and refuses "04". It is set before the click because the dialog sends both.
  emu->refuseCommand(2, KKT_R_PARAM);  // the handshake, then the change
  const size_t before = receivedCodes().size();
  N89Click();
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("19200"));
  // Two more codes, not three: after a refusal the closing "01" is left out.
  EXPECT_EQ(receivedCodes().size(), before + 2);
  EXPECT_EQ(receivedCodes().back(), "04");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ошибка при выполнении команды (Неверный или "
                                                   "отсутствующий параметр команды).")});
}

TEST_F(LinkDialogs, PortEditIsEnabledWhenFocusLeavesThePortsWithOther) {
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm26&>(d);
    // Focus moves only in a visible, active window, so the handler shows the form itself and hides
    // it again before returning.
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    // The form opens with the other port chosen, as the stored name is TCP. Switching to COM1 and
    // updating by hand gives a known start with the edit disabled.
    f.RadioGroup2->setItemIndex(0);  // from COM1
    f.updatePortEdit();
    // The focus has to be inside the group first, or there would be no leaving to react to.
    f.RadioGroup2->button(TForm26::kOtherPort)->setFocus();
    f.RadioGroup2->setItemIndex(TForm26::kOtherPort);
    EXPECT_FALSE(f.Edit1->isEnabled());  // decided when the focus leaves
    // The focus is sent to the speeds but ends in the edit: leaving the ports with the other port
    // chosen enables the edit and takes the user there.
    f.RadioGroup1->button(0)->setFocus();
    EXPECT_TRUE(f.Edit1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
    f.RadioGroup2->button(0)->setFocus();
    f.RadioGroup2->setItemIndex(0);
    // The reverse case: leaving with COM1 chosen disables the edit, and the focus lands on Button1
    // although Button2 was asked for.
    f.Button2->setFocus();
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.Button1);
    f.hide();
    return int(mrCancel);
  });
  N89Click();
  EXPECT_EQ(ui.dialogsShown.size(), 1);
}

TEST_F(LinkDialogs, LinkProtocolSendsTheCheckBoxes) {
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm42&>(d);
    EXPECT_EQ(f.RadioGroup1->itemText(), QStringLiteral("9600"));
    EXPECT_FALSE(f.CheckBox2->isEnabled());
    f.RadioGroup1->chooseText(QStringLiteral("38400"));
    f.CheckBox1->setChecked(true);
    f.CheckBox3->setChecked(true);  // not used
    f.CheckBox4->setChecked(true);
    f.Button2->click();  // "&Установить"
    return f.result();
  });
  Form1->item(QStringLiteral("Ghjnjrjkcdzpb1"))->trigger();
  auto s = emu->snapshot();
  // The speed and both ticked options arrive in one command, "05". Unlike the speed change in the
  // other dialog, this one does not open the link again.
  EXPECT_EQ(s.baud, "38400");
  EXPECT_TRUE(s.fiveWire);
  EXPECT_TRUE(s.dateTimeInCommand);
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("38400"));
  EXPECT_EQ(receivedCodes().back(), "05");
  EXPECT_EQ(countCode("01"), 1);  // not reconnected

  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm42&>(d);
    // The form keeps its boxes between openings. What is changed now is cancelled, so neither the
    // stored speed nor the number of "05" commands may move.
    EXPECT_TRUE(f.CheckBox1->isChecked());  // kept for the run
    f.CheckBox1->setChecked(false);
    f.RadioGroup1->chooseText(QStringLiteral("115200"));
    f.Button1->click();  // "&Отмена"
    return f.result();
  });
  Ghjnjrjkcdzpb1Click();
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("38400"));
  EXPECT_EQ(countCode("05"), 1);
}

TEST_F(LinkDialogs, RefusedInterfaceParametersKeepTheStoredSpeed) {
  startProgram();
  // This dialog sends a single command without a handshake, so the very next one is refused.
  emu->refuseCommand(1, KKT_R_PARAM);
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm42&>(d);
    f.RadioGroup1->chooseText(QStringLiteral("38400"));
    f.Button2->click();  // "&Установить"
    return f.result();
  });
  Ghjnjrjkcdzpb1Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(emu->snapshot().baud, "9600");
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("9600"));
  // The settings are also written at exit, so the file is read after the stop to catch a wrong
  // speed saved there.
  stopProgram();
  EXPECT_TRUE(readFile(iniPath).contains("Baud=9600"));
}

TEST_F(LinkDialogs, TimeOutsAreSavedWrittenAndTheLinkReopened) {
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm9&>(d);
    // The edits hold RXmin, TXmin, RXmax and TXmax in this order. The four new values differ from
    // one another, so two swapped fields would be noticed below.
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("40"));
    f.Edit1->setText(QStringLiteral("7"));
    f.Edit2->setText(QStringLiteral("3"));
    f.Edit3->setText(QStringLiteral("50"));
    f.Edit4->setText(QStringLiteral("6"));
    f.Button1->click();  // "&Сохранить"
    return f.result();
  });
  Form1->item(QStringLiteral("N54"))->trigger();
  EXPECT_EQ((std::array{RXmin, TXmin, RXmax, TXmax}), (std::array{7, 3, 50, 6}));
  const QByteArray ini = readFile(iniPath);  // written at once, not only at exit
  EXPECT_TRUE(ini.contains("RXmin=7") && ini.contains("TXmax=6")) << ini.toStdString();
  // The second opening shows that the new time-outs were applied to the link, not just saved.
  EXPECT_EQ(countCode("01"), 2);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LinkDialogs, EmptyTimeOutBringsTheWarningAndTheDialogAgain) {
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm9&>(d);
    // The first box is valid and the second empty. RXmin is still 5 at the end, so no value is
    // taken over unless all can be.
    f.Edit1->setText(QStringLiteral("9"));
    f.Edit2->clear();
    f.Button1->click();
    return f.result();
  });
  // The warning is followed by the same dialog, which needs a second handler; this one leaves
  // without saving.
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm9&>(d);
    EXPECT_EQ(f.Edit2->text(), QString());  // shown again as it was left
    f.Button2->click();
    return f.result();
  });
  N54Click();
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!")});
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_EQ(RXmin, 5);
  EXPECT_EQ(countCode("01"), 1);
}

// 0 s and more than an hour are no time-outs for the driver.
TEST_F(LinkDialogs, TimeOutsTheDriverRefusesBringTheWarningAndTheDialogAgain) {
  for (const char* value : {"0", "3601"}) {
    SCOPED_TRACE(value);
    startProgram();
    // Taken anew in each round, because the emulator's count runs on over the restarts.
    const int openings = countCode("01");
    ui.dialog([value](QDialog& d) {
      auto& f = static_cast<TForm9&>(d);
      f.Edit3->setText(QString::fromLatin1(value));
      f.Button1->click();
      return f.result();
    });
    ui.dialog([](QDialog& d) {
      static_cast<TForm9&>(d).Button2->click();
      return d.result();
    });
    N54Click();
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!")});
    EXPECT_EQ(RXmax, 40);
    EXPECT_EQ(countCode("01"), openings);
    stopProgram();
    // The messages outlive the stop; left in place, the first round's warning would make the
    // second round's list one text too long.
    ui.messages.clear();
  }
}

TEST_F(LinkDialogs, TimeOutPairTheDriverRefusesIsReported) {
  writeIni(portSection(QStringLiteral("RXmin=0\nRXmax=99999\n")));
  startProgram();
  // The start uses the short pair: RXmin=0 from the file is refused, and TXmin, absent from it,
  // shows as 2. value(0) gives an empty string if no message came, so the test fails without
  // reading past the end.
  EXPECT_EQ(ui.texts().value(0),
            QStringLiteral("Таймауты обмена не установлены: прием ответа 0 сек, передача команды 2 "
                           "сек (Недопустимое значение параметра)."));
  ui.messages.clear();
  {
    // The long pair is applied for this block alone. Its refusal has to be the first message,
    // which is why the list was cleared before.
    const ScopedTimeouts longPair(RXmax, TXmax);
  }
  ASSERT_FALSE(ui.texts().isEmpty());
  EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("прием ответа 99999 сек"))) << ui.texts()[0].toStdString();
}

TEST_F(LinkDialogs, TimeOutBoxesTakeDigitsAndEnterMovesOn) {
  startProgram();
  ui.dialog([](QDialog& d) {
    auto& f = static_cast<TForm9&>(d);
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Edit1->setFocus();
    // With all selected, the first digit replaces the stored 5. Of "1a-2 " the box takes 12,
    // Backspace leaves 1, and the 3 makes 13.
    f.Edit1->selectAll();
    QTest::keyClicks(f.Edit1, QStringLiteral("1a-2 "));
    QTest::keyClick(f.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(f.Edit1, QStringLiteral("3"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("13"));
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.Edit2);
    EXPECT_TRUE(f.isVisible());  // Enter pressed no button
    // Escape goes to the form, which closes with the typed 13 dropped.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    return f.result();
  });
  N54Click();
  EXPECT_EQ(RXmin, 5);  // Esc: nothing stored
}

TEST_F(LinkDialogs, AddressDialogEnterGoesToPortThenToApply) {
  startProgram();
  // The form is shown directly, not through a menu item, so the test sends the keys itself and
  // needs no handler.
  auto& a = *Form17a;
  a.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
  a.Edit1->setFocus();
  QTest::keyClick(a.Edit1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), a.Edit2);
  QTest::keyClick(a.Edit2, Qt::Key_Return);
  // The first Enter on the port just moves the focus to the button, and the dialog stays open; it
  // takes another Enter there to apply the address.
  EXPECT_EQ(QApplication::focusWidget(), a.Button1);
  EXPECT_TRUE(a.isVisible());
  QTest::keyClick(a.Button1, Qt::Key_Return);  // a focused button takes Enter
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(a.result(), mrOk);
}

}  // namespace
