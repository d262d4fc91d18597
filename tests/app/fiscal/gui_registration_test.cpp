// The menu "&Инспектор" and the registration end to end: the real main
// window offscreen, the real driver, the emulator on a loopback port.
#include "FiscalFixture.h"

#include "IniFile.h"
#include "kktdrv_errors.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using Registration = FiscalFixture;

// Ends the confirmation question. Its leading line break closes the line with the last number, so
// the expected text before it must not end in one.
const QString kQuestionTail = QStringLiteral("\nПродолжить операцию?");

// Compares the actions by position, so moving an item within the menu fails the test just as
// adding or removing one does.
TEST_F(Registration, InspectorMenuHoldsTheFiveItemsWithTheirShortcuts) {
  startProgram();
  const struct {
    const char* name;
    const char* caption;
    const char* keys;
    int help;
  } items[] = {
      {"N59", "Регистрация", "Ctrl+F", 1101},
      {"N73", "Краткий отчет по дате", "Ctrl+D", 1102},
      {"N84", "Полный отчет по дате", "Ctrl+R", 1103},
      {"N61", "Краткий отчет по номеру", "Ctrl+N", 1104},
      {"N87", "Полный отчет по номеру", "Ctrl+L", 1105},
  };
  const QList<QAction*> actions = Form1->menu(MenuInspector)->actions();
  // Must stop the test on a mismatch: the loop below indexes actions up to 4, which would run past
  // a shorter menu.
  ASSERT_EQ(actions.size(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(items[i].name);
    QAction* a = actions[i];
    EXPECT_EQ(a->objectName(), QString::fromLatin1(items[i].name));
    // The captions are Cyrillic in UTF-8. fromLatin1, enough for the names and keys, would turn
    // each byte into a character of its own.
    EXPECT_EQ(a->text(), QString::fromUtf8(items[i].caption));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(items[i].keys)));
    EXPECT_EQ(a->property("helpContext").toInt(), items[i].help);
  }
  EXPECT_TRUE(Form1->menu(MenuInspector)->menuAction()->isVisible());
}

// A registration number of 12 digits appears whole in the question, but only its first ten go on:
// 123456789012 is sent and stored as 1234567890.
TEST_F(Registration, QuestionShowsTheInputsAsTypedAndTheRegisterGetsThemCut) {
  startProgram();
  RegistrationInputs r;
  r.newPsw = r.confirm = QStringLiteral("1234");
  r.regNo = QStringLiteral("123456789012");
  r.group = 3;
  r.accumulation = 1;
  ASSERT_TRUE(registerKkt(r)) << ui.texts().join(u'|').toStdString();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Question);
  EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Вы проводите регистрацию ККМ\nсо следующими параметрами:\n"
                           "Рег. номер:\t123456789012\nИНН:\t770123456789\n"
                           "КПП:\t770101001") +
                kQuestionTail);
  const auto sent = received("60");
  ASSERT_EQ(sent.size(), 1u);
  // passwords show as a fixed mask, whatever their length
  EXPECT_EQ(sent[0], (QStringList{"****", "****", "1234567890", "770123456789", "770101001", "3",
                                  "1"}));
  EXPECT_EQ(UseInfo.RegNo.str(), "1234567890");
  EXPECT_EQ(UseInfo.INN.str(), "770123456789");
  EXPECT_EQ(UseInfo.KPP.str(), "770101001");
  EXPECT_EQ(UseInfo.InspPsw.str(), "1234");
  EXPECT_EQ(emu->snapshot().registrations, 1);
  EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Регистрация")});
}

// One trigger runs through two openings of the dialog: the first is accepted with abc against ABC,
// the second follows the error message.
TEST_F(Registration, PasswordsThatDifferOnlyInCaseAreRefusedAndTheDialogComesBackAsTyped) {
  startProgram();
  RegistrationInputs r;
  r.newPsw = QStringLiteral("abc");
  r.confirm = QStringLiteral("ABC");
  fillRegistration(r);
  QStringList kept;
  // Answers the second opening. It reads the boxes before changing anything and cancels, so
  // trigger can return without a registration.
  ui.dialog([&](QDialog& d) {
    auto& f = dynamic_cast<TForm14&>(d);
    // Edit5 is the confirmation and stands third here, before the three numbers, to match the
    // order of the expected list.
    kept = {f.Edit1->text(), f.Edit2->text(), f.Edit5->text(), f.Edit3->text(), f.Edit4->text(),
            f.Edit6->text()};
    return mrCancel;
  });
  trigger("N59");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не правильно введен пароль. Повторите ввод!")});
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(kept, (QStringList{QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("ABC"),
                               r.regNo, r.inn, r.kpp}));
  EXPECT_EQ(countCode("60"), 0);
  EXPECT_TRUE(UseInfo.RegNo.isEmpty());
  EXPECT_TRUE(UseInfo.InspPsw.isEmpty());
}

// Covers both ways out: Cancel leaves before the question is asked, No leaves after it.
TEST_F(Registration, CancelOrNoStoresAndSendsNothing) {
  startProgram();
  RegistrationInputs r;
  r.newPsw = r.confirm = QStringLiteral("1234");
  fillRegistration(r, mrCancel);
  trigger("N59");
  EXPECT_TRUE(ui.messages.empty());
  fillRegistration(r);
  ui.answer(QMessageBox::No);
  trigger("N59");
  // The messages are not cleared between the two runs, so a count of 1 belongs to the second run
  // alone.
  EXPECT_EQ(ui.messages.size(), 1u);  // the question
  EXPECT_EQ(countCode("60"), 0);
  EXPECT_TRUE(UseInfo.RegNo.isEmpty());
  EXPECT_TRUE(UseInfo.INN.isEmpty());
  EXPECT_TRUE(UseInfo.KPP.isEmpty());
  EXPECT_TRUE(UseInfo.InspPsw.isEmpty());
}

// An empty password is told apart from a typed one in the received parameters: it stays empty
// where the other shows as ****.
TEST_F(Registration, EmptyNewPasswordIsSentEmptyAndThenOpensTheReports) {
  startProgram();
  RegistrationInputs r;  // new password and confirmation empty
  ASSERT_TRUE(registerKkt(r)) << ui.texts().join(u'|').toStdString();
  const auto sent = received("60");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value(1), QString());
  EXPECT_EQ(report("N61", QString(), "1", "100"), (QStringList{"0.00", "0.00"}));
  EXPECT_EQ(received("62").at(0).value(1), QString());
}

// The numbers are stored although the register refuses the command, and the refusal does not roll
// them back.
TEST_F(Registration, RefusalKeepsTheNewNumbers) {
  startProgram();
  RegistrationInputs r;
  r.oldPsw = QStringLiteral("99");  // not the register's
  r.newPsw = r.confirm = QStringLiteral("1234");
  EXPECT_FALSE(registerKkt(r));
  // Index 0 holds the confirmation question, so the register's error is the second message.
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Ошибка при выполнении команды (Неверный пароль "
                                                "налогового инспектора)."));
  EXPECT_EQ(UseInfo.RegNo.str(), r.regNo);
  EXPECT_EQ(UseInfo.INN.str(), r.inn);
  EXPECT_EQ(UseInfo.KPP.str(), r.kpp);
  EXPECT_EQ(emu->snapshot().registrations, 0);
  stopProgram();
  // Read after the program has stopped, so the file shows what the next start would find. KPP,
  // still held in UseInfo above, gets no key in this section.
  IniFile ini(iniPath);
  EXPECT_EQ(ini.readString("Inspector", "RegNo", ""), r.regNo);
  EXPECT_EQ(ini.readString("Inspector", "INN", ""), r.inn);
  EXPECT_FALSE(ini.keyExists("Inspector", "KPP"));
}

// Unlike the return after differing passwords, a fresh opening empties all six boxes. Only the two
// radio groups carry over, even though the question was answered with No.
TEST_F(Registration, NextOpeningKeepsTheGroupsAndEmptiesTheTexts) {
  startProgram();
  RegistrationInputs r;
  r.newPsw = r.confirm = QStringLiteral("1234");
  r.group = 4;
  r.accumulation = 1;
  fillRegistration(r);
  ui.answer(QMessageBox::No);
  trigger("N59");
  QStringList texts;
  int group = -1, accumulation = -1;
  ui.dialog([&](QDialog& d) {
    auto& f = dynamic_cast<TForm14&>(d);
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit5, f.Edit3, f.Edit4, f.Edit6}) texts << e->text();
    group = f.RadioGroup1->itemIndex();
    accumulation = f.RadioGroup2->itemIndex();
    return mrCancel;
  });
  trigger("N59");
  EXPECT_EQ(texts, QStringList(6, QString()));
  EXPECT_EQ(group, 4);
  EXPECT_EQ(accumulation, 1);
}

TEST_F(Registration, DialogLayoutAndKeys) {
  startProgram();
  TForm14& f = *Form14;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Регистрация"));
  EXPECT_EQ(f.property("helpContext").toInt(), 1101);
  EXPECT_EQ(f.RadioGroup1->items(),
            (QStringList{"Магазины", "Услуги", "Отели", "Рестораны", "Топливо"}));
  EXPECT_EQ(f.RadioGroup2->items(), (QStringList{"Нет", "Да"}));
  EXPECT_EQ(f.Edit1->maxLength(), 16);
  for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit5}) EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  // The number boxes drop everything but digits: "12a-.3 4" leaves 1234, and Backspace, which must
  // still get through, makes it 123.
  for (QLineEdit* e : {f.Edit3, f.Edit4, f.Edit6}) {
    e->clear();
    QTest::keyClicks(e, QStringLiteral("12a-.3 4"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("123")) << e->objectName().toStdString();
  }
  // A password box has no such filter: letters of both cases and punctuation stay as typed.
  f.Edit2->clear();
  QTest::keyClicks(f.Edit2, QStringLiteral("Aa-1.x"));
  EXPECT_EQ(f.Edit2->text(), QStringLiteral("Aa-1.x"));
  EXPECT_EQ(f.Button9->text(), QStringLiteral("&Выполнить"));
  EXPECT_EQ(f.Button10->text(), QStringLiteral("&Отмена"));
}

// Runs the dialog's real event loop to see which result each button or key gives.
TEST_F(Registration, DialogButtonsAndKeysCloseIt) {
  startProgram();
  const struct {
    const char* name;
    void (*press)(TForm14&);
    int result;
  } ways[] = {
      {"Выполнить", [](TForm14& f) { f.Button9->click(); }, mrOk},
      {"Отмена", [](TForm14& f) { f.Button10->click(); }, mrCancel},
      {"Esc", [](TForm14& f) { QTest::keyClick(&f, Qt::Key_Escape); }, mrCancel},
  };
  for (const auto& way : ways) {
    int result = -1;
    ui.dialog([&](QDialog& d) {
      auto& f = dynamic_cast<TForm14&>(d);
      // Has to be queued before exec, which blocks until the dialog closes. The timer fires inside
      // that loop, while the captured references are still alive.
      QTimer::singleShot(0, &f, [&] { way.press(f); });
      result = d.exec();
      // The program is told Cancel whatever exec returned, so even the accepted case asks no
      // question and registers nothing.
      return mrCancel;
    });
    ui.messages.clear();
    trigger("N59");
    EXPECT_EQ(result, way.result) << way.name;
  }
}

}  // namespace
