// The EKLZ end to end: activation into the fiscal memory, two days of
// receipts with their check codes on the tape, every report kind over dates
// and shift numbers checked against the documents issued, the documents by
// check code, the corrections, the closing of the archive and the refusals.
#include "FiscalFixture.h"

#include "EklzCommands.h"
#include "IniFile.h"
#include "InspectorSection.h"
#include "Unit100.h"
#include "Unit116.h"
#include "Unit37.h"
#include "Unit53.h"
#include "Unit98.h"
#include "Unit117.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kConvertError =
    QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");
const QString kCloseFirst = QStringLiteral("Вы закрываете архив ЭКЛЗ! Продолжить операцию?");
// Turned round against the first question: Yes here means the user has changed his mind, so only
// No goes on with the closing.
const QString kCloseSecond = QStringLiteral("Вы закрываете архив ЭКЛЗ! Вы изменили свое решение?");
// The archive's number in the emulator, found both in the activation record and in the check code
// lines of the tape.
const QString kEklzNumber = QStringLiteral("0000012345");

// The helpers queue a script for the next dialog, and the script runs only when trigger opens that
// dialog. So each fill or read call has to come before its trigger, in the order in which the
// dialogs will appear.
class Eklz : public FiscalFixture {
protected:
  // Messages and dialogs of the registration are dropped at the end, so a test can compare
  // ui.texts() with exactly what its own steps caused. The return type is void because gtest's
  // ASSERT macros need it.
  void startRegistered() {
    startProgram();
    RegistrationInputs r;
    r.newPsw = r.confirm = QStringLiteral("1");
    ASSERT_TRUE(registerKkt(r)) << ui.texts().join(u'|').toStdString();
    ui.messages.clear();
    ui.dialogsShown.clear();
  }
  // Registered and activated (check code 1), then two shifts:
  //   1 (03.05.2024): sale 100.00, sale 50.50, storno sale 2.00, return 20.00,
  //     purchase 30.00, storno purchase 1.50 (codes 2..7), Z report (8)
  //   2 (04.05.2024): sale 10.00, storno return 1.00 (9, 10), Z report (11)
  void twoShifts() {
    // The totals expected by the tests follow from these sums. Sales of shift 1 are 100.00 + 50.50
    // - 2.00 - 20.00 = 128.50, purchases 30.00 - 1.50 = 28.50; sales of shift 2 are 10.00 + 1.00 =
    // 11.00, since a storno of a return adds to the sales. Both shifts give 139.50 and 28.50. A
    // document added here shifts the check codes and changes these figures.
    startRegistered();
    emu->setDate(2024, 5, 3);
    trigger("N131");
    ASSERT_EQ(ui.texts(), QStringList{});
    for (auto [type, sum] : {std::pair{0, "100.00"},
                             {0, "50.50"},
                             {1, "2.00"},
                             {2, "20.00"},
                             {4, "30.00"},
                             {5, "1.50"}})
      receipt(type, sum);
    zReport();
    emu->setDate(2024, 5, 4);
    receipt(0, "10.00");
    receipt(3, "1.00");
    zReport();
  }

  // The next TForm100 gets text and is closed with the button; its label and
  // help context are kept.
  void fillNumber(const QString& text, int button = mrOk) {
    // Captured by value, because the script runs after this function has returned and its
    // arguments are gone.
    ui.dialog([=, this](QDialog& d) {
      auto& f = dynamic_cast<TForm100&>(d);
      numberLabel = f.Label3->text();
      numberHelp = f.property("helpContext").toInt();
      // Taken before the box is overwritten, so it shows what the dialog opened with, such as the
      // text left from the showing before.
      numberShown = f.Edit3->text();
      f.Edit3->setText(text);
      return button;
    });
  }
  void fillInterval(const QString& first, const QString& last, int kind, int button = mrOk) {
    ui.dialog([=, this](QDialog& d) {
      auto& f = dynamic_cast<TForm98&>(d);
      // The label and both boxes as the dialog opened, before the new texts go in.
      intervalShown = {f.Label1->text(), f.Edit3->text(), f.Edit4->text()};
      numberHelp = f.property("helpContext").toInt();
      f.Edit3->setText(first);
      f.Edit4->setText(last);
      f.RadioGroup1->setItemIndex(kind);
      return button;
    });
  }
  // An answer window's values.
  void readValues() {
    ui.dialog([this](QDialog& d) {
      auto& w = dynamic_cast<AnswerWindow&>(d);
      // Cleared when the window shows, not when the script is queued: if no window comes, the
      // values of the last one remain.
      values.clear();
      for (int i = 0; i < w.valueCount(); ++i) values << w.valueText(i);
      return mrOk;
    });
  }

  // Each showing overwrites these, so after a dialog that came up twice they describe the second
  // showing.
  QString numberLabel, numberShown;
  int numberHelp = 0;
  QStringList intervalShown, values;
};

TEST_F(Eklz, ActivationWritesTheFiscalMemoryAndEveryFiscalDocumentPrintsItsCheckCode) {
  startRegistered();
  emu->setDate(2024, 5, 3);
  // Marked before the activation, since its document carries the first check code and has to be
  // among the lines examined.
  const size_t from = mark();
  trigger("N131");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(countCode("70"), 1);

  // the activation record at 1056 in the layout the dump analysis reads
  const std::vector<uint8_t> fm = emu->fiscalMemory();
  ASSERT_GT(fm.size(), 1056u + 32);
  const uint8_t* a = fm.data() + 1056;
  EXPECT_EQ(a[0], 'A');
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(a + 5), 10), kEklzNumber.toLatin1());
  // Day in bits 0 to 4, month in bits 5 to 8, years since 1996 from bit 9, low byte first: 3 + 160
  // + 28 * 512 = 14499, or 0x38A3, stored as A3 38.
  EXPECT_EQ(a[3] | a[4] << 8, 3 | 5 << 5 | (2024 - 1996) << 9);  // packed date
  unsigned sum = 0;
  // The check byte is the sum of bytes 1 to 14 modulo 256; the leading 'A' is not part of it.
  for (int i = 1; i <= 14; ++i) sum += a[i];
  EXPECT_EQ(a[15], uint8_t(sum));
  EXPECT_EQ(a[16], 0xFF);  // the end of the records

  // a second activation is refused
  trigger("N131");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("ЭКЛЗ уже активизирована")});
  ui.messages.clear();

  receipt(0, "12.34");
  zReport();
  const QStringList tape = printedSince(from);
  // Single blanks suffice in the pattern because printedSince squeezes each line. The first group
  // is the check code.
  const QRegularExpression kpkLine(QStringLiteral("^ЭКЛЗ 0000012345 (\\d{8}) #\\d{10}$"));
  // Three codes without a gap also show that the refused second activation used none up.
  QStringList codes;
  for (int i = 0; i < tape.size(); ++i) {
    const auto m = kpkLine.match(tape[i]);
    if (!m.hasMatch()) continue;
    codes << m.captured(1);
    ASSERT_LT(i + 1, tape.size());
    EXPECT_TRUE(tape[i + 1].startsWith(QStringLiteral("ДОК. "))) << tape[i + 1].toStdString();
  }
  // activation, receipt, Z report
  EXPECT_EQ(codes, (QStringList{"00000001", "00000002", "00000003"}));
  EXPECT_TRUE(tape.contains(QStringLiteral("АКТИВИЗАЦИЯ ЭКЛЗ")));
}

TEST_F(Eklz, ReportsOverDatesAndShiftsTotalTheDocumentsIssued) {
  twoShifts();
  // One report over an interval. kind is the index in the radio group, 0 for the short report and
  // 1 for the full one, and goes out as the first argument in sent.
  struct Case {
    const char* item;
    const char* first;
    const char* last;
    int kind;
    QStringList sent;
    QStringList totals;  // the lines ending the report
    int shiftLines;      // Z reports listed in a full report
  };
  const Case cases[] = {
      {"N128",
       "03.05.2024",
       "04.05.2024",
       1,
       {"1", "030524", "040524"},
       {"СМЕН 2", "ИТОГО ПРОДАЖ =139.50", "ИТОГО ПОКУПОК =28.50"},
       2},
      {"N128",
       "03.05.2024",
       "03.05.2024",
       0,
       {"0", "030524", "030524"},
       {"СМЕН 1", "ИТОГО ПРОДАЖ =128.50", "ИТОГО ПОКУПОК =28.50"},
       0},
      {"N128",
       "05.05.2024",
       "31.12.2024",
       0,
       {"0", "050524", "311224"},
       {"СМЕН 0", "ИТОГО ПРОДАЖ =0.00", "ИТОГО ПОКУПОК =0.00"},
       0},
      {"N129",
       "2",
       "2",
       1,
       {"1", "2", "2"},
       {"СМЕН 1", "ИТОГО ПРОДАЖ =11.00", "ИТОГО ПОКУПОК =0.00"},
       1},
      // the low 16 bits of 65537
      {"N129",
       "65537",
       "1000",
       0,
       {"0", "1", "1000"},
       {"СМЕН 2", "ИТОГО ПРОДАЖ =139.50", "ИТОГО ПОКУПОК =28.50"},
       0},
  };
  // All cases read the same two shifts, since printing a report leaves the archive's totals as
  // they were. The messages are cleared and the tape marked for each case, so every check sees its
  // own report.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.first + ".." + c.last);
    ui.messages.clear();
    const size_t from = mark();
    fillInterval(QString::fromUtf8(c.first), QString::fromUtf8(c.last), c.kind);
    trigger(c.item);
    EXPECT_EQ(ui.texts(), QStringList{});
    const auto sent = received(std::string(c.item) == "N128" ? "75" : "76");
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.sent);
    const QStringList tape = printedSince(from);
    ASSERT_GE(tape.size(), 4);
    // The totals are the three lines ahead of the last one, which is not compared. The size check
    // above keeps the start index from going negative.
    EXPECT_EQ(tape.mid(tape.size() - 4, 3), c.totals);
    EXPECT_EQ(tape.filter(QRegularExpression(QStringLiteral("^Z-ОТЧЕТ СМЕНА"))).size(),
              c.shiftLines);
  }
  // What the last case of each kind left behind: 65537 was stored as 1, and the date comes from
  // the third case, because the shift reports do not touch the dates.
  EXPECT_EQ(UseInfo.Num1, 1);
  EXPECT_EQ(UseInfo.Num2, 1000);
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 5));
}

TEST_F(Eklz, ShiftTotalsAndControlTapeOfOneShift) {
  twoShifts();
  size_t from = mark();
  fillNumber(QStringLiteral("1"));
  trigger("N147");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(numberLabel, QStringLiteral("Номер смены"));
  EXPECT_EQ(numberHelp, 1204);
  QStringList tape = printedSince(from);
  // Six sums by document type, then the two results: 150.50 - 2.00 - 20.00 + 0.00 = 128.50 and
  // 30.00 - 1.50 = 28.50.
  for (const char* line : {"ИТОГИ СМЕНЫ ЭКЛЗ 00001", "ПРОДАЖА =150.50", "СТОРНО ПРОДАЖИ =2.00",
                           "ВОЗВРАТ =20.00", "СТОРНО ВОЗВРАТА =0.00", "ПОКУПКА =30.00",
                           "СТОРНО ПОКУПКИ =1.50", "ПРОДАЖИ =128.50", "ПОКУПКИ =28.50"})
    EXPECT_TRUE(tape.contains(QString::fromUtf8(line))) << line;

  // the control tape: every document of the shift with its check code
  from = mark();
  fillNumber(QStringLiteral("1"));
  trigger("N133");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(numberShown, QStringLiteral("1"));  // the box kept its text
  EXPECT_EQ(numberHelp, 1205);
  tape = printedSince(from);
  // Six receipts and the Z report, codes 2 to 8. The activation has code 1 but belongs to no
  // shift, so it is not on this tape.
  EXPECT_TRUE(tape.contains(QStringLiteral("ДОКУМЕНТОВ 7")));
  const QStringList codes =
      tape.filter(QRegularExpression(QStringLiteral("^ЭКЛЗ 0000012345 0000000[2-8] #")));
  EXPECT_EQ(codes.size(), 7);
  // One total line for each receipt; the Z report has none of this form.
  EXPECT_EQ(tape.filter(QStringLiteral("ИТОГ =")).size(), 6);

  // the shift totals take the low 16 bits, the control tape the whole number
  fillNumber(QStringLiteral("65537"));
  trigger("N147");
  fillNumber(QStringLiteral("65537"));
  trigger("N133");
  EXPECT_EQ(received("73").back(), QStringList{"1"});
  EXPECT_EQ(received("74").back(), QStringList{"65537"});
  // Just one refusal for the two requests: 65537 cut to 16 bits is shift 1, which exists, while
  // the control tape asks for a shift 65537 that does not.
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Запрошенные данные не найдены")});
}

// The one-number dialog opens on its box with the last number selected:
// digits typed replace it.
TEST_F(Eklz, TheNumberDialogReopenedTakesTypedDigits) {
  // No registration or activation is needed, because only the argument sent is checked and not the
  // register's reply.
  startProgram();
  // Were the old number not selected, the 3 would be added to the 12 of the first showing. The
  // last case types no digits and sends the 3 again.
  for (const auto& [keys, sent] : {std::pair{"12\r\r", "12"}, {"3\r\r", "3"}, {"\r\r", "3"}}) {
    ui.dialog(ScriptedUi::typing(QString::fromLatin1(keys)));
    trigger("N147");
    EXPECT_EQ(received("73").back(), QStringList{QString::fromLatin1(sent)}) << keys;
  }
}

TEST_F(Eklz, DocumentByCheckCodePrintedAndAsLinesAndTheLastCheckCode) {
  twoShifts();
  size_t from = mark();
  // Code 1 is the activation, so code 2 is the first sale, of 100.00.
  fillNumber(QStringLiteral("00000002"));
  trigger("N130");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(numberLabel, QStringLiteral("Номер КПК"));
  EXPECT_EQ(numberHelp, 1208);
  EXPECT_EQ(received("77").back(), QStringList{"00000002"});  // as typed
  QStringList tape = printedSince(from);
  EXPECT_TRUE(tape.contains(QStringLiteral("ДОКУМЕНТ ПО КПК 00000002")));
  EXPECT_TRUE(tape.contains(QStringLiteral("ИТОГ =100.00")));

  // as lines in the list window
  QStringList lines;
  QString caption;
  // Code 4 is the storno sale of 2.00, the third receipt of shift 1; here the number is given
  // without leading zeros.
  fillNumber(QStringLiteral("4"));
  ui.dialog([&](QDialog& d) {
    auto& f = dynamic_cast<TForm116&>(d);
    caption = f.windowTitle();
    lines = f.lines();
    return mrOk;
  });
  trigger("N35");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(numberHelp, 1208);  // N35 keeps the help context of the last use
  EXPECT_EQ(caption, QStringLiteral("Документ по номеру КПК из ЭКЛЗ"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].simplified(), QStringLiteral("СТОРНО ПРОДАЖИ СМЕНА 00001"));
  EXPECT_EQ(lines[1].simplified(), QStringLiteral("ИТОГ =2.00"));
  EXPECT_TRUE(lines[3].simplified().startsWith(QStringLiteral("ЭКЛЗ 0000012345 00000004 #")));
  // the same check value as on the receipt
  EXPECT_TRUE(printedSince(0).contains(lines[3].simplified()));

  // an answer of five fields shows the window empty
  emu->answerDataFields(0, 1);
  fillNumber(QStringLiteral("4"));
  ui.dialog([&](QDialog& d) {
    lines = dynamic_cast<TForm116&>(d).lines();
    return mrOk;
  });
  trigger("N35");
  // The window comes up even with nothing to list, so the empty lines are those of a real showing;
  // lines was filled before and had to be replaced.
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Документ по номеру КПК из ЭКЛЗ"));
  EXPECT_TRUE(lines.isEmpty());

  // the last check code
  readValues();
  // The second Z report has code 11. The requests made in between have taken no codes of their
  // own.
  trigger("N23");
  EXPECT_EQ(values, QStringList{"00000011"});
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Последний номер КПК"));
  EXPECT_EQ(ui.texts(), QStringList{});
}

TEST_F(Eklz, CheckCodeThatDoesNotConvertWarnsAndShowsTheDialogAgain) {
  twoShifts();
  // Too many digits, nothing at all, a sign of either kind and a blank inside. They are put in
  // with setText, which passes by the key filter of the box, so the conversion itself has to
  // refuse them.
  for (const char* bad : {"100000000", "", "-5", "+5", "1 2"}) {
    SCOPED_TRACE(bad);
    for (const char* item : {"N130", "N35"}) {
      if (std::string(item) == "N35" && std::string(bad) == "100000000") continue;  // no range
      ui.messages.clear();
      const size_t sent = emu->receivedCommands().size();
      // Two showings are scripted: the first is accepted with the bad text and brings the warning,
      // the second cancels. Without the second script the repeated dialog would have no answer.
      fillNumber(QString::fromUtf8(bad));
      fillNumber(QString(), mrCancel);
      trigger(item);
      EXPECT_EQ(ui.texts(), QStringList{kConvertError});
      // Recorded at the second showing, before its script emptied the box.
      EXPECT_EQ(numberShown, QString::fromUtf8(bad));  // again as the user left it
      // The count has not moved: the bad text was stopped in the program and no command reached
      // the register.
      EXPECT_EQ(emu->receivedCommands().size(), sent);
    }
  }
  // a number beyond the archive is the register's refusal
  ui.messages.clear();
  // Eight digits convert, so this one is sent, unlike the nine digits above.
  fillNumber(QStringLiteral("99999999"));
  trigger("N130");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Запрошенные данные не найдены")});
}

TEST_F(Eklz, CorrectionsAndTheirResetByPaymentType) {
  twoShifts();
  readValues();
  trigger("N1");
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Суммы коррекций из ЭКЛЗ"));
  // The storno sums of both shifts: sale 2.00, purchase 1.50, return 1.00. The fourth value has no
  // document behind it here.
  EXPECT_EQ(values, (QStringList{"2.00", "1.50", "1.00", "0.00"}));
  EXPECT_EQ(received("0A").size(), 1u);

  // Queues the payment type for the dialog and opens it in one go; whether the register took the
  // type is left to the caller to check.
  const auto reset = [&](const QString& payment) {
    ui.dialog([payment](QDialog& d) {
      dynamic_cast<TForm37&>(d).Edit4->setText(payment);
      return mrOk;
    });
    trigger("N109");
  };
  reset(QStringLiteral("1"));  // nothing was paid by credit
  readValues();
  trigger("N1");
  EXPECT_EQ(values, (QStringList{"2.00", "1.50", "1.00", "0.00"}));
  EXPECT_EQ(Form37->windowTitle(), QStringLiteral("Вид платежа для коррекций"));
  // The receipts of twoShifts were paid in cash, so only type 0 clears their corrections.
  reset(QStringLiteral("0"));
  readValues();
  trigger("N1");
  EXPECT_EQ(values, (QStringList{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(ui.texts(), QStringList{});
  // one byte, the payment type
  EXPECT_EQ(received("0B").back(), QStringList{QStringLiteral("\x10@")});
  // Only the register objects to 16: the dialog lets it through, and the text shown is the refusal
  // that came back.
  reset(QStringLiteral("16"));
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Неверный или отсутствующий параметр команды")});
}

TEST_F(Eklz, ClosingTheArchiveNeedsYesThenAPressOfNo) {
  twoShifts();
  using B = QMessageBox;
  const int enter = Qt::Key_Return, esc = Qt::Key_Escape, closeBox = ScriptedUi::kCloseBox;
  // The one case that closes the archive has to stay last, since the cases before it expect no 71
  // received at all. Esc, Enter and the close box on the second question must not pass for a press
  // of No.
  const struct {
    const char* what;
    std::function<void()> script;
    int questions;
    bool sent;
  } cases[] = {
      {"No", [&] { ui.answer(B::No); }, 1, false},
      {"Esc", [&] { ui.pressKey(esc); }, 1, false},
      {"Yes, Yes", [&] { ui.answer(B::Yes).answer(B::Yes); }, 2, false},
      {"Enter, Enter", [&] { ui.pressKey(enter).pressKey(enter); }, 2, false},
      {"Yes, Esc", [&] { ui.answer(B::Yes).pressKey(esc); }, 2, false},
      {"Yes, close box", [&] { ui.answer(B::Yes).pressKey(closeBox); }, 2, false},
      {"Yes, No", [&] { ui.answer(B::Yes).answer(B::No); }, 2, true},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    // Queues the answers, so it has to run before trigger opens the first question.
    c.script();
    trigger("N142");
    const QStringList asked = {kCloseFirst, kCloseSecond};
    // The texts asked are the first one or both, in this order: a refusal at the first question
    // must keep the second from appearing.
    EXPECT_EQ(ui.texts(), asked.mid(0, c.questions)) << c.what;
    EXPECT_EQ(countCode("71"), c.sent ? 1 : 0) << c.what;
  }
  // No question came up beyond those the scripts had an answer for.
  EXPECT_EQ(ui.unscripted, 0);
  // the archive takes nothing more; its reports still read it
  ui.messages.clear();
  trigger("N131");
  ui.answer(QMessageBox::Yes).answer(QMessageBox::No);
  trigger("N142");
  // Four texts are expected in a row: the refusal of the activation, the two questions, and the
  // refusal of the second closing. The first and the last are compared.
  EXPECT_EQ(ui.texts().mid(0, 1), QStringList{refusalText("Архив ЭКЛЗ закрыт")});
  EXPECT_EQ(ui.texts().last(), refusalText("Архив ЭКЛЗ закрыт"));
  ui.messages.clear();
  const size_t from = mark();
  trigger("N146");
  EXPECT_EQ(ui.texts(), QStringList{});
  // Sales of both shifts together, 128.50 + 11.00, still read from the closed archive.
  EXPECT_TRUE(printedSince(from).contains(QStringLiteral("ИТОГО ПРОДАЖ =139.50")));
}

TEST_F(Eklz, RefusedBeforeActivation) {
  startProgram();
  trigger("N131");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("ККТ не фискализирована")});
  ui.messages.clear();
  for (const char* item : {"N146", "N23", "N1"}) {
    trigger(item);
  }
  // One refusal for each of the three items, and the activation itself was refused above for want
  // of a registration.
  EXPECT_EQ(ui.texts(), QStringList(3, refusalText("ЭКЛЗ не активизирована")));
  EXPECT_EQ(ui.dialogsShown, QStringList{});  // no answer window
}

TEST_F(Eklz, LongReportWaitsAndCanBeInterrupted) {
  twoShifts();
  emu->setLineMs(60);  // the archive is read past the report pair's second
  fillNumber(QStringLiteral("2"));
  bool polling = false;
  ui.dialog([&](QDialog& d) {
    polling = dynamic_cast<TForm53&>(d).Timer1->isActive();
    // The window runs its own event loop instead of being answered at once, so it closes only when
    // the operation ends.
    return d.exec();
  });
  trigger("N133");
  EXPECT_TRUE(polling);
  EXPECT_EQ(ui.dialogsShown.last(), QStringLiteral("Ожидание окончания операции"));
  EXPECT_EQ(ui.texts(), QStringList{});
  EXPECT_EQ(receivedCodes().back(), "00");

  // Five seconds leave ample time for the Esc pressed 300 ms after the window opens.
  emu->makeLong(0x76, 5000);
  fillInterval(QStringLiteral("1"), QStringLiteral("2"), 0);
  ui.dialog([](QDialog& d) {
    // Armed before exec, which does not return until the window closes. The dialog is the timer's
    // context object, so the shot is dropped if the dialog is destroyed first.
    QTimer::singleShot(300, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
    return d.exec();
  });
  trigger("N129");
  EXPECT_EQ(ui.texts(), QStringList{refusalText("Операция прервана")});
  const std::string raw = emu->receivedRaw();
  const size_t esc = raw.find('\x1b');
  ASSERT_NE(esc, std::string::npos);
  // find gives the first occurrence, so this holds only when the pair follows the Esc byte
  // directly and was not received before it.
  EXPECT_EQ(raw.find("\x10\x36"), esc + 1);
}

TEST_F(Eklz, ReportDialogStartsFromTheIntervalsAndKeepsThemOverARestart) {
  twoShifts();
  // Different from the dates typed below, so that a date stored by mistake would show.
  UseInfo.Date1 = DateValue(QDate(2024, 5, 1));
  UseInfo.Date2 = DateValue(QDate(2024, 5, 2));
  // The first date is good and the second is not: the warning brings the dialog back, and the
  // second showing is cancelled.
  fillInterval(QStringLiteral("03.05.2024"), QStringLiteral("x"), 1);
  fillInterval(QStringLiteral("03.05.2024"), QStringLiteral("04.05.2024"), 1, mrCancel);
  trigger("N128");
  EXPECT_EQ(ui.texts(), QStringList{kConvertError});
  // neither date stored when one does not convert
  EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 1));
  EXPECT_EQ(intervalShown, (QStringList{"Дата(dd.MM.yyyy)", "03.05.2024", "x"}));
  EXPECT_EQ(numberHelp, 1206);
  EXPECT_EQ(Form98->RadioGroup1->itemIndex(), 1);  // the choice stays

  fillInterval(QStringLiteral("03.05.2024"), QStringLiteral("04.05.2024"), 0);
  trigger("N128");
  fillInterval(QStringLiteral("70000"), QStringLiteral("12"), 0);
  trigger("N129");
  EXPECT_EQ(intervalShown.value(0), QStringLiteral("  Номера смен  "));
  EXPECT_EQ(numberHelp, 1207);
  // The file is read after the program has ended, so the intervals must have been written by then.
  // 70000 went in as 70000 - 65536 = 4464.
  stopProgram();
  IniFile ini(iniPath);
  EXPECT_EQ(ini.readString("Inspector", "Date1", ""), QStringLiteral("03.05.2024"));
  EXPECT_EQ(ini.readString("Inspector", "Date2", ""), QStringLiteral("04.05.2024"));
  EXPECT_EQ(ini.readString("Inspector", "Num1", ""), QStringLiteral("4464"));
  // Emptied, so that the dialogs after the restart can have their texts only from the settings
  // file.
  UseInfo = TUseInfo{};
  startProgram();
  // The script notes the texts the dialog opened with, then empties the boxes and cancels; the
  // cancel keeps the empty texts from being used.
  fillInterval(QString(), QString(), 0, mrCancel);
  trigger("N128");
  EXPECT_EQ(intervalShown.mid(1), (QStringList{"03.05.2024", "04.05.2024"}));
  fillInterval(QString(), QString(), 0, mrCancel);
  trigger("N129");
  EXPECT_EQ(intervalShown.mid(1), (QStringList{"4464", "12"}));
}

TEST_F(Eklz, NumberDialogKeys) {
  startProgram();
  TForm100& f = *Form100;
  f.Edit3->clear();
  // The letter and the minus are dropped, which leaves 123.
  QTest::keyClicks(f.Edit3, QStringLiteral("12a-3"));
  QTest::keyClick(f.Edit3, Qt::Key_Backspace);  // refused too
  EXPECT_EQ(f.Edit3->text(), QStringLiteral("123"));
  // a paste keeps the digits only
  QApplication::clipboard()->setText(QStringLiteral(" -5x"));
  // The paste goes in at the cursor, behind 123, and only its 5 survives.
  QTest::keyClick(f.Edit3, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Edit3->text(), QStringLiteral("1235"));
  f.Edit3->setText(QString(12, u'1'));
  // The box holds ten characters, and setText is cut to that as well.
  EXPECT_EQ(f.Edit3->text().size(), 10);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Параметры запроса документа"));
  EXPECT_EQ(Form98->windowTitle(), QStringLiteral("Параметры запроса к ЭКЛЗ"));
  EXPECT_EQ(Form98->RadioGroup1->items(), (QStringList{"краткий ", "полный"}));
  EXPECT_EQ(Form98->Edit3->maxLength(), 10);
}

// The interval dialogs take their own input (the kind of report, the date
// of the time report) after the two boxes and before the buttons.
TEST_F(Eklz, IntervalDialogsTabThroughEveryInputBeforeTheButtons) {
  startProgram();
  // The focus chain of a window is a ring with no end of its own, so the walk stops after count
  // widgets. Widgets that Tab does not stop at, such as labels, are passed over.
  auto chain = [](QWidget* first, int count) {
    QList<QWidget*> order;
    for (QWidget* w = first; order.size() < count; w = w->nextInFocusChain())
      if (w->focusPolicy() & Qt::TabFocus) order << w;
    return order;
  };
  TForm98& r = *Form98;
  EXPECT_EQ(chain(r.Edit3, 6), (QList<QWidget*>{r.Edit3, r.Edit4, r.RadioGroup1->button(0),
                                                 r.RadioGroup1->button(1), r.Button1, r.Button2}));
  TForm117& j = *Form117;
  EXPECT_EQ(chain(j.Edit3, 5), (QList<QWidget*>{j.Edit3, j.Edit4, j.Edit1, j.Button1, j.Button2}));
}

TEST_F(Eklz, MenuHoldsItsItemsInOrderWithTheHiddenOnes) {
  startProgram();
  QStringList captions;
  // actions() lists hidden items too, so the marked captions show that they keep their places in
  // the menu.
  for (QAction* a : Form1->menu(MenuEklz)->actions())
    captions << (a->isSeparator()
                     ? QStringLiteral("-")
                     : a->text() + (a->isVisible() ? QString() : QStringLiteral(" (hidden)")));
  EXPECT_EQ(captions,
            (QStringList{"Активизация", "Закрытие архива", "-", "Итог активизации", "Итоги смены",
                         "Контрольная лента", "Отчет по датам", "Отчет по номерам смен",
                         "Запрос документа", "-", "Запрос последнего КПК", "Запрос Документа (Эл)",
                         "Запрос коррекций (hidden)", "Сброс коррекций (hidden)"}));
  EXPECT_EQ(Form1->item(QStringLiteral("N35"))->property("helpContext").toInt(), 1210);
  EXPECT_EQ(Form1->item(QStringLiteral("N1"))->shortcut(), QKeySequence());
}

}  // namespace
