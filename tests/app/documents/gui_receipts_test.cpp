// The menu "&Чек" end to end: the real main window offscreen, the real
// driver, the emulator on a loopback port, dialogs filled by a script.
#include "ReceiptsFixture.h"

#include "IniRdWr.h"
#include "Receipts.h"
#include "Unit107.h"
#include "Unit108.h"
#include "Unit113.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

namespace {

using Receipts = ReceiptsFixture;

// Both dialogs are cancelled, so the test separates the opening of a dialog by its shortcut from
// any exchange with the device.
TEST_F(Receipts, HiddenCreateAndSubtotalFireByTheirShortcuts) {
  startProgram();
  Form1->activateWindow();
  // Qt matches a window shortcut against the active window, so without this wait the key clicks
  // below could go unanswered.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  // Answers are queued before the action that needs them, because a modal dialog holds up the
  // triggering call until it closes. They are used in the order queued.
  ui.dialog(press(mrCancel)).dialog(press(mrCancel));
  QTest::keyClick(Form1, Qt::Key_0, Qt::AltModifier);
  QTest::keyClick(Form1, Qt::Key_7, Qt::AltModifier);
  EXPECT_EQ(ui.dialogsShown, (QStringList{"Открытие документа на чековой ленте", "Итог документа"}));
  EXPECT_TRUE(sentCodes().empty());  // both cancelled
}

TEST_F(Receipts, OpeningDialogComesFromTheSamplesAndSendsWhatWasTyped) {
  // The settings must be on disk before startProgram(), since the dialogs below show values taken
  // from them.
  writeIni(portSection() +
           "[StartDoc]\nDocType=2\nTableNo=7\nPlaceNo=3\nAccountNo=Счет 1\nCopies=2\n"
           "CopiesH=4\nOffsL=21\nAdditStart=первая|вторая\n");
  startProgram();
  ui.dialog(fill<TForm4>([](TForm4& f) {
    EXPECT_EQ(f.windowTitle(), "Открытие документа на чековой ленте");
    EXPECT_TRUE(f.Button3->isHidden());
    // The index counts from zero, so DocType=2 selects the third entry, "Возврат".
    EXPECT_EQ(f.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(f.RadioGroup1->items(), (QStringList{"Продажа", "Сторн.продажа", "Возврат",
                                                   "Сторн.возврат", "Покупка", "Сторн.покупка"}));
    EXPECT_EQ(f.Edit1->text(), "Дорнев");
    EXPECT_EQ(f.Edit2->text(), "2");
    EXPECT_EQ(f.Edit3->text(), "7");
    EXPECT_EQ(f.Edit4->text(), "3");
    EXPECT_EQ(f.Edit6->text(), "Счет 1");
    // The settings keep several lines in one value with "|" between them; the memo shows each part
    // on its own line.
    EXPECT_EQ(f.Memo1->toPlainText(), "первая\nвторая");
    // Form3 holds the extra data of the opening. CopiesH and OffsL come from the settings written
    // above, while the last value, 50, is a default because OffsT is not among them.
    EXPECT_EQ(Form3->Edit1->text(), "4");
    EXPECT_EQ(Form3->Edit3->text(), "21");
    EXPECT_EQ(Form3->Edit4->text(), "50");
    f.RadioGroup1->setItemIndex(0);
    f.Edit2->setText("1");
    f.Edit3->setText("Стол 5");
    f.Edit4->setText("");
    f.Edit6->setText("Счет 2");
    f.Memo1->setPlainText("строка");
  }));
  // A successful opening is followed by a second dialog, so it needs its own queued answer.
  ui.dialog(press(mrOk));  // the document number
  item("N10")->trigger();
  // The arguments follow the order type, copies, table, place, account, extra text. Table is sent
  // as text, so "Стол 5" is accepted, and an empty place still takes up its position.
  EXPECT_EQ(lastArgs("10"), (QStringList{"0", "1", "Стол 5", "", "Счет 2", "строка"}));
  const TUseInfo& u = UseInfo;
  EXPECT_EQ(u.DocType, 0);
  EXPECT_EQ(u.Copies, 1);
  EXPECT_EQ(u.TableNo.str(), "Стол 5");
  EXPECT_EQ(u.AdditStart, "строка");
  EXPECT_EQ(u.CopiesH, 4);  // read back unchanged
  EXPECT_EQ(u.OffsL, 21);
  // The one connection counted here is the one made by startProgram().
  EXPECT_EQ(countCode("01"), 1);  // the operator name did not change: no new connection
}

TEST_F(Receipts, OpeningDialogIsMadeAnewEachTime) {
  startProgram();
  // A dynamic property belongs to one object, so its absence in the second script proves that a
  // new form was built and not the old one shown again.
  ui.dialog(fill<TForm4>([](TForm4& f) { f.setProperty("touched", true); }, mrCancel));
  ui.dialog(fill<TForm4>([](TForm4& f) {
    EXPECT_FALSE(f.property("touched").isValid());
    EXPECT_EQ(f.objectName(), "Form4");
  }, mrCancel));
  EXPECT_FALSE(OpenReceipt());
  EXPECT_FALSE(OpenReceipt());
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_TRUE(sentCodes().empty());  // cancelled: nothing sent
}

// A failed conversion shows the warning and brings the same dialog back, with its texts kept,
// until the input converts or the user cancels. The first two passes fail here and the third goes
// through.
TEST_F(Receipts, NumbersThatDoNotFitBringTheWarningAndTheDialogAgain) {
  startProgram();
  // a byte field given 300, then a word of the extra data that does not convert
  ui.dialog(fill<TForm4>([](TForm4& f) { f.Edit2->setText("300"); }));
  ui.dialog(fill<TForm4>([](TForm4& f) {
    // 300 is above the byte limit of 255. Finding it still in the box shows that the retry does
    // not reload the stored value.
    EXPECT_EQ(f.Edit2->text(), "300");  // kept as typed
    f.Edit2->setText("3");
    // This value is typed in the second pass, which fails on the "x" below, and is checked after
    // the third: input from a failed pass is not lost.
    Form3->Edit2->setText("9");
    Form3->Edit4->setText("x");
  }));
  ui.dialog(fill<TForm4>([](TForm4& f) {
    f.Edit3->setText("после");
    Form3->Edit4->setText("70");
  }));
  ui.dialog(press(mrOk));  // the document number
  item("N10")->trigger();
  EXPECT_EQ(ui.texts().mid(0, 2),
            (QStringList(2, "Не прошло преобразование введенных цифр. Проверьте ввод!")));
  // Three confirmations give one command, so nothing is sent while a number is wrong.
  EXPECT_EQ(countCode("10"), 1);
  EXPECT_EQ(lastArgs("10").mid(0, 3), (QStringList{"0", "3", "после"}));
  EXPECT_EQ(UseInfo.CopiesV, 9);
  EXPECT_EQ(UseInfo.OffsT, 70);
  EXPECT_EQ(UseInfo.Copies, 3);
}

// Fields are converted and stored one after another with no rollback. CopiesH takes 7, then -1
// fails for OffsL, so OffsL stays 20, OffsT stays 50 although 60 is valid, and the table text is
// not reached.
TEST_F(Receipts, FailedConversionStoresOnlyWhatConvertedBefore) {
  startProgram();
  ui.dialog(fill<TForm4>([](TForm4& f) {
    Form3->Edit1->setText("7");
    Form3->Edit3->setText("-1");
    Form3->Edit4->setText("60");
    f.Edit3->setText("не сохранится");
  }));
  // The failure reopens the dialog, and this cancel is what ends the loop and makes OpenReceipt()
  // return false.
  ui.dialog(press(mrCancel));
  EXPECT_FALSE(OpenReceipt());
  EXPECT_EQ(UseInfo.CopiesH, 7);
  EXPECT_EQ(UseInfo.OffsL, 20);
  EXPECT_EQ(UseInfo.OffsT, 50);
  EXPECT_EQ(UseInfo.TableNo.str(), "");
  EXPECT_TRUE(sentCodes().empty());
}

// The new name is compared with the stored one, case included: changing just the first letter to
// lower case reconnects, and repeating that spelling does not. Reconnecting does not depend on the
// opening being accepted, as the later cases are refused with a receipt already open.
TEST_F(Receipts, ChangedOperatorNameReopensTheConnection) {
  startProgram();
  struct Case {
    const char* name;
    bool reconnects;
    bool opens;  // the first opening; the others are refused with the receipt open
  };
  int openings = countCode("01");
  for (const Case& c : {Case{"Дорнев", false, true}, Case{"дорнев", true, false},
                        Case{"дорнев", false, false}, Case{"Петров", true, false}}) {
    ui.dialog(fill<TForm4>([&](TForm4& f) { f.Edit1->setText(QString::fromUtf8(c.name)); }));
    // The document number is asked for after an accepted opening; an answer queued for a refused
    // one would be left over for the next dialog.
    if (c.opens) ui.dialog(press(mrOk));  // the document number
    item("N10")->trigger();
    const int now = countCode("01");
    EXPECT_EQ(now - openings, c.reconnects ? 1 : 0) << c.name;
    openings = now;
    EXPECT_EQ(UseInfo.OperName.str(), QString::fromUtf8(c.name));
  }
  // The emulator holds the name as the bytes it received, in code page 866, so they are decoded
  // before the comparison.
  QStringDecoder oem("IBM 866");
  EXPECT_EQ(QString(oem(QByteArray::fromStdString(emu->snapshot().operatorName))), "Петров");
}

// The ten-character limit applies to typing and not to text set by the program. QLineEdit's own
// maximum length would also cut the 13-character name from the settings, and the cut name would
// then count as changed.
TEST_F(Receipts, OperatorNameIsTypedUpToTenCharactersButALongerOneStaysWhole) {
  writeIni(portSection("OperName=Длинноеимя123\n"));
  startProgram();
  const int openings = countCode("01");
  ui.dialog(fill<TForm4>([](TForm4& f) {
    EXPECT_EQ(f.Edit1->text(), "Длинноеимя123");
    f.Edit1->clear();
    f.show();
    f.Edit1->setFocus();
    QTest::keyClicks(f.Edit1, "ABCDEFGHIJKL");
    EXPECT_EQ(f.Edit1->text(), "ABCDEFGHIJ");
    // Puts the stored name back after the typing check, so that confirming the dialog causes no
    // new connection.
    f.Edit1->setText("Длинноеимя123");
  }));
  ui.dialog(press(mrOk));  // the document number
  item("N10")->trigger();
  EXPECT_EQ(countCode("01"), openings);
  EXPECT_EQ(UseInfo.OperName.str(), "Длинноеимя123");
}

TEST_F(Receipts, AccountNumberBoxShowsItsDefaultWhole) {
  TForm4 f;
  f.Edit6->setText(QStringLiteral("Сбербанк №12345678"));
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // The width is measured in the font actually used, so the check does not depend on the fonts of
  // the machine; the added pixels leave room for the frame and margins.
  const int text = f.Edit6->fontMetrics().horizontalAdvance(f.Edit6->text());
  EXPECT_GT(f.Edit6->width(), text + 8);
  f.Edit6->setText(QString(30, u'0'));  // its 30 characters
  EXPECT_GT(f.Edit6->width(), f.Edit6->fontMetrics().horizontalAdvance(f.Edit6->text()) + 4);
}

TEST_F(Receipts, SaleSendsTheSamplesAndTheQuantityInThousandths) {
  startProgram();
  struct Case {
    const char* count;
    const char* sent;
    // Set where the stored text differs from the typed one. "0000000000002,5" has 15 characters;
    // cut to 14 it loses the 5, and the remaining "2," gives 2000, not 2500.
    const char* stored = nullptr;  // nullptr: the count as typed
  };
  // "." and "," whatever the locale; the quantity comes from the stored
  // Count, cut to its 14 characters
  const QLocale before;
  for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(locale);
    // 1.005 has no exact binary form, and multiplied by 1000 as a double it falls just under 1005,
    // so plain truncation would send 1004. These cases hold the conversion to the exact value.
    for (const Case& c : {Case{"2", "2000"}, Case{"1,5", "1500"}, Case{"1.5", "1500"},
                          Case{"1,005", "1005"}, Case{"1.005", "1005"}, Case{"0,001", "1"},
                          Case{"0000000000002,5", "2000", "0000000000002,"}}) {
      ui.dialog(fill<TForm5>([&](TForm5& f) {
        EXPECT_EQ(f.Edit1->text(), "Сигареты CAMEL");
        EXPECT_EQ(f.Edit3->text(), "БАКАЛЕЯ");
        EXPECT_EQ(f.Edit7->text(), "1");
        f.Edit5->setText(QString::fromLatin1(c.count));
      }));
      item("N139")->trigger();
      EXPECT_EQ(lastArgs("11"), (QStringList{"Сигареты CAMEL", "155-644", "ШТ.", "БАКАЛЕЯ", "",
                                             "10.50", c.sent, "1"}))
          << c.count << " in " << locale.name().toStdString();
      EXPECT_EQ(UseInfo.Count.str(), QString::fromLatin1(c.stored ? c.stored : c.count));
    }
  }
  // The default locale is shared by the whole process, so it is restored for the tests that
  // follow.
  QLocale::setDefault(before);
  EXPECT_FALSE(ui.texts().contains("Не прошло преобразование введенных цифр. Проверьте ввод!"));
}

TEST_F(Receipts, QuantityThatDoesNotConvertBringsTheWarning) {
  startProgram();
  // Refused are a second separator, a negative number, an empty text, a fourth decimal with either
  // separator, and a value too large: 3000000 would be 3000000000 thousandths, above the signed
  // 32-bit maximum of 2147483647.
  for (const char* count : {"1.5.", "-1", "", "1,0005", "1.0005", "3000000"}) {
    ui.dialog(fill<TForm5>([&](TForm5& f) { f.Edit5->setText(QString::fromLatin1(count)); }));
    ui.dialog(press(mrCancel));
    item("N139")->trigger();
    EXPECT_EQ(ui.texts(), QStringList{"Не прошло преобразование введенных цифр. Проверьте ввод!"})
        << count;
    EXPECT_EQ(UseInfo.Count.str(), QString::fromLatin1(count));  // the text is stored
    // Cleared so that the comparison in the next round sees that round's warning alone.
    ui.messages.clear();
  }
  EXPECT_EQ(countCode("11"), 0);
}

TEST_F(Receipts, QuantityTakesAtMostThreeCharactersAfterTheSeparator) {
  startProgram();
  ui.dialog(fill<TForm5>([](TForm5& f) {
    f.show();
    f.Edit5->clear();
    f.Edit5->setFocus();
    QTest::keyClicks(f.Edit5, "12,34567");
    EXPECT_EQ(f.Edit5->text(), "12,345");
    // Deleting a decimal makes room for another, so the limit follows the current text and not the
    // number of keys pressed.
    QTest::keyClick(f.Edit5, Qt::Key_Backspace);
    QTest::keyClicks(f.Edit5, "9");
    EXPECT_EQ(f.Edit5->text(), "12,349");
    f.Edit5->clear();
    QTest::keyClicks(f.Edit5, "7.00015");  // "." as well, whatever the locale
    EXPECT_EQ(f.Edit5->text(), "7.000");
  }, mrCancel));
  item("N139")->trigger();
  EXPECT_EQ(ui.dialogsShown.size(), 1);
}

// 300 does not fit a byte, so the dialog returns. The second script corrects the department alone,
// so the goods name sent comes from the first pass.
TEST_F(Receipts, DepartmentNumberOutOfRangeBringsTheWarningButKeepsTheTexts) {
  startProgram();
  ui.dialog(fill<TForm5>([](TForm5& f) {
    f.Edit1->setText("Хлеб");
    f.Edit7->setText("300");
  }));
  ui.dialog(fill<TForm5>([](TForm5& f) { f.Edit7->setText("12"); }));
  item("N139")->trigger();
  EXPECT_EQ(ui.texts().value(0), "Не прошло преобразование введенных цифр. Проверьте ввод!");
  EXPECT_EQ(UseInfo.WareName.str(), "Хлеб");
  EXPECT_EQ(UseInfo.WareType, 12);
  EXPECT_EQ(lastArgs("11").value(7), "12");
}

TEST_F(Receipts, SaleToADepartmentSendsDepartmentGoodsAndQuantity) {
  startProgram();
  ui.dialog(fill<TForm108>([](TForm108& f) {
    EXPECT_EQ(f.Edit8->text(), "1");
    EXPECT_EQ(f.Edit9->text(), "1");
    f.Edit8->setText("4");
    f.Edit9->setText("6");
    f.Edit5->setText("3");
    f.Memo1->setPlainText("доп");
  }));
  item("N143")->trigger();
  // Department and goods come first here, and the quantity 3 travels as 3000 thousandths, as in
  // the ordinary sale.
  EXPECT_EQ(lastArgs("12"), (QStringList{"4", "6", "10.50", "3000", "ШТ.", "155-644", "доп"}));
  EXPECT_EQ(UseInfo.WareDepart, 4);
  EXPECT_EQ(UseInfo.Ware, 6);
  EXPECT_EQ(UseInfo.AdditItem, "доп");
}

TEST_F(Receipts, SaleToADepartmentMovesFromTheUnitToItsButton) {
  startProgram();
  TForm108& f = *Form108;
  f.show();
  // Keyboard focus is reported for the active window, so the focus checks need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Edit6->setFocus();
  QTest::keyClick(f.Edit6, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Button1);
  f.Memo1->setFocus();
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Edit8);
  // Enter in the memo moves the focus on and must not also insert a line break.
  EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
  f.hide();
}

// The AdditTender value in the settings has no effect on the memo, which keeps the text designed
// into the form.
TEST_F(Receipts, TenderDialogMovesToCancelBeforeTheMemoAndShowsItsDesignedCard) {
  writeIni(portSection() + "[TenderDoc]\nAdditTender=другие данные\n");
  startProgram();
  TForm7& f = *Form7;
  EXPECT_EQ(f.Memo1->toPlainText(),
            "0018;00401337;400000004905;VISA \nA0000000031010;************7777;Dornev/Oleg;177766;");
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Edit2->setFocus();
  QTest::keyClick(f.Edit2, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Button2);
  f.Memo1->setFocus();
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Button1);
  f.hide();
}

TEST_F(Receipts, DiscountSendsThePercentInHundredthsAndAnEmptySumAsZero) {
  startProgram();
  struct Case {
    const char* percent;
    const char* sum;
    int kind;
    QStringList sent;
  };
  // "2.00" and "2" both give 200, so the percent is scaled and not just stripped of its separator.
  // An empty percent and one with three decimals are sent as 0 without a warning, and an empty sum
  // becomes "0" both in the command and in the store.
  const Case cases[] = {
      {"2.00", "", 1, {"1", "200", "0", ""}},
      {"2", "5.00", 0, {"0", "200", "5.00", ""}},
      {"", "1.50", 1, {"1", "0", "1.50", ""}},
      {"1.234", "1.50", 1, {"1", "0", "1.50", ""}},
  };
  for (const Case& c : cases) {
    ui.dialog(fill<TForm8>([&](TForm8& f) {
      f.RadioGroup1->setItemIndex(c.kind);
      f.Edit1->setText(QString::fromLatin1(c.percent));
      f.Edit2->setText(QString::fromLatin1(c.sum));
      f.Memo1->clear();
    }));
    item("N17")->trigger();
    EXPECT_EQ(lastArgs("16"), c.sent) << c.percent;
    EXPECT_EQ(UseInfo.Percent.str(), QString::fromLatin1(c.percent));
    EXPECT_EQ(UseInfo.Sum.str(), c.sent[2]);
    EXPECT_EQ(UseInfo.OType, c.kind);
  }
  // no conversion warning for the percent
  for (const QString& t : ui.texts()) EXPECT_FALSE(t.startsWith("Не прошло преобразование"));
}

TEST_F(Receipts, DiscountPercentTakesDigitsOnly) {
  startProgram();
  TForm8& f = *Form8;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Edit1->clear();
  f.Edit1->setFocus();
  // Typed separators are dropped together with letters, leaving "15".
  QTest::keyClicks(f.Edit1, "1.,a5");
  EXPECT_EQ(f.Edit1->text(), "15");
  f.Edit1->setText("2.00");
  f.Edit1->end(false);
  // Text set by the program may hold a separator. "2.00" has four characters and the limit is
  // five, so the 1 fits and the 2 is refused.
  QTest::keyClicks(f.Edit1, "12");
  EXPECT_EQ(f.Edit1->text(), "2.001");
  f.hide();
}

TEST_F(Receipts, TaxIndexStartsAtZeroEachTime) {
  startProgram();
  ui.dialog(fill<TForm113>([](TForm113& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    f.Edit1->setText("3");
    f.Memo1->setPlainText("налог");
  }));
  // The index returns to 0 on a new opening while the memo keeps its text. 256 is one above the
  // byte range, so this second opening also uses the third script.
  ui.dialog(fill<TForm113>([](TForm113& f) {
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Memo1->toPlainText(), "налог");
    f.Edit1->setText("256");
  }));
  ui.dialog(fill<TForm113>([](TForm113& f) {
    f.Edit1->setText("0");
    f.Memo1->clear();
  }));
  item("N155")->trigger();
  EXPECT_EQ(lastArgs("17"), (QStringList{"3", "налог"}));
  // Checked before the second command, which replaces the stored text with an empty one.
  EXPECT_EQ(UseInfo.AdditTax, "налог");
  item("N155")->trigger();
  EXPECT_EQ(ui.texts().count("Не прошло преобразование введенных цифр. Проверьте ввод!"), 1);
  EXPECT_EQ(lastArgs("17"), (QStringList{"0", ""}));
  EXPECT_EQ(countCode("17"), 2);
}

TEST_F(Receipts, BarcodeSendsItsNumbersAndKeepsTheTexts) {
  startProgram();
  ui.dialog(fill<TForm107>([](TForm107& f) {
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    f.Edit4->setText("2");
    f.RadioGroup2->setItemIndex(3);
    f.RadioGroup3->setItemIndex(1);
    f.Edit3->setText("3");
    f.Edit2->setText("x");
    f.Edit1->setText("4600000000017");
  }));
  // Corrects just the value that failed; the other five arguments sent below are those typed in
  // the first pass.
  ui.dialog(fill<TForm107>([](TForm107& f) { f.Edit2->setText("80"); }));
  item("N149")->trigger();
  EXPECT_EQ(ui.texts().value(0), "Не прошло преобразование введенных цифр. Проверьте ввод!");
  EXPECT_EQ(lastArgs("18"), (QStringList{"2", "3", "1", "80", "3", "4600000000017"}));
  // The barcode text outlasts a successful command and is there at the next opening, which is
  // cancelled so that the count stays at one.
  ui.dialog(fill<TForm107>([](TForm107& f) { EXPECT_EQ(f.Edit1->text(), "4600000000017"); },
                           mrCancel));
  item("N149")->trigger();
  EXPECT_EQ(countCode("18"), 1);
}

// Form6 also serves as the receipt total dialog, so the caption changed for comments must be put
// back afterwards, on confirmation and on cancel alike.
TEST_F(Receipts, CommentUsesTheLinesDialogUnderItsOwnCaption) {
  startProgram();
  ui.dialog(fill<TForm6>([](TForm6& f) {
    EXPECT_EQ(f.windowTitle(), "Коментарии к чеку");
    f.Memo1->setPlainText("спасибо\nза покупку");
  }));
  item("N108")->trigger();
  EXPECT_EQ(Form6->windowTitle(), "Итог документа");
  // The memo's lines are joined with "|", both for sending and for storing.
  EXPECT_EQ(lastArgs("19"), QStringList{"спасибо|за покупку"});
  EXPECT_EQ(UseInfo.AdditComment, "спасибо|за покупку");
  ui.dialog(press(mrCancel));
  item("N108")->trigger();
  EXPECT_EQ(Form6->windowTitle(), "Итог документа");
  EXPECT_EQ(countCode("19"), 1);
}

}  // namespace
