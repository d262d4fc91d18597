// Cash, shift and report commands end to end: the real main window
// offscreen, the real driver, the emulator on a loopback port.
#include "ShellFixture.h"

#include "AnswerWindow.h"
#include "Finance.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Unit116.h"
#include "Unit27.h"
#include "Unit37.h"
#include "Unit48.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <set>

namespace {


// Tests of this class run against a started program. The virtual portExtra() lets a derived class
// add settings without repeating the start, and start() is kept apart from SetUp() so that it can
// run again in the middle of a test.
class FinanceCommands : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Called from SetUp() and not from a constructor, so that start() reaches the portExtra() of
    // the derived class.
    start();
  }
  // [Port] lines besides the link to the emulator.
  virtual QString portExtra() const { return {}; }
  // The settings are written before startProgram() so that the program starts with them. They are
  // written anew on each call, because they hold the link to the current emulator.
  void start() {
    emu->setLineMs(0);
    writeIni(portSection(portExtra()));
    startProgram();
    // Assigned after startProgram(), so these values stand whatever the start has put into
    // UseInfo. A test that needs other texts sets them again before it triggers its command.
    UseInfo.AdditCash.clear();
    UseInfo.AdditShift = QStringLiteral("НАЧАЛО СМЕНЫ");
    UseInfo.CashSum = QStringLiteral("1500.00");
  }
};

// Both menu items use the same form. The first visit changes the sum and the memo and cancels. The
// second must find the sum still in the box but the memo filled again from AdditCash, where "|"
// separates the lines the memo shows.
TEST_F(FinanceCommands, CashDialogStartsEmptyAndResetsItsMemo) {
  UseInfo.AdditCash = QStringLiteral("строка 1|строка 2");
  QString firstSum, firstMemo, secondMemo;
  int firstHelp = 0, secondHelp = 0;
  // Scripts are queued before the trigger, because trigger() returns only when the command is done
  // with its dialogs. The locals captured by reference are therefore filled by the time they are
  // compared.
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm48&>(d);
    firstSum = f.Edit1->text();
    firstMemo = f.Memo1->toPlainText();
    firstHelp = f.property("helpContext").toInt();
    f.Edit1->setText(QStringLiteral("12.34"));
    f.Memo1->setPlainText(QStringLiteral("изменено"));
    return int(mrCancel);
  });
  item("N66")->trigger();
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm48&>(d);
    secondMemo = f.Memo1->toPlainText();
    secondHelp = f.property("helpContext").toInt();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("12.34"));  // kept from the last use
    return int(mrCancel);
  });
  item("N67")->trigger();
  EXPECT_EQ(firstSum, QString());  // not CashSum
  EXPECT_EQ(firstMemo, QStringLiteral("строка 1\nстрока 2"));
  EXPECT_EQ(secondMemo, firstMemo);
  EXPECT_EQ(firstHelp, 1001);
  EXPECT_EQ(secondHelp, 1002);
  EXPECT_EQ(ui.dialogsShown, (QStringList{"Подкрепление/Инкассация", "Подкрепление/Инкассация"}));
  EXPECT_EQ(UseInfo.CashSum.str(), QStringLiteral("1500.00"));  // cancelled: not stored
  EXPECT_EQ(UseInfo.AdditCash, QStringLiteral("строка 1|строка 2"));
  EXPECT_TRUE(argsOf("20").empty());
  EXPECT_TRUE(argsOf("21").empty());
  EXPECT_TRUE(ui.messages.empty());
}

// OK on the untouched, empty sum box brings the warning and then the dialog again. The second
// script cancels, which ends the repetition, so two dialogs and no command are expected.
TEST_F(FinanceCommands, EmptySumWarnsAndShowsTheDialogAgain) {
  ui.dialog([](QDialog&) { return int(mrOk); });
  ui.dialog([](QDialog&) { return int(mrCancel); });
  item("N66")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сумма не введена!")});
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_TRUE(argsOf("20").empty());
}

// The limit of the box and the capacity of CashSum must stay equal, since CashSum stores the text
// as typed. Changing one without the other breaks this test.
TEST_F(FinanceCommands, SumBoxTakesNoMoreThanIsSent) {
  EXPECT_EQ(Form48->Edit1->maxLength(), 14);
  EXPECT_EQ(TForm48::kSumLength, UseInfo.CashSum.capacity);
}

TEST_F(FinanceCommands, CancelledShiftDialogSendsNothing) {
  QString memo;
  ui.dialog([&](QDialog& d) {
    memo = static_cast<TForm27&>(d).Memo1->toPlainText();
    return int(mrCancel);
  });
  item("N63")->trigger();
  EXPECT_EQ(memo, QStringLiteral("НАЧАЛО СМЕНЫ"));
  EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Открытие смены")});
  EXPECT_TRUE(argsOf("25").empty());
}

// 120 letters, the separator and 120 letters make 241 characters. The "|" becomes a line break in
// the memo and must come back as "|" in one single argument, with nothing cut off.
TEST_F(FinanceCommands, LongerStoredShiftTextIsShownAndSentWhole) {
  UseInfo.AdditShift = QString(120, u'А') + u'|' + QString(120, u'Б');
  QString memo;
  ui.dialog([&](QDialog& d) {
    memo = static_cast<TForm27&>(d).Memo1->toPlainText();
    return int(mrOk);
  });
  item("N63")->trigger();
  EXPECT_EQ(memo, QString(120, u'А') + u'\n' + QString(120, u'Б'));
  ASSERT_EQ(argsOf("25").size(), 1u);
  EXPECT_EQ(argsOf("25")[0], QStringList{QString(120, u'А') + u'|' + QString(120, u'Б')});
}

// The electronic reports: their groups in two columns, so that they open
// over the main window as the other answer windows do; in each column one
// column of captions over its groups, the values right-aligned after it.
TEST_F(FinanceCommands, ElectronicReportWindowsStandInAlignedColumns) {
  for (const char* name : {"TForm39", "TForm40"}) {
    SCOPED_TRACE(name);
    AnswerWindow* w = AnswerForm(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr);
    // A long value is set before the window is shown, so that the edges and the window size are
    // measured with a wide number in place.
    w->setValue(0, QStringLiteral("42949672.95"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The sets keep distinct right edges. Captions aligned within each of the two columns leave
    // two x values however many rows there are; one label out of line adds a third and fails the
    // size check.
    std::set<int> captionRights, valueRights;
    for (int i = 0; i < w->valueCount(); ++i) {
      QLabel* v = w->value(i);
      EXPECT_TRUE(v->alignment() & Qt::AlignRight);
      // the caption of the same row, left of it
      auto* grid = qobject_cast<QGridLayout*>(v->parentWidget()->layout());
      ASSERT_NE(grid, nullptr);
      int row = -1, column = -1, rs = 0, cs = 0;
      // The position of the value gives its grid row, and the caption is then taken from column 0
      // of that row. This relies on each group having its own grid with the captions in the first
      // column.
      grid->getItemPosition(grid->indexOf(v), &row, &column, &rs, &cs);
      auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
      ASSERT_NE(caption, nullptr);
      // The labels lie in different parent widgets, so their own coordinates cannot be compared.
      // mapTo() turns the right edge of each into coordinates of the window.
      captionRights.insert(caption->mapTo(w, QPoint(caption->width(), 0)).x());
      valueRights.insert(v->mapTo(w, QPoint(v->width(), 0)).x());
    }
    EXPECT_EQ(captionRights.size(), 2u) << "captions of different widths";
    EXPECT_EQ(valueRights.size(), 2u) << "values not in two columns";
    EXPECT_LE(w->height(), Form1->height());
    EXPECT_LE(w->width(), Form1->width());
    w->hide();
  }
}

// The handler is called directly, not through a menu item. Even an edited text accepted with OK
// must send no shift opening.
TEST_F(FinanceCommands, UnboundShiftDialogHandlerOnlyShowsTheDialog) {
  ui.dialog([](QDialog& d) {
    static_cast<TForm27&>(d).Memo1->setPlainText(QStringLiteral("текст"));
    return int(mrOk);
  });
  FRS1Click();
  EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Открытие смены")});
  EXPECT_TRUE(argsOf("25").empty());
  EXPECT_TRUE(ui.messages.empty());
}

// A cleared index box is the input that does not convert. The title is changed beforehand to prove
// that the command sets its own caption each time and does not rely on the one the form was
// created with.
TEST_F(FinanceCommands, PaymentIndexThatDoesNotConvertAsksAgain) {
  QString caption;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm37&>(d);
    caption = f.windowTitle();
    f.Edit4->clear();
    return int(mrOk);
  });
  ui.dialog([](QDialog&) { return int(mrCancel); });
  Form37->setWindowTitle(QStringLiteral("другой"));
  item("N31")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Отчет по виду платежа"));
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!")});
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_TRUE(argsOf("28").empty());
}

// An answer window's values, read while it is shown.
QStringList valuesOf(QDialog& d) {
  // The cast is unchecked, so this may be called only for a dialog that really is an AnswerWindow.
  // The counters list is a TForm116 and is read by counters() instead.
  auto& w = static_cast<AnswerWindow&>(d);
  QStringList v;
  for (int i = 0; i < w.valueCount(); ++i) v << w.valueText(i);
  return v;
}

// The helpers queue the scripts a command will consume, in the order its windows appear, and then
// trigger it. A test thus reads like a cashier's session, each step building on the register state
// left by the one before.
class ShiftAsAUserRunsIt : public FinanceCommands {
protected:
  // The next dialog shown is an answer window: its caption and values.
  void captureAnswer(QString& caption, QStringList& values) {
    // The script keeps references to the caller's variables and runs later, during the next
    // trigger, so these must outlive that trigger.
    ui.dialog([&](QDialog& d) {
      caption = d.windowTitle();
      values = valuesOf(d);
      return int(mrOk);
    });
  }
  // Queues two scripts, the input dialog and then the answer window, so it fits only a command
  // that succeeds. A refused one shows no answer window and would leave the second script waiting
  // for a later dialog.
  void cash(const char* name, const QString& sum, const QString& memo, QStringList& answer) {
    ui.dialog([=](QDialog& d) {
      auto& f = static_cast<TForm48&>(d);
      f.Edit1->setText(sum);
      f.Memo1->setPlainText(memo);
      return int(mrOk);
    });
    QString caption;
    captureAnswer(caption, answer);
    item(name)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Ответ на команду Внесение/Инкассация"));
  }
  // A cash sale of 2 x 10.50 paid with 25.00, straight through the driver.
  void sellForCash() {
    // The quantity is passed in thousandths: 2000 x 10.50 gives the 21.00 checked below, and 25.00
    // - 21.00 gives the change of 4.00. A failed ASSERT leaves only this helper, not the calling
    // test, which goes on.
    ASSERT_EQ(drv::call(::StartReceiptPlus, 0, 1, QString(), QString(), QString(), QString()), 0);
    ASSERT_EQ(drv::call(::ItemReceiptEx, QStringLiteral("Хлеб"), QStringLiteral("1"),
                        QStringLiteral("ШТ."), QString(), QString(), QStringLiteral("10.50"), 2000,
                        1),
              0);
    ASSERT_EQ(drv::GetFldStr(ans::ItemReceiptEx::operationSum), QStringLiteral("21.00"));
    ASSERT_EQ(drv::call(::TotalReceiptPlus, QString()), 0);
    ASSERT_EQ(drv::call(::TenderReceiptEx, 0, QStringLiteral("25.00"), QString(), QString()), 0);
    ASSERT_EQ(drv::GetFldStr(ans::TenderReceiptEx::change), QStringLiteral("4.00"));
    ASSERT_EQ(drv::call(::CloseReceipt), 0);
  }
  QStringList counters() {
    QStringList lines;
    ui.dialog([&](QDialog& d) {
      // EXPECT and not ASSERT, because the script returns a value and ASSERT needs a function
      // returning void.
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Количество чеков в смене"));
      lines = static_cast<TForm116&>(d).lines();
      return int(mrOk);
    });
    item("N24")->trigger();
    return lines;
  }
  // The first value belongs to field 5, hence the offset: index 7 is field 12 and index 14 is
  // field 19. The lines are built with the program's own CounterName and CounterLine, so they
  // check figures and order, not the wording.
  static QStringList counterLines(const std::vector<int>& values) {
    QStringList lines;
    for (size_t i = 0; i < values.size(); ++i)
      lines << CounterLine(CounterName(int(i) + 5), quint16(values[i]));
    return lines;
  }
  bool printedHas(const std::string& text) const {
    for (const std::string& line : emu->printed())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// One session in which the order of the steps matters: each window is checked against the
// documents made so far, so a step added or moved changes the figures expected after it.
TEST_F(ShiftAsAUserRunsIt, FiguresOfEveryWindowAgreeWithTheDocuments) {
  // the shift opening with its text
  QString shiftMemo;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm27&>(d);
    shiftMemo = f.Memo1->toPlainText();
    f.Memo1->setPlainText(QStringLiteral("СМЕНА 1\nКАССИР ПЕТРОВ"));
    return int(mrOk);
  });
  item("N63")->trigger();
  EXPECT_EQ(shiftMemo, QStringLiteral("НАЧАЛО СМЕНЫ"));
  ASSERT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  EXPECT_TRUE(printedHas("КАССИР ПЕТРОВ"));
  EXPECT_EQ(UseInfo.AdditShift, QStringLiteral("НАЧАЛО СМЕНЫ"));  // not written

  // cash in, as typed with a comma; the sum is kept, the memo is not
  QStringList in, out;
  cash("N66", QStringLiteral("1500,5"), QStringLiteral("подкрепление"), in);
  // The answer holds the drawer before and after the operation. The comma and the single decimal
  // go to the register as typed, and 1500.50 is the form in which the amount comes back.
  EXPECT_EQ(in, (QStringList{"0.00", "1500.50"}));
  EXPECT_EQ(UseInfo.CashSum.str(), QStringLiteral("1500,5"));
  EXPECT_TRUE(UseInfo.AdditCash.isEmpty());
  ASSERT_EQ(argsOf("20").size(), 1u);
  EXPECT_EQ(argsOf("20")[0].value(0), "1500,5");

  sellForCash();

  cash("N67", QStringLiteral("100"), QString(), out);
  // 1500.50 + 21.00 from the sale = 1521.50 before, less 100.00 = 1421.50 after. The sale counts
  // with its total, not with the 25.00 handed over. The reports below must show the same 1421.50.
  EXPECT_EQ(out, (QStringList{"1521.50", "1421.50"}));

  QString caption;
  QStringList values;
  captureAnswer(caption, values);
  item("N65")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Последние номера документов"));
  // shift opening, cash in, the receipt, cash out; one receipt; no slip
  EXPECT_EQ(values, (QStringList{"4", "1", "0"}));

  captureAnswer(caption, values);
  item("N30")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Электронный отчет"));
  EXPECT_EQ(values, (QStringList{"21.00", "0.00", "0.00", "0.00", "0.00", "0.00",  // cash
                                 "0.00", "0.00",                                   // credit
                                 "0.00", "0.00",                                   // card
                                 "21.00", "0.00", "0.00", "0.00", "0.00", "0.00",  // totals
                                 "1500.50", "100.00", "1421.50"}));

  captureAnswer(caption, values);
  item("N32")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Расширенный электронный отчет"));
  EXPECT_EQ(values, (QStringList{"21.00", "0.00", "0.00", "0.00", "0.00", "0.00",  // totals
                                 "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",   // tare
                                 "1500.50", "100.00", "1421.50",                   // cash
                                 "21.00", "0.00", "0.00"}));                       // running

  // the payment index exactly as typed, leading zero included
  ui.dialog([](QDialog& d) {
    static_cast<TForm37&>(d).Edit4->setText(QStringLiteral("00"));
    return int(mrOk);
  });
  // Queued after the script of the index dialog, because scripts are consumed in the order the
  // windows open.
  captureAnswer(caption, values);
  item("N31")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Отчет по виду оплаты (00)"));
  EXPECT_EQ(values, (QStringList{"21.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));

  // The eighth line is field 12, ПРОДАЖА, with 1 for the single sale. After the Z report the same
  // list must be all zeros, while the document numbers go on from 4 to 6.
  EXPECT_EQ(counters(), counterLines({4, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}));

  // X report: changes nothing; Z report: closes the shift
  const size_t printedBefore = emu->printed().size();
  item("X1")->trigger();
  EXPECT_GT(emu->printed().size(), printedBefore);
  item("Z1")->trigger();
  ASSERT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
  EXPECT_EQ(countCode("22"), 1);
  EXPECT_EQ(countCode("23"), 1);

  captureAnswer(caption, values);
  item("N65")->trigger();
  EXPECT_EQ(values, (QStringList{"6", "1", "0"}));  // the two reports are documents
  EXPECT_EQ(counters(), counterLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  captureAnswer(caption, values);
  item("N32")->trigger();
  // Of the 18 values the first six are the shift totals, cleared by the Z report. mid(15) takes
  // the last three, the running totals, which still hold the 21.00.
  EXPECT_EQ(values.mid(0, 6), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(values.mid(15), (QStringList{"21.00", "0.00", "0.00"}));  // running totals stay

  // a second Z report is refused: the shift is closed
  ui.answer(QMessageBox::Ok);
  item("Z1")->trigger();
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Ошибка при выполнении команды (Смена не открыта).")});
  EXPECT_EQ(ui.unscripted, 0);
}

TEST_F(ShiftAsAUserRunsIt, CountersAnswersOfAnyLength) {
  struct Case {
    int dataFields;
    int lines;
  } cases[] = {{0, 0}, {1, 1}, {14, 14}, {16, 16}};
  for (const Case& k : cases) {
    // Sets how many data fields the emulator answers with; the list must have one line for each
    // field, none for 0 included. The size is asserted before the loop, since indexing a shorter
    // list would be out of range.
    emu->answerDataFields(k.dataFields);
    const QStringList lines = counters();
    ASSERT_EQ(lines.size(), k.lines) << k.dataFields;
    for (int i = 0; i < k.lines; ++i)
      EXPECT_EQ(lines[i], CounterLine(CounterName(i + 5), 0)) << k.dataFields << " " << i;
  }
  // a window shown also without a line; fields from 19 on have a number for a name
  EXPECT_EQ(ui.dialogsShown.size(), qsizetype(std::size(cases)));
  emu->answerDataFields(16);
  // 16 fields are numbered 5 to 20, so mid(14) leaves the last two, 19 and 20.
  EXPECT_EQ(counters().mid(14), (QStringList{"ПОЛЕ 19" + QString(32, u' ') + "0",
                                             "ПОЛЕ 20" + QString(32, u' ') + "0"}));
}

TEST_F(ShiftAsAUserRunsIt, CountersListIsSavedAsShown) {
  ASSERT_EQ(drv::call(::ShiftOpen, QString()), 0);
  sellForCash();
  const QString name = dir->filePath(QStringLiteral("counters.txt"));
  QStringList shown;
  ui.dialog([&](QDialog& d) {
    auto& f = static_cast<TForm116&>(d);
    shown = f.lines();
    // The file name is queued before the click, because the button's handler asks for it while
    // click() is still running.
    ui.file(name);
    f.Button2->click();
    return int(mrOk);
  });
  item("N24")->trigger();
  ASSERT_EQ(shown.size(), 14);
  EXPECT_EQ(shown[7], QStringLiteral("ПРОДАЖА") + QString(32, u' ') + QStringLiteral("1"));
  // Each line ends with CR LF, the last one too, and the text is UTF-8 without a byte order mark.
  // The comparison is of whole bytes, so any change of the format shows here.
  EXPECT_EQ(readFile(name), (shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  EXPECT_TRUE(ui.messages.empty());
}

// An empty function marks a command without a dialog of its own. The test asks for this both
// before queuing scripts and when it counts the dialogs.
struct Refusable {
  const char* item;
  std::function<void(ScriptedUi&)> dialogs;  // fills the command's own dialog
};

TEST_F(ShiftAsAUserRunsIt, RefusedCommandShowsTheErrorAndNoAnswerWindow) {
  auto cashDialog = [](ScriptedUi& u) {
    u.dialog([](QDialog& d) {
      static_cast<TForm48&>(d).Edit1->setText(QStringLiteral("10"));
      return int(mrOk);
    });
  };
  auto accept = [](ScriptedUi& u) { u.dialog([](QDialog&) { return int(mrOk); }); };
  const Refusable commands[] = {
      {"N66", cashDialog}, {"N67", cashDialog}, {"N65", {}}, {"N30", {}},
      {"N32", {}},         {"N31", accept}, {"N24", {}}, {"N63", accept},
  };
  // Gives the list window known contents first, so that a refused counters command which cleared
  // or refilled it would be noticed at the end.
  Form116->setList(QStringLiteral("прежний"), {QStringLiteral("строка")});
  for (const Refusable& r : commands) {
    ui.messages.clear();
    ui.dialogsShown.clear();
    if (r.dialogs) r.dialogs(ui);
    // The number says which of the coming commands is refused, so 1 is the very next. It is armed
    // anew for each item, right before the trigger, so that no other command uses it up.
    emu->refuseCommand(1, KKT_R_MODE);
    item(r.item)->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Ошибка при выполнении команды (Команда недопустима в текущем "
                              "режиме).")})
        << r.item;
    // Only the command's own input dialog may have been shown; one window more would be an answer
    // window opened in spite of the refusal.
    EXPECT_EQ(ui.dialogsShown.size(), r.dialogs ? 1 : 0) << r.item;
  }
  // the list window keeps its last list; the answer windows their "0"
  EXPECT_EQ(Form116->lines(), QStringList{QStringLiteral("строка")});
  EXPECT_EQ(AnswerForm(QStringLiteral("TForm89"))->valueText(1), QStringLiteral("0"));
  EXPECT_FALSE(ui.pending());
}

TEST_F(ShiftAsAUserRunsIt, RegisterRefusalsOfCashAndIndex) {
  // more cash out than the drawer holds; a payment index beyond 15 is sent
  ui.dialog([](QDialog& d) {
    // Nothing has been paid in yet in this test, so 5.00 is already more than the drawer holds.
    static_cast<TForm48&>(d).Edit1->setText(QStringLiteral("5.00"));
    return int(mrOk);
  });
  item("N67")->trigger();
  ui.dialog([](QDialog& d) {
    static_cast<TForm37&>(d).Edit4->setText(QStringLiteral("16"));
    return int(mrOk);
  });
  item("N31")->trigger();
  EXPECT_EQ(ui.texts(),
            (QStringList{
                QStringLiteral("Ошибка при выполнении команды (Недостаточно наличных в денежном "
                               "ящике)."),
                QStringLiteral("Ошибка при выполнении команды (Неверный или отсутствующий "
                               "параметр команды).")}));
  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Подкрепление/Инкассация", "Отчет по виду платежа"}));
  // The index must have reached the register exactly as typed: the range is judged there and not
  // by the dialog.
  ASSERT_EQ(argsOf("28").size(), 1u);
  EXPECT_EQ(argsOf("28")[0].value(1), "16");
}

TEST_F(ShiftAsAUserRunsIt, CashMemoLinesAreSentJoinedAndTheShiftTextToo) {
  UseInfo.AdditCash = QStringLiteral("первая|вторая");
  ui.dialog([](QDialog& d) {
    static_cast<TForm48&>(d).Edit1->setText(QStringLiteral("7"));
    return int(mrOk);
  });
  ui.dialog([](QDialog&) { return int(mrOk); });  // the answer window
  item("N66")->trigger();
  ui.dialog([](QDialog&) { return int(mrOk); });
  item("N63")->trigger();
  // the cash in opened the shift
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Ошибка при выполнении команды (Смена открыта).")});
  // the texts reach the register in CP866, the code page argsOf decodes
  ASSERT_EQ(argsOf("20").size(), 1u);
  EXPECT_TRUE(argsOf("20")[0].contains(QStringLiteral("первая|вторая")));
  // The refused opening was still sent, so its argument can be checked although the shift was
  // already open.
  ASSERT_EQ(argsOf("25").size(), 1u);
  EXPECT_TRUE(argsOf("25")[0].contains(QStringLiteral("НАЧАЛО СМЕНЫ")));
}

// Noise after the register's ACK while the X report prints: the report is
// reported as printed, once, and the command is never sent again.
TEST_F(FinanceCommands, NoiseAfterTheAckLeavesTheXReportPrinted) {
  // start() sets the line time to 0. Here printing must take a while, so that the noise arrives
  // while the report is still under way.
  emu->setLineMs(5);
  // In a C++ literal a hex escape takes in all hex digits that follow it. "\x02garbage" works
  // because g is not one; a word beginning with a to f would have to be split off into a literal
  // of its own.
  const char* noises[] = {"\x15", "\xFF\x15\x7F", "\x02garbage\x15", "\x10\x15\x02\x02"};
  int reports = 0;
  for (const char* noise : noises) {
    SCOPED_TRACE(testing::PrintToString(std::string(noise)));
    emu->noiseAfterAck(noise);
    item("X1")->trigger();
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(' ').toStdString();
    // The count grows by exactly one with each noise, so a repeated command would show at once.
    // The tape is counted the same way over all rounds, since it is not cleared between them.
    EXPECT_EQ(countCode("22"), ++reports);
    const auto tape = emu->printed();
    EXPECT_EQ(
        std::count_if(tape.begin(), tape.end(),
                      [](const std::string& l) { return l.find("X-ОТЧЕТ") != std::string::npos; }),
        reports);
    ui.messages.clear();
  }
}

// Normal answer time-out 1 s, long 4 s: a report that takes 1.5 s passes
// only under the long pair, and a command of 1.5 s after it fails only when
// the normal pair is back.
class LongReports : public FinanceCommands {
protected:
  // Milliseconds, while the settings below are in seconds: 1500 lies between RXmin=1 and RXmax=4.
  // Changing any of the three must keep this order, or the tests no longer tell the two pairs
  // apart.
  static constexpr int kLongMs = 1500;
  QString portExtra() const override {
    return QStringLiteral("RXmin=1\nTXmin=1\nRXmax=4\nTXmax=2\n");
  }
  // The normal pair is set: a command longer than RXmin gives up running.
  void expectNormalPair(const char* what) {
    emu->makeLong(0x26, kLongMs);
    EXPECT_EQ(::GetNumbers(), KKT_STILL_RUNNING) << what;  // drv::call would wait it out
  }
  // The program is stopped before its emulator is replaced. start() then writes the settings again
  // with the new link and brings back the configured time-outs.
  void restart() {
    stopProgram();
    startEmulator();
    start();
  }
};

// The handlers are called directly through run; the name serves only to tell the failures apart.
struct Report {
  const char* name;
  uint8_t code;
  void (*run)();
};
const Report kReports[] = {
    {"X1", 0x22, &X1Click},
    {"Z1", 0x23, &Z1Click},
    {"Z2", 0x24, &Z2Click},
};

TEST_F(LongReports, ReportRunsUnderTheLongPairAndTheNormalOneFollows) {
  for (const Report& r : kReports) {
    // The two Z reports need an open shift, and after restart() none is open, so each such round
    // opens its own. The X report, 0x22, runs without one.
    if (r.code != 0x22) {
      ASSERT_EQ(drv::call(::ShiftOpen, QString()), 0) << r.name;
    }
    emu->makeLong(r.code, kLongMs);
    r.run();
    EXPECT_TRUE(ui.messages.empty()) << r.name << " " << ui.texts().join(' ').toStdString();
    expectNormalPair(r.name);
    ui.messages.clear();
    restart();
  }
}

TEST_F(LongReports, RefusedReportStillSetsTheNormalPairAgain) {
  for (const Report& r : kReports) {
    // With this third pair in force a handler that restored nothing would be caught: the 1.5 s
    // command would finish within the 10 s and not return KKT_STILL_RUNNING.
    ASSERT_EQ(drv::SetCommTimeout(10, 10), 0);  // neither pair of the settings
    // The refusal comes before the report would run, so no shift has to be opened here, not even
    // for the Z reports.
    emu->refuseCommand(1, KKT_R_MODE);
    r.run();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Ошибка при выполнении команды (Команда недопустима в текущем "
                              "режиме).")})
        << r.name;
    expectNormalPair(r.name);
    ui.messages.clear();
    restart();
  }
}

}  // namespace
