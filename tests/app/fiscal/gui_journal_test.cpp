// The electronic journal end to end: two days of documents, the journal
// printed by shift, by time and by numbers with the documents it holds, one
// document, its state, a page, erasing, the refusals, the handlers no menu
// item invokes, and Del in "УФ&Д" next to Del in an edit box.
#include "FiscalFixture.h"

#include "IniFile.h"
#include "InspectorSection.h"
#include "JournalCommands.h"
#include "Protocol.h"
#include "Unit100.h"
#include "Unit117.h"
#include "Unit135.h"
#include "Unit53.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

const QString kConvertError =
    QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");

class Journal : public FiscalFixture {
protected:
  // Documents by through number:
  //   03.05.2024: 1 registration, 2 opening of shift 1, 3 sale 10.00,
  //     4 sale 20.00, 5 Z report of shift 1
  //   04.05.2024: 6 opening of shift 2, 7 sale 5.00 (shift 2 open)
  void twoDays() {
    emu->setDate(2024, 5, 3);
    startProgram();
    RegistrationInputs r;
    r.newPsw = r.confirm = QStringLiteral("1");
    ASSERT_TRUE(registerKkt(r));
    receipt(0, "10.00");
    receipt(0, "20.00");
    zReport();
    emu->setDate(2024, 5, 4);
    receipt(0, "5.00");
    ui.messages.clear();
    ui.dialogsShown.clear();
  }
  // The through numbers of the documents a journal print holds.
  QStringList documentsPrinted(size_t from) const {
    QStringList numbers;
    const QStringList tape = printedSince(from);
    for (int i = 0; i + 1 < tape.size(); ++i)  // the print's own stamp is last
      if (tape[i].startsWith(QStringLiteral("ДОК. ")))
        numbers << QString::number(tape[i].mid(5, 5).toInt());
    return numbers;
  }
  void fillNumber(const QString& text, int button = mrOk) {
    ui.dialog([=, this](QDialog& d) {
      auto& f = dynamic_cast<NumberDialog&>(d);
      numberLabel = f.Label3->text();
      f.Edit3->setText(text);
      return button;
    });
  }
  void fillReport(const QString& first, const QString& last, const QString& date,
                  int button = mrOk) {
    ui.dialog([=, this](QDialog& d) {
      auto& f = dynamic_cast<TForm117&>(d);
      shown = {f.Label1->text(), f.Edit3->text(), f.Edit4->text(), f.Label2->text(),
               f.Edit1->isHidden() ? QStringLiteral("hidden") : f.Edit1->text()};
      dateEnabled = f.Edit1->isEnabled() && !f.Edit1->isReadOnly();
      labelHidden = f.Label2->isHidden();
      f.Edit3->setText(first);
      f.Edit4->setText(last);
      if (!date.isNull()) f.Edit1->setText(date);
      return button;
    });
  }
  int sentCount(const char* code) const { return int(received(code).size()); }

  QString numberLabel;
  QStringList shown;
  bool dateEnabled = false, labelHidden = false;
};

TEST_F(Journal, PrintedByShiftTimeAndNumbersWithTheDocumentsItHolds) {
  twoDays();
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* code;
    QStringList sent;
    QStringList documents;
  };
  const Case cases[] = {
      {"shift, empty input",
       [&] {
         fillNumber(QString());
         trigger("N5");
       },
       "A1",
       {},
       {"6", "7"}},
      {"shift 1",
       [&] {
         fillNumber(QStringLiteral("1"));
         trigger("N5");
       },
       "A2",
       {"1"},
       {"2", "3", "4", "5"}},
      {"time with a date",
       [&] {
         fillReport(QStringLiteral("00:00"), QStringLiteral("23:59"), QStringLiteral("03.05.2024"));
         trigger("N34");
       },
       "A4",
       {"0000", "2359", "030524"},
       {"1", "2", "3", "4", "5"}},
      {"time, the date emptied",
       [&] {
         fillReport(QStringLiteral("0:00"), QStringLiteral("23:59"), QString(""));
         trigger("N34");
       },
       "A3",
       {"0000", "2359"},
       {"6", "7"}},
      {"numbers",
       [&] {
         fillReport(QStringLiteral("3"), QStringLiteral("4"), QString());
         trigger("N107");
       },
       "A5",
       {"3", "4"},
       {"3", "4"}},
      {"one document",
       [&] {
         ui.dialog([](QDialog& d) {
           dynamic_cast<TForm135&>(d).Edit3->setText(QStringLiteral("65539"));  // 3
           return mrOk;
         });
         trigger("N105a");
       },
       "A6",
       {"3"},
       {"3"}},
      {"one document through TForm100",
       [&] {
         fillNumber(QStringLiteral("7"));
         N19Click();
       },
       "A6",
       {"7"},
       {"7"}},
      {"Z report of shift 1",
       [&] {
         fillNumber(QStringLiteral("1"));
         N110Click();
       },
       "A7",
       {"1"},
       {"5"}},
      {"shift without a number", [&] { N25Click(); }, "A1", {}, {"6", "7"}},
      {"the last document", [&] { trigger("N29"); }, "A0", {}, {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    const size_t from = mark();
    const size_t sent = received(c.code).size();
    c.run();
    EXPECT_EQ(ui.texts(), QStringList{});
    const auto got = received(c.code);
    ASSERT_EQ(got.size(), sent + 1);
    EXPECT_EQ(got.back().join(u'|'), c.sent.join(u'|'));
    EXPECT_EQ(documentsPrinted(from), c.documents);
    EXPECT_TRUE(printedSince(from).contains(QStringLiteral("ДОКУМЕНТОВ ") +
                                            QString::number(c.documents.size())));
  }
  // the prints themselves are not kept: the journal still ends with document 7
  ui.messages.clear();
  size_t from = mark();
  trigger("N29");
  EXPECT_EQ(documentsPrinted(from), QStringList{"7"});
  // the time and the numbers stay for the next use
  EXPECT_EQ(UseInfo.Time1.time(), QTime(0, 0));
  EXPECT_EQ(UseInfo.Time2.time(), QTime(23, 59));
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 3));
  EXPECT_EQ(UseInfo.Num1, 3);
  EXPECT_EQ(UseInfo.Num2, 4);
}

TEST_F(Journal, TheDialogOfEachReportShowsWhatItNeeds) {
  twoDays();
  UseInfo.Date1 = DateValue(QDate(2024, 5, 3));
  UseInfo.Time1 = TimeValue(QTime(9, 5));
  UseInfo.Time2 = TimeValue(QTime(18, 30));
  UseInfo.Num1 = 2;
  UseInfo.Num2 = 6;
  fillReport({}, {}, {}, mrCancel);
  trigger("N107");
  EXPECT_EQ(shown, (QStringList{"Номера док.", "2", "6", "", "hidden"}));
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Параметры запроса к СКЛ"));
  // the number report leaves no trace in the time report
  fillReport({}, {}, {}, mrCancel);
  trigger("N34");
  EXPECT_EQ(shown,
            (QStringList{"Время(HH:mm)", "09:05", "18:30", "Дата(dd.MM.yyyy)", "03.05.2024"}));
  EXPECT_TRUE(dateEnabled);
  // without a date: the box empty and closed
  fillReport({}, {}, {}, mrCancel);
  N11Click();
  EXPECT_EQ(shown.value(4), QString());
  EXPECT_FALSE(dateEnabled);
  EXPECT_FALSE(Form117->Edit1->isReadOnly());
  // N106 hides the date with its label and shows them once the numbers convert
  fillReport(QStringLiteral("3"), QStringLiteral("3"), QString());
  N106Click();
  EXPECT_TRUE(labelHidden);
  EXPECT_FALSE(Form117->Label2->isHidden());
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(received("A5").back(), (QStringList{"3", "3"}));
  EXPECT_EQ(sentCount("A3") + sentCount("A4"), 0);  // the cancelled time reports sent nothing
}

TEST_F(Journal, ValuesThatDoNotConvertWarnAndKeepWhatConvertedBefore) {
  twoDays();
  UseInfo.Time1 = TimeValue(QTime(1, 0));
  UseInfo.Time2 = TimeValue(QTime(2, 0));
  fillReport(QStringLiteral("10:15"), QStringLiteral("25:00"), QStringLiteral("03.05.2024"));
  fillReport({}, {}, {}, mrCancel);
  trigger("N34");
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  EXPECT_EQ(shown.value(2), QStringLiteral("25:00"));  // again as the user left it
  EXPECT_EQ(UseInfo.Time1.time(), QTime(10, 15));
  EXPECT_EQ(UseInfo.Time2.time(), QTime(2, 0));
  for (const char* item : {"N5", "N113"}) {
    ui.messages.clear();
    fillNumber(QStringLiteral("x1"));
    fillNumber({}, mrCancel);
    trigger(item);
    EXPECT_EQ(ui.texts(), QStringList{kConvertError}) << item;
  }
  // a page number is sent as typed, so it is digits only
  ui.messages.clear();
  fillNumber(QStringLiteral("+1"));
  fillNumber({}, mrCancel);
  trigger("N113");
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  EXPECT_EQ(sentCount("A9"), 0);
}

TEST_F(Journal, StateAPageAndErasing) {
  twoDays();
  QStringList values;
  const auto readState = [&] {
    ui.dialog([&](QDialog& d) {
      auto& w = dynamic_cast<AnswerWindow&>(d);
      values = {w.valueText(0), w.valueText(1), w.valueText(2)};
      return mrOk;
    });
    trigger("N930");
  };
  readState();
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Состояние архива СКЛ"));
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(values[0], QStringLiteral("1024"));
  EXPECT_EQ(values[1], QStringLiteral("0"));
  EXPECT_GE(values[2].toInt(), 2);  // seven documents fill more than a page
  // an answer without the count of bad blocks says so and shows no window
  ui.messages.clear();
  emu->answerDataFields(1);
  const int shown = int(ui.dialogsShown.size());
  trigger("N930");
  EXPECT_EQ(
      ui.texts(),
      QStringList{QStringLiteral("Формат ответа отличается от ожидаемого! Проверьте версию ПО!")});
  EXPECT_EQ(int(ui.dialogsShown.size()), shown);
  ui.messages.clear();

  // a page read: its lines only in the exchange protocol
  fillNumber(QStringLiteral("1"));
  trigger("N113");
  EXPECT_EQ(numberLabel, QStringLiteral("Номер страницы"));
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(received("A9").back(), QStringList{"1"});
  fillNumber(QStringLiteral("1000"));
  trigger("N113");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Запрошенные данные не найдены")});

  // erasing needs the shift closed; then every print finds the journal empty
  ui.messages.clear();
  trigger("N21");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Смена открыта")});
  zReport();
  ui.messages.clear();
  trigger("N21");
  EXPECT_EQ(ui.texts(), QStringList{});
  readState();
  EXPECT_EQ(values, (QStringList{"1024", "0", "1"}));
  fillNumber(QStringLiteral("1"));
  trigger("N5");
  trigger("N29");
  fillNumber(QStringLiteral("1"));
  trigger("N113");
  EXPECT_EQ(ui.texts(), QStringList(3, refusalText("Электронный журнал пуст")));
  // the register keeps what it prints from then on
  ui.messages.clear();
  receipt(0, "1.00");
  trigger("N29");
  EXPECT_EQ(ui.texts(), QStringList{});
}

TEST_F(Journal, NothingToPrintIsTheRegistersRefusal) {
  twoDays();
  fillNumber(QStringLiteral("9"));
  trigger("N5");
  fillNumber(QStringLiteral("2"));
  N110Click();  // shift 2 has no Z report yet
  fillReport(QStringLiteral("100"), QStringLiteral("200"), QString());
  trigger("N107");
  EXPECT_EQ(ui.texts(), QStringList(3, refusalText("Запрошенные данные не найдены")));
}

TEST_F(Journal, LongPrintWaitsInTheWaitWindow) {
  twoDays();
  emu->setLineMs(60);
  fillNumber(QStringLiteral("1"));
  ui.dialog([](QDialog& d) { return d.exec(); });
  trigger("N5");
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Ожидание окончания операции"));
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(receivedCodes().back(), "00");
}

// A journal copy that prints for longer than the normal answer time-out is
// waited out and its end reported: the register printed it, and the user is
// never told it failed.
TEST_F(Journal, ACopyPrintingPastTheNormalPairIsWaitedOutAndReportsItsEnd) {
  twoDays();
  RXmin = 1;
  ASSERT_EQ(drv::SetCommTimeout(RXmin, TXmin), 0);
  emu->setLineMs(150);  // the document's lines take well over a second
  const struct {
    const char* name;
    const char* item;
    const char* number;  // typed into the document dialog, if it has one
  } cases[] = {
      {"the last document", "N29", nullptr},
      {"one document", "N105a", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.dialogsShown.clear();
    const size_t from = mark();
    if (c.number)
      ui.dialog([&c](QDialog& d) {
        dynamic_cast<TForm135&>(d).Edit3->setText(QString::fromLatin1(c.number));
        return int(mrOk);
      });
    ui.dialog([](QDialog& d) { return d.exec(); });  // until the register is done
    trigger(c.item);
    EXPECT_EQ(ui.texts(), QStringList{});
    EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Ожидание окончания операции"));
    EXPECT_EQ(receivedCodes().back(), "00");  // the end fetched
    EXPECT_EQ(documentsPrinted(from), QStringList{"7"});
    EXPECT_FALSE(emu->snapshot().longRunning);
  }
}

TEST_F(Journal, DelPrintsTheJournalButStillDeletesInAnEditBox) {
  twoDays();
  QAction* item = Form1->item(QStringLiteral("N29"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(item->property("helpContext").toInt(), 906);
  EXPECT_TRUE(Form1->menu(MenuFreeDoc)->actions().contains(item));
  Form1->activateWindow();
  QApplication::setActiveWindow(Form1);
  pump(20);

  // an edit box of the main window takes Del for itself
  auto* edit = new QLineEdit(QStringLiteral("abc"), Form1->centralWidget());
  edit->show();
  edit->setFocus();
  edit->setCursorPosition(0);
  pump(20);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), QStringLiteral("bc"));
  EXPECT_EQ(sentCount("A0"), 0);
  delete edit;

  // so does an editable list, which may delete its entry on Del
  auto* list = new QListWidget(Form1->centralWidget());
  list->addItem(QStringLiteral("entry"));
  list->setEditTriggers(QAbstractItemView::DoubleClicked);
  list->show();
  list->setFocus();
  pump(20);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(sentCount("A0"), 0);
  delete list;

  // the protocol list does not delete: there Del prints the journal
  Form1->ListBox1->setVisible(true);
  Form1->ListBox1->setFocus();
  pump(20);
  QTest::keyClick(Form1->ListBox1, Qt::Key_Delete);
  EXPECT_EQ(sentCount("A0"), 1);
  EXPECT_EQ(ui.texts(), QStringList{});
}

TEST_F(Journal, MenuHoldsItsItemsInOrder) {
  startProgram();
  QStringList captions;
  for (QAction* a : Form1->menu(MenuJournal)->actions())
    captions << (a->isSeparator()
                     ? QStringLiteral("-")
                     : a->text() + (a->isVisible() ? QString() : QStringLiteral(" (hidden)")));
  EXPECT_EQ(captions,
            (QStringList{"Журнал смены", "Отчет по времени", "Отчет по номерам документов",
                         "Запрос документа", "-", "Стирание архива", "-", "Запрос параметров",
                         "Дамп памяти (hidden)"}));
  EXPECT_EQ(Form1->item(QStringLiteral("N21"))->property("helpContext").toInt(), 1305);
  EXPECT_EQ(Form135->Edit3->maxLength(), 10);
  EXPECT_EQ(Form117->Edit3->maxLength(), 8);
  EXPECT_EQ(Form117->Edit1->maxLength(), 10);
}

TEST_F(Journal, TimesOfTheTimeReportSurviveARestart) {
  twoDays();
  fillReport(QStringLiteral("08:30"), QStringLiteral("17:45"), QStringLiteral("04.05.2024"));
  trigger("N34");
  stopProgram();
  UseInfo = TUseInfo{};
  startProgram();
  EXPECT_EQ(UseInfo.Time1.time(), QTime(8, 30));
  EXPECT_EQ(UseInfo.Time2.time(), QTime(17, 45));
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 4));
}

}  // namespace
