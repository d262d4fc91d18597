// Whole receipts as a user issues them: the wizard, tenders in cash and by
// card, the card-payment slip printed after the closing, refusals that stop
// the wizard, and the samples kept from run to run.
#include "ReceiptsFixture.h"

#include "DocSections.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Unit107.h"
#include "Unit108.h"
#include "Unit113.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "kktdrv_errors.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>

#include <optional>

namespace {

const QString kConvertError = QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!");

QString refusal(const char* text) {
  return QStringLiteral("Ошибка при выполнении команды (") + QString::fromUtf8(text) +
         QStringLiteral(").");
}

class ReceiptFlow : public ReceiptsFixture {
protected:
  // The data of the last FreeDoc frame, its escapes undone.
  QByteArray freeDocData() const {
    const auto frames = receivedFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      if (it->code == 0x1C && it->args.size() == 1) return unescaped(it->args[0]);
    return {};
  }
  // Command codes of the frames in the protocol list, in order.
  QStringList protocolCodes() const {
    QStringList codes;
    for (const QString& l : protocol())
      if (l.startsWith(QStringLiteral(">****"))) codes << l.mid(6, 2);
    return codes;
  }
  // The printed lines from the first one equal to text on.
  std::vector<QString> tapeFrom(const QString& text) const {
    std::vector<QString> lines;
    for (const std::string& l : emu->printed()) {
      const QString line = QString::fromStdString(l);
      if (lines.empty() && line != text) continue;
      lines.push_back(line);
    }
    return lines;
  }

  // Dialog scripts of the steps; each answer window is closed with its button.
  void opening() { ui.dialog(press(mrOk)).dialog(press(mrOk)); }
  void sale(const char* count = "2") {
    ui.dialog(fill<TForm5>([count](TForm5& f) { f.Edit5->setText(QString::fromLatin1(count)); }))
        .dialog(press(mrOk));
  }
  void total() { ui.dialog(press(mrOk)).dialog(press(mrOk)); }
  void tender(int payType, const char* sum, bool answered = true) {
    ui.dialog(fill<TForm7>([=](TForm7& f) {
      f.Edit3->setText(QString::number(payType));
      f.Edit1->setText(QString::fromLatin1(sum));
      f.Edit2->setText(QStringLiteral("VISA"));
    }));
    if (answered) ui.dialog(press(mrOk));
  }
  // Open, sell two at 10.50 and total: 21.00 due.
  void openSaleTotal() {
    opening();
    sale();
    total();
    item("N10")->trigger();
    item("N139")->trigger();
    item("N12")->trigger();
  }
};

TEST_F(ReceiptFlow, WholeReceiptThroughTheWizardWithACardAndACashTender) {
  startProgram();
  // the wizard: opening, sale, total, a card tender of less than the sum; its
  // closing is refused while 6.00 are still due
  opening();
  sale();
  total();
  tender(2, "15");
  item("N9")->trigger();
  EXPECT_EQ(ui.dialogsShown,
            (QStringList{"Открытие документа на чековой ленте", "Ответ на команду открытия документа",
                         "Параметры товара", "Ответ на команду продажи", "Итог документа",
                         "Ответ на команду итога", "Расчет операции", "Ответ на команду расчета"}));
  EXPECT_FALSE(ui.pending());
  EXPECT_EQ(ui.texts(), QStringList{refusal("Документ оплачен не полностью")});
  EXPECT_EQ(answerValue("TForm73", 0), "1");
  EXPECT_EQ(answerValue("TForm74", 0), "21.00");
  EXPECT_EQ(answerValue("TForm74", 1), "21.00");
  EXPECT_EQ(answerValue("TForm75", 0), "21.00");
  EXPECT_EQ(answerValue("TForm76", 0), "6.00");
  EXPECT_EQ(answerValue("TForm76", 1), "0.00");
  EXPECT_EQ(UseInfo.TenderSum.str(), "15.00");  // the slip's rule, kept in the samples
  EXPECT_TRUE(SlipPending);
  EXPECT_EQ(countCode("1C"), 0);  // a refused closing prints no slip

  // the rest in cash, with change, and the closing from the menu
  tender(0, "10");
  item("N13")->trigger();
  EXPECT_EQ(answerValue("TForm76", 0), "0.00");
  EXPECT_EQ(answerValue("TForm76", 1), "4.00");
  EXPECT_EQ(UseInfo.TenderSum.str(), "10");
  item("N14")->trigger();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(SlipPending);

  // the protocol holds the commands that CheckDllResult logged; the slip's
  // two calls are not among them
  EXPECT_EQ(protocolCodes(), (QStringList{"10", "11", "13", "15", "1A", "15", "1A"}));
  EXPECT_EQ(sentCodes(), (std::vector<std::string>{"10", "11", "13", "15", "1A", "15", "1A", "1C",
                                                    "1D"}));

  // the slip file, byte for byte, and what FreeDoc sent
  const QByteArray file = TempFiles::get(CardSlipFileName());
  const QList<QByteArray> lines = file.split('\n');
  ASSERT_GT(lines.size(), 2);
  QStringDecoder oem("IBM 866");
  const QString stamp = QString(oem(lines[1])).trimmed();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4}) +(\\d\\d):(\\d\\d)$")).match(stamp);
  ASSERT_TRUE(m.hasMatch()) << stamp.toStdString();
  const QDate date = QDate::fromString(m.captured(1), QStringLiteral("dd.MM.yyyy"));
  EXPECT_LE(qAbs(date.daysTo(QDate::currentDate())), 1);
  const QTime time(m.captured(2).toInt(), m.captured(3).toInt());
  const QByteArray expected =
      SlipBytes(SlipHeadingLines(1, date, time)) +
      SlipBytes(SlipBlockLines({"0018", "00401337", "400000004905", "VISA A0000000031010",
                                "************7777", "Dornev/Oleg", "177766"},
                               "VISA", "15.00")) +
      SlipBytes(SlipEndingLines()) + QByteArray("\x0A\x0A\x0A\x0A\x1B\x69\x1B\x1B", 8);
  EXPECT_EQ(file, expected);
  EXPECT_EQ(freeDocData(), file);
  EXPECT_EQ(lastArgs("1D"), QStringList{});

  // the register printed the receipt, then the slip, then cut the paper
  const std::vector<QString> tape = tapeFrom(" * НАЧАЛО ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *");
  ASSERT_GE(tape.size(), 28u);
  EXPECT_EQ(tape[2], "       ПОДТВЕРЖДЕНИЕ ОПЛАТЫ КАРТОЙ");
  EXPECT_EQ(tape[3], "              К ЧЕКУ: 00001");
  EXPECT_EQ(tape[7], " Карта:                              VISA");
  EXPECT_EQ(tape[10], " СУММА ( РУБ ):                     15.00");
  EXPECT_EQ(tape[22], "  * КОНЕЦ ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *");
  EXPECT_TRUE(tape.back().contains(QStringLiteral("ОТРЕЗ"))) << tape.back().toStdString();
}

TEST_F(ReceiptFlow, EachRefusalOrCancelStopsTheWizard) {
  // the wizard's commands after the opening: sale, total, tender, closing
  const char* const codes[] = {"11", "13", "15", "1A"};
  struct Case {
    int step;         // 0 sale .. 3 closing
    bool cancel;      // the step's dialog cancelled instead of a refusal
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false},
                       Case{0, true}, Case{1, true}, Case{2, true}}) {
    startEmulator();
    writeIni(portSection());
    startProgram();
    ResetCardSlip();
    if (!c.cancel) emu->refuseCommand(c.step + 2, KKT_R_PARAM);  // the opening is the first
    opening();
    // a step before the last is answered in full; the last one is cancelled,
    // or confirmed and then refused (no answer window)
    const std::function<void()> steps[] = {[&] { sale(); }, [&] { total(); },
                                           [&] { tender(2, "21.00"); }, [] {}};
    for (int s = 0; s < c.step; ++s) steps[s]();
    if (c.cancel)
      ui.dialog(press(mrCancel));
    else if (c.step < 3)
      ui.dialog(press(mrOk));
    item("N9")->trigger();

    const std::string where = std::to_string(c.step) + (c.cancel ? " cancelled" : " refused");
    EXPECT_FALSE(ui.pending()) << where;
    std::vector<std::string> expected = {"10"};
    for (int s = 0; s <= c.step - (c.cancel ? 1 : 0); ++s) expected.push_back(codes[s]);
    EXPECT_EQ(sentCodes(), expected) << where;
    EXPECT_EQ(ui.messages.size(), c.cancel ? 0u : 1u) << where;
    EXPECT_EQ(countCode("1C"), 0) << where;  // no slip after a refused closing
    stopProgram();
    ui.messages.clear();
    ui.dialogsShown.clear();
  }
}

TEST_F(ReceiptFlow, OpeningAnswerWithoutANumberGivesTheMessageAndNoWizard) {
  startProgram();
  emu->answerDataFields(0);
  ui.dialog(press(mrOk));
  item("N9")->trigger();
  EXPECT_EQ(ui.dialogsShown, QStringList{"Открытие документа на чековой ленте"});
  ASSERT_EQ(ui.texts(), QStringList{"Ответ не содержит номер документа!"});
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(sentCodes(), std::vector<std::string>{"10"});
  EXPECT_FALSE(SlipStarted());

  // the receipt is open in the register, but no slip was begun for it: a card
  // tender is reported and the closing prints nothing
  ui.messages.clear();
  sale();
  total();
  tender(2, "21.00");
  item("N139")->trigger();
  item("N12")->trigger();
  item("N13")->trigger();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(SlipPending);
  item("N14")->trigger();
  EXPECT_EQ(countCode("1A"), 1);
  EXPECT_EQ(countCode("1C"), 0);
}

TEST_F(ReceiptFlow, PrintedSlipIsNotPrintedAgain) {
  startProgram();
  openSaleTotal();
  tender(1, "21");
  item("N13")->trigger();
  item("N14")->trigger();
  EXPECT_EQ(countCode("1C"), 1);
  // a second closing: the register refuses, nothing printed
  item("N14")->trigger();
  EXPECT_EQ(ui.texts().value(0), refusal("Документ не открыт"));
  // the next receipt's opening answer carries no number, so no slip is
  // begun for it: its closing prints nothing
  emu->answerDataFields(0);
  ui.dialog(press(mrOk));
  sale();
  total();
  tender(0, "25.00");
  for (const char* n : {"N10", "N139", "N12", "N13", "N14"}) item(n)->trigger();
  // and one paid in cash only
  openSaleTotal();
  tender(0, "25.00");
  item("N13")->trigger();
  item("N14")->trigger();
  EXPECT_EQ(answerValue("TForm73", 0), "3");
  EXPECT_EQ(countCode("1A"), 4);
  EXPECT_EQ(countCode("1C"), 1);
  EXPECT_EQ(ui.texts().mid(1), QStringList{"Ответ не содержит номер документа!"});
}

TEST_F(ReceiptFlow, RefusedOpeningKeepsTheSlipOfTheOpenReceipt) {
  startProgram();
  openSaleTotal();
  tender(2, "5");
  item("N13")->trigger();
  const QByteArray slip = TempFiles::get(CardSlipFileName());
  // opening again while the receipt is open: refused, the slip stays
  ui.dialog(press(mrOk));
  item("N10")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{refusal("Открыт документ")});
  EXPECT_TRUE(SlipPending);
  EXPECT_EQ(TempFiles::get(CardSlipFileName()), slip);
  tender(0, "20");
  item("N13")->trigger();
  item("N14")->trigger();
  EXPECT_EQ(countCode("1C"), 1);
  EXPECT_TRUE(freeDocData().startsWith(slip));
  EXPECT_TRUE(freeDocData().contains(StrToOem(JustifySlipLine("СУММА ( РУБ ):", "5.00"))));
}

TEST_F(ReceiptFlow, CancelledReceiptDropsItsSlip) {
  startProgram();
  openSaleTotal();
  tender(2, "10.00");
  item("N13")->trigger();
  EXPECT_TRUE(SlipPending);
  item("N15")->trigger();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(SlipPending);
  openSaleTotal();
  tender(0, "21.00");
  item("N13")->trigger();
  item("N14")->trigger();
  EXPECT_EQ(countCode("1B"), 1);
  EXPECT_EQ(countCode("1A"), 1);
  EXPECT_EQ(countCode("1C"), 0);
}

TEST_F(ReceiptFlow, SlipOfAnEarlierRunIsNeverPrinted) {
  startProgram();
  openSaleTotal();
  tender(2, "10.00");
  item("N13")->trigger();
  const QString earlier = CardSlipFileName();
  stopProgram();  // the receipt stays open in the register
  ResetCardSlip();  // a new run of the program
  EXPECT_FALSE(QFile::exists(earlier));
  startProgram();
  tender(0, "11.00");
  item("N13")->trigger();
  item("N14")->trigger();
  EXPECT_EQ(countCode("1A"), 1);
  EXPECT_EQ(countCode("1C"), 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReceiptFlow, SlipFileRemovedDuringTheReceiptIsReportedAndNothingIsPrinted) {
  startProgram();
  openSaleTotal();
  const QString slip = CardSlipFileName();
  ASSERT_TRUE(QFile::remove(slip));
  tender(2, "21");
  item("N13")->trigger();
  EXPECT_EQ(answerValue("TForm76", 0), "0.00");  // the register took the tender
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.texts()[0].startsWith("Файл " + QDir::toNativeSeparators(slip) + ": "))
      << ui.texts()[0].toStdString();
  EXPECT_EQ(UseInfo.TenderSum.str(), "21");  // no block written, the sum stays as typed
  item("N14")->trigger();
  EXPECT_EQ(countCode("1A"), 1);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_FALSE(QFile::exists(slip));  // no slip without its heading
  EXPECT_EQ(countCode("1C"), 0);
  EXPECT_EQ(countCode("1D"), 0);
}

TEST_F(ReceiptFlow, SeveralCardTendersGiveOneBlockEachAndOnePrint) {
  startProgram();
  openSaleTotal();
  tender(2, "1");
  tender(3, "2,50");
  tender(0, "20");
  for (int i = 0; i < 3; ++i) item("N13")->trigger();
  item("N14")->trigger();
  const QByteArray data = freeDocData();
  EXPECT_EQ(data.count(StrToOem("Номер Операции:")), 2);
  EXPECT_TRUE(data.contains(StrToOem(JustifySlipLine("СУММА ( РУБ ):", "1.00"))));
  EXPECT_TRUE(data.contains(StrToOem(JustifySlipLine("СУММА ( РУБ ):", "2,50.00"))));
  EXPECT_EQ(countCode("1C"), 1);
  EXPECT_EQ(answerValue("TForm76", 1), "2.50");
}

// Three card tenders print a slip longer than the normal answer time: the
// cut waits for its end and reaches the tape; a cut the register refuses is
// reported.
TEST_F(ReceiptFlow, LongSlipIsCutAfterItsEndAndAFailedCutIsReported) {
  startProgram();
  RXmin = 1;
  drv::SetCommTimeout(RXmin, TXmin);
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    emu->setLineMs(0);
    openSaleTotal();
    for (const char* sum : {"1", "2", "3"}) {
      tender(2, sum);
      item("N13")->trigger();
    }
    tender(0, "20");
    item("N13")->trigger();
    emu->setLineMs(30);  // 51 lines and the tail: about 1.6 s
    ui.messages.clear();
    if (refused) emu->refuseCommand(3, KKT_R_MODE);  // closing, slip, cut
    item("N14")->trigger();
    EXPECT_EQ(freeDocData().count(StrToOem("Номер Операции:")), 3);
    const std::vector<std::string> tape = emu->printed();
    ASSERT_FALSE(tape.empty());
    const QString last = QString::fromStdString(tape.back());
    if (refused) {
      EXPECT_EQ(ui.texts(), QStringList{refusal("Команда недопустима в текущем режиме")});
    } else {
      EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('\n').toStdString();
      EXPECT_TRUE(last.contains(QStringLiteral("ОТРЕЗ"))) << tape.back();
    }
    if (refused) {
      EXPECT_FALSE(last.contains(QStringLiteral("ОТРЕЗ"))) << tape.back();
    }
    EXPECT_FALSE(emu->snapshot().longRunning);
  }
}

TEST_F(ReceiptFlow, DiscountAndSubtotalAnswersAreShown) {
  startProgram();
  opening();
  sale();
  item("N10")->trigger();
  item("N139")->trigger();
  ui.dialog(fill<TForm8>([](TForm8& f) {
    f.RadioGroup1->setItemIndex(1);
    f.Edit1->setText("10");
  })).dialog(press(mrOk));
  item("N17")->trigger();
  EXPECT_EQ(answerValue("TForm77", 0), "10.00");
  EXPECT_EQ(answerValue("TForm77", 1), "2.10");
  EXPECT_EQ(answerValue("TForm77", 2), "18.90");
  ui.dialog(fill<TForm6>([](TForm6& f) {
    EXPECT_EQ(f.property("helpContext").toInt(), 707);
  })).dialog(press(mrOk));
  item("N16")->trigger();
  EXPECT_EQ(answerValue("TForm75", 0), "18.90");
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('\n').toStdString();
}

TEST_F(ReceiptFlow, SampleValuesSurviveARestart) {
  startProgram();
  ui.dialog(fill<TForm4>([](TForm4& f) {
    f.RadioGroup1->setItemIndex(4);
    f.Edit2->setText("2");
    f.Edit3->setText("Стол 9");
    f.Edit6->setText("Счет 77");
    f.Memo1->setPlainText("доп\nстроки");
  })).dialog(press(mrOk));
  item("N10")->trigger();
  ui.dialog(fill<TForm5>([](TForm5& f) {
    f.Edit1->setText("Хлеб");
    f.Edit4->setText("3.20");
    f.Edit5->setText("1,5");
    f.Edit7->setText("5");
  })).dialog(press(mrOk));
  item("N139")->trigger();
  ui.dialog(fill<TForm6>([](TForm6& f) { f.Memo1->setPlainText("итог"); })).dialog(press(mrOk));
  item("N12")->trigger();
  ui.dialog(fill<TForm8>([](TForm8& f) {
    f.RadioGroup1->setItemIndex(1);
    f.Edit1->setText("3");
    f.Edit2->setText("");
  }));
  item("N17")->trigger();  // refused after the total; the values are stored all the same
  tender(0, "30", false);  // a purchase in cash needs cash in the drawer: refused
  item("N13")->trigger();
  item("N14")->trigger();
  stopProgram();

  const IniFile ini(iniPath);
  EXPECT_EQ(ini.readInteger("StartDoc", "DocType", -1), 4);
  EXPECT_EQ(ini.readString("StartDoc", "TableNo", ""), "Стол 9");
  EXPECT_EQ(ini.readString("StartDoc", "AdditStart", ""), "доп|строки");
  EXPECT_EQ(ini.readString("ItemDoc", "WareName", ""), "Хлеб");
  EXPECT_EQ(ini.readString("ItemDoc", "Count", ""), "1,5");
  EXPECT_EQ(ini.readInteger("ItemDoc", "WareType", -1), 5);
  EXPECT_EQ(ini.readString("TotalDoc", "AdditTotal", ""), "итог");
  EXPECT_EQ(ini.readString("ComissionDoc", "Sum", ""), "0");
  EXPECT_EQ(ini.readInteger("ComissionDoc", "OType", -1), 1);
  EXPECT_EQ(ini.readString("TenderDoc", "TenderSum", ""), "30");
  EXPECT_EQ(ini.readString("DocNF", "Info0", ""), "ПРОИЗВОЛЬНАЯ СТРОКА 0");

  UseInfo = TUseInfo{};
  startProgram();
  ui.dialog(fill<TForm4>([](TForm4& f) {
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 4);
    EXPECT_EQ(f.Edit2->text(), "2");
    EXPECT_EQ(f.Edit3->text(), "Стол 9");
    EXPECT_EQ(f.Edit6->text(), "Счет 77");
    EXPECT_EQ(f.Memo1->toPlainText(), "доп\nстроки");
  }, mrCancel));
  item("N10")->trigger();
  ui.dialog(fill<TForm5>([](TForm5& f) {
    EXPECT_EQ(f.Edit1->text(), "Хлеб");
    EXPECT_EQ(f.Edit4->text(), "3.20");
    EXPECT_EQ(f.Edit5->text(), "1,5");
    EXPECT_EQ(f.Edit7->text(), "5");
  }, mrCancel));
  item("N139")->trigger();
  ui.dialog(fill<TForm8>([](TForm8& f) {
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(f.Edit1->text(), "3");
    EXPECT_EQ(f.Edit2->text(), "0");
  }, mrCancel));
  item("N17")->trigger();
  EXPECT_FALSE(ui.pending());
}

TEST_F(ReceiptFlow, EveryItemOfTheMenuWorksInOneReceipt) {
  startProgram();
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  opening();
  QTest::keyClick(Form1, Qt::Key_1, Qt::AltModifier);  // "&Открыть..."
  ui.dialog(fill<TForm108>([](TForm108& f) {
    f.Edit8->setText("2");
    f.Edit9->setText("3");
    f.Edit5->setText("1");
  })).dialog(press(mrOk));
  item("N143")->trigger();
  ui.dialog(fill<TForm113>([](TForm113& f) { f.Edit1->setText("1"); }));
  item("N155")->trigger();
  ui.dialog(fill<TForm107>([](TForm107& f) {
    f.Edit4->setText("7");
    f.Edit3->setText("2");
    f.Edit2->setText("50");
    f.Edit1->setText("4600000000017");
  }));
  item("N149")->trigger();
  ui.dialog(fill<TForm6>([](TForm6& f) { f.Memo1->setPlainText("Комментарий"); }));
  item("N108")->trigger();
  sale();
  item("N139")->trigger();
  ui.dialog(fill<TForm8>([](TForm8& f) {
    f.RadioGroup1->setItemIndex(0);
    f.Edit1->setText("5");
  })).dialog(press(mrOk));
  item("N17")->trigger();
  ui.dialog(press(mrOk)).dialog(press(mrOk));
  item("N16")->trigger();
  total();
  item("N12")->trigger();
  tender(2, "32.55");
  item("N13")->trigger();
  item("N14")->trigger();

  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join('\n').toStdString();
  EXPECT_FALSE(ui.pending());
  EXPECT_EQ(answerValue("TForm77", 1), "1.05");
  EXPECT_EQ(answerValue("TForm75", 0), "32.55");
  EXPECT_EQ(sentCodes(), (std::vector<std::string>{"10", "12", "17", "18", "19", "11", "16", "14",
                                                    "13", "15", "1A", "1C", "1D"}));
  QStringList tape;
  for (const std::string& l : emu->printed()) tape << QString::fromStdString(l);
  for (const char* text : {"ОТДЕЛ 2 ТОВАР 3", "НАЛОГ 1", "ШТРИХ-КОД 7: 4600000000017", "Комментарий",
                           "ПОДИТОГ", "ИТОГ", " * НАЧАЛО ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *"})
    EXPECT_TRUE(tape.filter(QString::fromUtf8(text)).size() > 0) << text;
}

}  // namespace

// The register speaks CP866 whichever code page the driver's texts are in:
// with "DOS" the program converts, with "Win" the driver does; the slip is
// CP866 bytes in both and goes to the register unconverted.
TEST_F(ReceiptFlow, TextsReachTheRegisterInItsCodePageWithEitherFlagOem) {
  const QString name = QStringLiteral("Хлеб Дарницкий №1");
  const auto printedLine = [this](const QString& text) {
    for (const std::string& l : emu->printed())
      if (QString::fromStdString(l).contains(text)) return true;
    return false;
  };
  for (int flagOem : {0, 1}) {
    SCOPED_TRACE(flagOem);
    writeIni(portSection(QStringLiteral("FlagOem=%1\n").arg(flagOem)));
    startProgram();
    UseInfo.WareName = name;
    openSaleTotal();
    tender(2, "21");
    item("N13")->trigger();
    item("N14")->trigger();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(lastArgs("11").value(0), name);
    EXPECT_TRUE(printedLine(name));
    const QByteArray slip = freeDocData();
    EXPECT_EQ(slip, readFile(CardSlipFileName()));
    const QByteArray heading = QStringEncoder("IBM 866")(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЛАТЫ КАРТОЙ"));
    EXPECT_TRUE(slip.contains(heading));
    EXPECT_TRUE(printedLine(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЛАТЫ КАРТОЙ")));
    stopProgram();
    emu = nullptr;
    startEmulator();
    ResetCardSlip();
    ui.messages.clear();
  }
}
