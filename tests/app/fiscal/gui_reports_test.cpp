// The fiscal memory reports end to end: a registered register with shifts
// on three dates, each report kind over dates and numbers, the wait of a
// full report, and what becomes of the typed passwords.
#include "FiscalFixture.h"

#include "IniFile.h"
#include "InspectorSection.h"
#include "Protocol.h"
#include "Unit15.h"
#include "Unit16.h"
#include "Unit53.h"
#include "kktdrv_errors.h"

#include <QTest>
#include <QTimer>

namespace {

// The question comes up after OK in the report dialog and before the boxes are converted. That is
// why the conversion tests expect this text first and the conversion warning second.
const QString kReportQuestion = QStringLiteral(
    "Вы запрашиваете фискальные данные\nЕсли пароль указан не правильно, могут быть "
    "проблемы!\nПродолжить операцию?");
const QString kConvertError =
    QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");
const QString kInspectorPassword = QStringLiteral("4455");

// Drives the report menu items through scripted dialogs and message boxes. A run goes: report
// dialog, question, conversion of the boxes into UseInfo, command to the register, a wait window
// if the register is slow, then the answer window. The tests stop this chain at different points
// and check what was stored, sent and shown by then.
class Reports : public FiscalFixture {
protected:
  // Registered with kInspectorPassword; no message left.
  void startRegistered() {
    startProgram();
    RegistrationInputs r;
    r.newPsw = r.confirm = kInspectorPassword;
    // A fatal assertion in a helper leaves only the helper, not the test that called it. The
    // collected messages are streamed so that a failed registration shows what the program said.
    ASSERT_TRUE(registerKkt(r)) << ui.texts().join(u'|').toStdString();
    // The tests compare whole lists of messages and dialogs, so what the registration left behind
    // must go first.
    ui.messages.clear();
    ui.dialogsShown.clear();
  }
  // Three shifts, each closed by a Z report on its own date:
  //   1 (03.05.2024): sales 100.00 + 50.50 - return 20.00, purchase 30.00
  //   2 (04.05.2024): sale 10.00 - storno sale 2.00 + storno return 1.00
  //   3 (10.06.2024): sale 1.00, purchase 5.00 - storno purchase 1.50
  void threeShifts() {
    // The date is set before the first receipt of a shift, so its receipts and its Z report carry
    // the same date. Net totals as sales / purchases: shift 1 is 130.50 / 30.00, shift 2 is 9.00 /
    // 0.00, shift 3 is 1.00 / 3.50. The expected totals in the tests are sums of these.
    emu->setDate(2024, 5, 3);
    receipt(0, "100.00");
    receipt(0, "50.50");
    receipt(2, "20.00");
    receipt(4, "30.00");
    zReport();
    emu->setDate(2024, 5, 4);
    receipt(0, "10.00");
    receipt(1, "2.00");
    receipt(3, "1.00");
    zReport();
    emu->setDate(2024, 6, 10);
    receipt(0, "1.00");
    receipt(4, "5.00");
    receipt(5, "1.50");
    zReport();
  }
  QString errorText(const char* reason) const {
    return QStringLiteral("Ошибка при выполнении команды (") + QString::fromUtf8(reason) +
           QStringLiteral(").");
  }
};

// One run of a report: the boxes as typed, and what must come of them. The password is left out of
// the expected arguments because the emulator's record shows it masked.
struct ReportCase {
  const char* item;
  const char* code;
  const char* first;
  const char* last;
  QStringList sent;    // kind and interval as the register gets them
  QStringList totals;  // sales, purchases
};

TEST_F(Reports, EachKindTotalsTheReceiptsOfItsInterval) {
  startRegistered();
  threeShifts();
  ui.messages.clear();
  // Example: N73 from 4.5.2024 to 10.06.2024 covers shifts 2 and 3, so sales are 9.00 + 1.00 =
  // 10.00 and purchases 0.00 + 3.50 = 3.50. The day and month typed with one digit still go out as
  // 040524. An interval with no shift in it, or a reversed one, is answered with zeros and not
  // refused.
  const ReportCase cases[] = {
      {"N73", "61", "03.05.2024", "03.05.2024", {"0", "030524", "030524"}, {"130.50", "30.00"}},
      {"N84", "61", "03.05.2024", "04.05.2024", {"1", "030524", "040524"}, {"139.50", "30.00"}},
      {"N73", "61", "4.5.2024", "10.06.2024", {"0", "040524", "100624"}, {"10.00", "3.50"}},
      {"N84", "61", "01.01.2024", "31.12.2024", {"1", "010124", "311224"}, {"140.50", "33.50"}},
      {"N73", "61", "11.06.2024", "31.12.2024", {"0", "110624", "311224"}, {"0.00", "0.00"}},
      // a reversed interval goes to the register as entered
      {"N84", "61", "10.06.2024", "03.05.2024", {"1", "100624", "030524"}, {"0.00", "0.00"}},
      {"N61", "62", "1", "1", {"0", "1", "1"}, {"130.50", "30.00"}},
      {"N87", "62", "2", "3", {"1", "2", "3"}, {"10.00", "3.50"}},
      {"N61", "62", "1", "1000", {"0", "1", "1000"}, {"140.50", "33.50"}},
      // the low 16 bits of 65537 and 65538
      {"N87", "62", "65537", "65538", {"1", "1", "2"}, {"139.50", "30.00"}},
      {"N61", "62", "3", "1", {"0", "3", "1"}, {"0.00", "0.00"}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.first + ".." + c.last);
    ui.messages.clear();
    EXPECT_EQ(report(c.item, kInspectorPassword, QString::fromUtf8(c.first),
                     QString::fromUtf8(c.last)),
              c.totals);
    EXPECT_EQ(ui.texts(), QStringList{kReportQuestion});
    // The record of received commands grows from case to case, so the command of this case is the
    // last one. Its arguments are the kind, the password, and the first and last value.
    const auto sent = received(c.code);
    ASSERT_FALSE(sent.empty());
    const QStringList& args = sent.back();
    EXPECT_EQ(args.value(1), QStringLiteral("****"));  // the password, masked
    EXPECT_EQ((QStringList{args.value(0), args.value(2), args.value(3)}), c.sent);
    EXPECT_EQ(UseInfo.InspPsw.str(), kInspectorPassword);
  }
  // the last intervals stay in the record
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 6, 10));
  // The last date case was the reversed one, 10.06.2024 to 03.05.2024, and the last number case
  // was 3 to 1. The record keeps both in the order typed and does not sort them.
  EXPECT_EQ(UseInfo.Date2.date(), QDate(2024, 5, 3));
  EXPECT_EQ(UseInfo.Num1, 3);
  EXPECT_EQ(UseInfo.Num2, 1);
}

TEST_F(Reports, FullReportPrintingLongerThanTheReportPairWaitsAndShowsTheFetchedAnswer) {
  startRegistered();
  threeShifts();
  emu->setLineMs(150);  // a few lines per shift: well over the pair's second
  fillReport(kInspectorPassword, "1", "3");
  ui.answer(QMessageBox::Yes);
  // Set from inside the wait window's handler, before exec: the timer must already be running when
  // the window is handed over, or nothing would end the wait.
  bool polling = false;
  // The scripted dialogs are used in the order they appear: the report dialog filled above, this
  // wait window, then the answer window read below. Swapping them would make a dynamic_cast to a
  // reference throw.
  ui.dialog([&](QDialog& d) {
    polling = dynamic_cast<TForm53&>(d).Timer1->isActive();
    return d.exec();  // until the register reports the end
  });
  readAnswer();
  trigger("N87");
  EXPECT_TRUE(polling);
  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Фискальный отчет по номеру", "Ожидание окончания операции",
                         "Ответ на команду фискального отчета"}));
  EXPECT_EQ(ui.texts(), QStringList{kReportQuestion});
  EXPECT_EQ(answer, (QStringList{"140.50", "33.50"}));
  const std::string raw = emu->receivedRaw();
  // A wait left alone holds the byte pair 10 30 and no 1B. The byte 1B belongs to the interrupted
  // wait, where 10 36 follows it.
  EXPECT_NE(raw.find("\x10\x30"), std::string::npos);
  EXPECT_EQ(raw.find('\x1b'), std::string::npos);
  EXPECT_EQ(receivedCodes().back(), "00");  // the last answer fetched

  // the normal pair again: a command of 1.5 s gets its answer
  emu->setLineMs(0);
  // 1.5 s is longer than the one second of the report pair, so this command would time out if that
  // pair were still set after the report. The message list is not cleared in between, so it must
  // still hold just the one question.
  emu->makeLong(0x02, 1500);
  trigger("N62");
  EXPECT_EQ(ui.texts(), QStringList{kReportQuestion});
  // Still the first session: neither the long wait nor the change of time-outs reopened the
  // connection.
  EXPECT_EQ(emu->snapshot().sessions, 1u);
}

TEST_F(Reports, FullReportInterruptedWithEscShowsTheRefusalAndNoAnswer) {
  startRegistered();
  emu->makeLong(0x61, 5000);
  fillReport(kInspectorPassword, "01.01.2024", "31.12.2024");
  ui.answer(QMessageBox::Yes);
  ui.dialog([](QDialog& d) {
    // The key press has to be queued before exec, which blocks until the window closes. 300 ms
    // falls well inside the 5 s the command runs, and the dialog as context object drops the timer
    // if the window goes away earlier.
    QTimer::singleShot(300, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
    return d.exec();
  });
  trigger("N84");
  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Фискальный отчет по дате", "Ожидание окончания операции"}));
  EXPECT_EQ(ui.texts(), (QStringList{kReportQuestion, errorText("Операция прервана")}));
  const std::string raw = emu->receivedRaw();
  const size_t esc = raw.find('\x1b');
  ASSERT_NE(esc, std::string::npos);
  // The search starts at the beginning of the stream, so this checks two things: 10 36 follows the
  // 1B directly, and it was not sent at any earlier point.
  EXPECT_EQ(raw.find("\x10\x36"), esc + 1);
}

// A short report that outlasts the report pair is waited out too: its end,
// not "still running", is what the user is told.
TEST_F(Reports, ShortReportStillRunningIsWaitedOutAndShowsItsAnswer) {
  startRegistered();
  // The report has no lines to speak of here, as no shift was made. The delay alone pushes it past
  // the one second of the report pair.
  emu->makeLong(0x61, 1500);
  fillReport(kInspectorPassword, "01.01.2024", "31.12.2024");
  ui.answer(QMessageBox::Yes);
  ui.dialog([](QDialog& d) { return d.exec(); });  // until the register is done
  readAnswer();
  trigger("N73");
  EXPECT_EQ(ui.dialogsShown, (QStringList{"Фискальный отчет по дате", "Ожидание окончания операции",
                                          "Ответ на команду фискального отчета"}));
  EXPECT_EQ(ui.texts(), QStringList{kReportQuestion});
  EXPECT_NE(emu->receivedRaw().find("\x10\x30"), std::string::npos);
  EXPECT_EQ(receivedCodes().back(), "00");
}

TEST_F(Reports, WrongInspectorPasswordIsRefusedAndKeptWithTheInterval) {
  startRegistered();
  fillReport("1111", "5", "7");
  ui.answer(QMessageBox::Yes);
  trigger("N61");
  EXPECT_EQ(ui.texts(),
            (QStringList{kReportQuestion, errorText("Неверный пароль налогового инспектора")}));
  EXPECT_EQ(ui.dialogsShown, QStringList{"Фискальный отчет по номеру"});
  // The values are stored before the command is sent, so a refusal by the register does not take
  // them back.
  EXPECT_EQ(UseInfo.InspPsw.str(), "1111");
  EXPECT_EQ(UseInfo.Num1, 5);
  EXPECT_EQ(UseInfo.Num2, 7);
}

TEST_F(Reports, UnregisteredRegisterRefusesTheReport) {
  startProgram();
  fillReport("0", "1", "2");
  ui.answer(QMessageBox::Yes);
  trigger("N87");
  EXPECT_EQ(ui.texts(), (QStringList{kReportQuestion, errorText("ККТ не фискализирована")}));
}

TEST_F(Reports, DialogsOpenEmptyWithTheHelpOfTheirReport) {
  startRegistered();
  const struct {
    const char* item;
    const char* caption;
    int help;
    const char* first;
    const char* last;
  } items[] = {
      {"N73", "Фискальный отчет по дате", 1102, "&Начальная дата (dd.MM.yyyy)",
       "&Конечная дата (dd.MM.yyyy)"},
      {"N84", "Фискальный отчет по дате", 1103, "&Начальная дата (dd.MM.yyyy)",
       "&Конечная дата (dd.MM.yyyy)"},
      {"N61", "Фискальный отчет по номеру", 1104, "&Начальный номер", "&Конечный номер"},
      {"N87", "Фискальный отчет по номеру", 1105, "&Начальный номер", "&Конечный номер"},
  };
  for (const auto& it : items) {
    SCOPED_TRACE(it.item);
    // a report first, so the boxes held something
    const bool dates = QString::fromUtf8(it.caption).endsWith(QStringLiteral("дате"));
    // The dialog forms are reused from one showing to the next. Without this run the check for
    // empty boxes below would pass even if nothing cleared them.
    report(it.item, kInspectorPassword, dates ? "03.05.2024" : "1", dates ? "03.05.2024" : "2");
    QStringList boxes, labels;
    int help = 0;
    ui.dialog([&](QDialog& d) {
      auto& f = dynamic_cast<FiscalReportDialog&>(d);
      boxes = {f.Edit1->text(), f.Edit2->text(), f.Edit3->text()};
      labels = {f.Label1->text(), f.Label2->text(), f.Label3->text()};
      help = f.property("helpContext").toInt();
      EXPECT_EQ(f.Edit1->echoMode(), QLineEdit::Password);
      EXPECT_EQ(f.Edit1->maxLength(), 16);
      return mrCancel;
    });
    // Counted after the filling run, so that only a command sent by the cancelled dialog would
    // change it.
    const size_t sent = emu->receivedCommands().size();
    trigger(it.item);
    EXPECT_EQ(ui.dialogsShown.last(), QString::fromUtf8(it.caption));
    EXPECT_EQ(boxes, QStringList(3, QString()));
    EXPECT_EQ(labels, (QStringList{"&Пароль", QString::fromUtf8(it.first),
                                   QString::fromUtf8(it.last)}));
    EXPECT_EQ(help, it.help);
    EXPECT_EQ(emu->receivedCommands().size(), sent);  // Cancel sends nothing
  }
}

TEST_F(Reports, AnswerWindowReadsZeroUntilFilledAndBold) {
  startProgram();
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm78"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Ответ на команду фискального отчета"));
  ASSERT_EQ(w->valueCount(), 2);
  EXPECT_EQ(w->valueText(0), QStringLiteral("0"));
  EXPECT_EQ(w->valueText(1), QStringLiteral("0"));
  EXPECT_TRUE(w->value(0)->font().bold());
  EXPECT_EQ(w->Button1->text(), QStringLiteral("&Выйти"));
}

TEST_F(Reports, NoAtTheQuestionStoresAndSendsNothing) {
  startRegistered();
  // The typed interval lies in 2020, away from the stored date, so a wrongly stored value would
  // show. The password expected below was put into the record by the registration, since no report
  // has run yet.
  const QDateTime date1 = UseInfo.Date1;
  fillReport("999", "01.01.2020", "02.01.2020");
  ui.answer(QMessageBox::No);
  trigger("N84");
  EXPECT_EQ(ui.texts(), QStringList{kReportQuestion});
  EXPECT_EQ(countCode("61"), 0);
  EXPECT_EQ(UseInfo.InspPsw.str(), kInspectorPassword);
  EXPECT_EQ(UseInfo.Date1, date1);
}

TEST_F(Reports, ValueThatDoesNotConvertWarnsAndShowsTheDialogAgain) {
  startRegistered();
  // The first value of each pair converts and the second does not: 31 February is no date, an
  // empty box is no value, and 99999999999 does not fit in 32 bits. A number such as 65537 is
  // different: it converts and is cut to its low 16 bits.
  const struct {
    const char* item;
    bool dates;
    const char* first;
    const char* last;
  } cases[] = {
      {"N73", true, "03.05.2024", "31.02.2024"},
      {"N84", true, "03.05.2024", ""},
      {"N61", false, "7", ""},
      {"N87", false, "7", "99999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.last);
    ui.messages.clear();
    // Pairs of cases store the same first value, 03.05.2024 or 7. Without this reset the second of
    // a pair could pass on what the first one left.
    UseInfo.Num1 = 0;
    UseInfo.Date1 = DateValue(QDate(2000, 1, 1));
    fillReport("12", QString::fromUtf8(c.first), QString::fromUtf8(c.last));
    ui.answer(QMessageBox::Yes);
    QStringList again;
    ui.dialog([&](QDialog& d) {  // shown again as the user left it
      auto& f = dynamic_cast<FiscalReportDialog&>(d);
      again = {f.Edit1->text(), f.Edit2->text(), f.Edit3->text()};
      return mrCancel;
    });
    const size_t sent = emu->receivedCommands().size();
    trigger(c.item);
    // Conversion goes box by box and stops at the first failure, with the question already
    // answered. The dialog then returns with its boxes untouched instead of being cleared as on a
    // fresh opening.
    EXPECT_EQ(ui.texts(), (QStringList{kReportQuestion, kConvertError}));
    EXPECT_EQ(ui.messages[1].icon, QMessageBox::Warning);
    EXPECT_EQ(again, (QStringList{"12", c.first, c.last}));
    EXPECT_EQ(emu->receivedCommands().size(), sent);
    // what converted before the failure stays stored, the password too
    EXPECT_EQ(UseInfo.InspPsw.str(), "12");
    if (c.dates)
      EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 3));
    else
      EXPECT_EQ(UseInfo.Num1, 7);
  }
}

TEST_F(Reports, ValueFixedAfterTheWarningRunsTheReport) {
  startRegistered();
  threeShifts();
  fillReport(kInspectorPassword, "03.05.2024", "x");
  // The warning needs its own answer here. Otherwise the Yes queued further down for the second
  // question would be used up by the warning.
  ui.answer(QMessageBox::Yes).answer(QMessageBox::Ok);  // the question, the warning
  ui.dialog([](QDialog& d) {
    // Only the failed box is retyped. The password and the first date are still in the dialog from
    // the first round.
    dynamic_cast<FiscalReportDialog&>(d).Edit3->setText(QStringLiteral("03.05.2024"));
    return mrOk;
  });
  ui.answer(QMessageBox::Yes);
  readAnswer();
  trigger("N73");
  EXPECT_EQ(ui.texts(), (QStringList{kReportQuestion, kConvertError, kReportQuestion}));
  EXPECT_EQ(answer, (QStringList{"130.50", "30.00"}));
  // One command for two passes through the dialog: the pass that failed to convert sent nothing.
  EXPECT_EQ(countCode("61"), 1);
}

TEST_F(Reports, DialogKeys) {
  startProgram();
  // Keys outside a box's set are dropped one by one and the rest is kept. The boxes of Form15 let
  // digits, the dot and the minus through, so "-1,." leaves "-1.". Those of Form16 take digits
  // only, so "12.3-4" leaves "1234".
  const struct {
    QLineEdit* edit;
    const char* typed;
    const char* kept;
  } cases[] = {
      {Form15->Edit1, "1a.2-3/x", "1.2-3"},
      {Form15->Edit2, "03.05.2024z", "03.05.2024"},
      {Form15->Edit3, "-1,.", "-1."},
      {Form16->Edit1, "12.3-4", "1234"},
      {Form16->Edit2, "6a5", "65"},
      {Form16->Edit3, "+9", "9"},
  };
  for (const auto& c : cases) {
    c.edit->clear();
    QTest::keyClicks(c.edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.kept)) << c.typed;
  }
  // setText does not go through the key filter, so this tests the length limit alone: 20
  // characters are cut to 16.
  Form16->Edit1->setText(QString(20, u'1'));
  EXPECT_EQ(Form16->Edit1->text().size(), 16);
}

TEST_F(Reports, DatesAreTypedAndReadInTheLocalesPattern) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // M/d/yy
  startRegistered();
  threeShifts();
  // The slash, dropped in the password box under the default pattern, must pass in a date box
  // here, because it is the separator of this locale.
  QTest::keyClicks(Form15->Edit2, QStringLiteral("5/3/24"));
  EXPECT_EQ(Form15->Edit2->text(), QStringLiteral("5/3/24"));
  QString label;
  ui.dialog([&](QDialog& d) {
    auto& f = dynamic_cast<TForm15&>(d);
    label = f.Label2->text();
    f.Edit1->setText(kInspectorPassword);
    f.Edit2->setText(QStringLiteral("5/3/24"));
    f.Edit3->setText(QStringLiteral("5/4/24"));
    return mrOk;
  });
  ui.answer(QMessageBox::Yes);
  readAnswer();
  trigger("N84");
  EXPECT_EQ(label, QStringLiteral("&Начальная дата (M/d/yy)"));
  EXPECT_EQ(answer, (QStringList{"139.50", "30.00"}));
  // mid(2) skips the kind and the password. The locale changes what the user types and what the
  // ini file holds, but not the command: 5/3/24 still goes out as 030524.
  EXPECT_EQ(received("61").back().mid(2), (QStringList{"030524", "040524"}));
  stopProgram();
  EXPECT_EQ(IniFile(iniPath).readString("Inspector", "Date1", ""), QStringLiteral("5/3/24"));
}

TEST_F(Reports, InspectorSectionKeepsTheIntervalsOverARestart) {
  startRegistered();
  report("N73", kInspectorPassword, "03.05.2024", "04.05.2024");
  // 70000 does not fit in 16 bits. 70000 - 65536 = 4464 is what is kept, and so what the ini file
  // and the restarted program must show.
  report("N61", kInspectorPassword, "70000", "12");
  stopProgram();
  IniFile ini(iniPath);
  EXPECT_EQ(ini.readString("Inspector", "Date1", ""), QStringLiteral("03.05.2024"));
  EXPECT_EQ(ini.readString("Inspector", "Date2", ""), QStringLiteral("04.05.2024"));
  EXPECT_EQ(ini.readString("Inspector", "Num1", ""), QStringLiteral("4464"));
  EXPECT_EQ(ini.readString("Inspector", "Num2", ""), QStringLiteral("12"));
  EXPECT_EQ(ini.readString("Inspector", "RegNo", ""), QStringLiteral("1234567890"));
  // The record is a global that outlives stopProgram within the test process. It is emptied so
  // that the values checked below can only come from the ini file.
  UseInfo = TUseInfo{};
  startProgram();
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 3));
  EXPECT_EQ(UseInfo.Date2.date(), QDate(2024, 5, 4));
  EXPECT_EQ(UseInfo.Num1, 4464);
  EXPECT_EQ(UseInfo.Num2, 12);
  EXPECT_TRUE(UseInfo.InspPsw.isEmpty());
}

// The same tools against a register whose first password is one the test can search for in the
// program's output.
class Passwords : public Reports {
protected:
  void SetUp() override {
    Reports::SetUp();
    kktemu::Options o;
    o.inspectorPassword = "31337";  // the factory password of this register
    // Replaces the server made by the base SetUp, which therefore has to run first. The new server
    // listens on a port of its own, so the ini file is written again afterwards, before any test
    // starts the program.
    emu = std::make_unique<kktemu::Server>(o);
    port = emu->listenTcp();
    emu->start();
    emu->setLineMs(0);
    writeIni(portSection(QStringLiteral("Protocol=1\n")));
  }
};

TEST_F(Passwords, TypedPasswordsAreInNoListAndNoFile) {
  startProgram();
  RegistrationInputs r;
  // Three different passwords take three routes: the old one and the new one through registration,
  // and 86420 through a report that is refused. Being distinct, each leak can be told from the
  // others.
  r.oldPsw = QStringLiteral("31337");
  r.newPsw = r.confirm = QStringLiteral("73519");
  ASSERT_TRUE(registerKkt(r)) << ui.texts().join(u'|').toStdString();
  EXPECT_FALSE(report("N61", "73519", "1", "9").isEmpty());
  fillReport("86420", "03.05.2024", "03.05.2024");
  ui.answer(QMessageBox::Yes);
  trigger("N73");
  EXPECT_EQ(ui.texts().last(), errorText("Неверный пароль налогового инспектора"));
  const QString secrets[] = {"31337", "73519", "86420"};
  // The protocol lines are taken while the program runs, the files only after it has stopped, so
  // that what is written on closing is searched too.
  const QString lines = protocol().join(u'\n');
  EXPECT_FALSE(lines.isEmpty());
  stopProgram();
  const QByteArray log = readFile(logPath);
  const QByteArray ini = readFile(iniPath);
  // Searching an empty log or an ini file without its section would find no password and prove
  // nothing, so both are first shown to have content.
  EXPECT_FALSE(log.isEmpty());
  EXPECT_TRUE(ini.contains("[Inspector]"));
  for (const QString& s : secrets) {
    EXPECT_FALSE(lines.contains(s)) << s.toStdString();
    EXPECT_FALSE(log.contains(s.toLatin1())) << s.toStdString();
    EXPECT_FALSE(ini.contains(s.toLatin1())) << s.toStdString();
  }
}

}  // namespace
