// The card-payment slip: its line forms, the card fields, the bytes of the
// file, and the private file of the run.
#include "CardSlip.h"
#include "IniRdWr.h"
#include "ScopedLocale.h"
#include "ScriptedUi.h"
#include "TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// Seven fields, each ended by a semicolon; the bar inside the fourth is there to be dropped by
// CardFields.
const QString kDesignedMemo = QStringLiteral(
    "0018;00401337;400000004905;VISA |A0000000031010;************7777;Dornev/Oleg;177766;");

// Both forms put one blank in front of a field of forty. Centring adds half of what is left,
// rounded down: 8 letters give 1 + (40 - 8) / 2 = 17 blanks, 39 give only the leading one.
// Justifying fills between the two texts: 6 + 30 + 4 = 40. Texts too long for the field are
// neither cut nor parted, as the 41 and the 25 + 20 cases show.
TEST(SlipLines, CentredAndJustifiedLinesKeepTheLeadingBlankAndFortyColumns) {
  struct Case {
    QString line;
    QString expected;
  };
  const QString t38(38, u'x'), t39(39, u'y'), t41(41, u'z');
  const Case cases[] = {
      {CenterSlipLine(""), QString(21, u' ')},
      {CenterSlipLine("ОДОБРЕНО"), QString(17, u' ') + "ОДОБРЕНО"},
      {CenterSlipLine(t38), u' ' + QString(1, u' ') + t38},
      {CenterSlipLine(t39), u' ' + t39},
      {CenterSlipLine(t41), u' ' + t41},
      {JustifySlipLine("Карта:", "VISA"), " Карта:" + QString(30, u' ') + "VISA"},
      {JustifySlipLine("Клиент:", ""), " Клиент:" + QString(33, u' ')},
      {JustifySlipLine(QString(20, u'a'), QString(20, u'b')), u' ' + QString(20, u'a') + QString(20, u'b')},
      {JustifySlipLine(QString(25, u'a'), QString(20, u'b')), u' ' + QString(25, u'a') + QString(20, u'b')},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
  // A centred line gets no blanks after its text, so its length varies (1 + 1 + 38 here), while a
  // justified one that fits has 41 characters: the blank and the full forty.
  EXPECT_EQ(CenterSlipLine(t38).size(), 40);
  EXPECT_EQ(JustifySlipLine("Терминал:", "00401337").size(), 41);
}

// Five is a least width, not a limit: a six-digit number keeps all its digits.
TEST(SlipLines, ReceiptNumberIsPaddedToFiveDigits) {
  EXPECT_EQ(ZeroPad5(7), "00007");
  EXPECT_EQ(ZeroPad5(0), "00000");
  EXPECT_EQ(ZeroPad5(65535), "65535");
  EXPECT_EQ(ZeroPad5(123456), "123456");
}

// The memo is split at semicolons into exactly seven fields. Missing ones come out empty, and
// those after the seventh (h and i below) are ignored. Bars and control characters vanish without
// a blank in their place, and a memo with no semicolon goes whole into the first field.
TEST(SlipLines, CardFieldsAreCutOutOfTheMemo) {
  struct Case {
    QString memo;
    std::array<QString, 7> fields;
  };
  const Case cases[] = {
      {kDesignedMemo,
       {"0018", "00401337", "400000004905", "VISA A0000000031010", "************7777",
        "Dornev/Oleg", "177766"}},
      {"all in one|line", {"all in oneline", "", "", "", "", "", ""}},
      {"a;b\x01;\tc;;;;g;h;i", {"a", "b", "c", "", "", "", "g"}},
      {"", {}},
      {";;;;;;;", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardFields(c.memo), c.fields) << c.memo.toStdString();
}

// Only a point counts as a decimal mark, so "25,50" still gets ".00". The result is held to 14
// characters: twelve digits leave room for ".0" alone, and fourteen for nothing.
TEST(SlipLines, SumWithoutAPointGetsHundredths) {
  EXPECT_EQ(SlipSum("25"), "25.00");
  EXPECT_EQ(SlipSum("25,50"), "25,50.00");
  EXPECT_EQ(SlipSum("25.5"), "25.5");
  EXPECT_EQ(SlipSum(""), ".00");
  EXPECT_EQ(SlipSum("12345678901234"), "12345678901234");
  EXPECT_EQ(SlipSum("123456789012"), "123456789012.0");
}

// The whole file of one receipt with one card payment, as it is printed.
TEST(SlipLines, FileOfOneCardPaymentByteForByte) {
  const QByteArray bytes = [] {
    const ScopedLocale russian;
    // The seconds are cut, not rounded: 9:07:59 prints as 09:07.
    return SlipBytes(SlipHeadingLines(7, QDate(2024, 3, 5), QTime(9, 7, 59))) +
           SlipBytes(SlipBlockLines(CardFields(kDesignedMemo), "MasterCard", "25.00")) +
           SlipBytes(SlipEndingLines()) + SlipTail();
  }();

  // The card line shows the name passed to SlipBlockLines, not the memo's fourth field, which
  // appears nowhere in the slip.
  const QStringList expected = {
      " * НАЧАЛО ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *",
      " 05.03.2024                         09:07",
      "       ПОДТВЕРЖДЕНИЕ ОПЛАТЫ КАРТОЙ",
      "              К ЧЕКУ: 00007",
      " Номер Операции:                     0018",
      " Терминал:                       00401337",
      " Пункт обслуживания:         400000004905",
      " Карта:                        MasterCard",
      " Номер:                  ************7777",
      " Клиент:                      Dornev/Oleg",
      " СУММА ( РУБ ):                     25.00",
      "",
      "",
      "                 ________",
      "                 ОДОБРЕНО",
      " Код авторизации:                  177766",
      "              ВВЕДЕН ПИН-КОД",
      "",
      "",
      "",
      "             ---------------",
      "             подпись кассира",
      "  * КОНЕЦ ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *",
  };
  QByteArray want;
  for (const QString& l : expected) want += StrToOem(l) + "\r\n";
  // The tail follows the last CR LF directly and has no line end of its own.
  want += QByteArray("\x0A\x0A\x0A\x0A\x1B\x69\x1B\x1B", 8);
  EXPECT_EQ(bytes, want);
  // CP866, not UTF-8: "К ЧЕКУ" is 8A 20 97 85 8A 93
  EXPECT_TRUE(bytes.contains(QByteArray("\x8A\x20\x97\x85\x8A\x93: 00007\r\n")));
  // In UTF-8 the letters from А to п start with the byte D0, which is no Cyrillic letter in CP866,
  // so one unconverted line with such a letter would show here.
  EXPECT_FALSE(bytes.contains("\xD0"));
  // CP866 keeps its small letters in two separate ranges, A0-AF and E0-EF; this word has letters
  // from both.
  EXPECT_EQ(StrToOem("подпись"), QByteArray("\xAF\xAE\xA4\xAF\xA8\xE1\xEC"));
}

// Without a connection: the file steps alone (the driver calls fail quietly).
class SlipFileTest : public ::testing::Test {
protected:
  // UseInfo and the slip's state are globals that outlive a test, so each test starts by clearing
  // both.
  void SetUp() override {
    UseInfo = TUseInfo{};
    ResetCardSlip();
  }
  void TearDown() override { ResetCardSlip(); }
  ScriptedUi ui;
};

TEST_F(SlipFileTest, OpeningMakesAPrivateFileOfThisRun) {
  EXPECT_TRUE(CardSlipFileName().isEmpty());
  BeginCardSlip();
  const QString name = CardSlipFileName();
  ASSERT_FALSE(name.isEmpty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(SlipStarted());
  EXPECT_FALSE(SlipPending);
  const QFileInfo file(name);
  const QFileInfo folder(file.absolutePath());
  EXPECT_TRUE(file.absolutePath().startsWith(QDir::tempPath()));
  // The file lies in a folder of its own below the temporary one, which is why the folder's
  // permissions are checked too.
  EXPECT_NE(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  constexpr auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_FALSE(file.permissions() & groupOrOther);
  EXPECT_FALSE(folder.permissions() & groupOrOther);
  EXPECT_TRUE(TempFiles::get(name).startsWith(StrToOem(" * НАЧАЛО")));

  ResetCardSlip();
  EXPECT_FALSE(QFileInfo::exists(name));
  EXPECT_FALSE(SlipStarted());
}

TEST_F(SlipFileTest, TenderAppendsABlockAndStoresTheSumWithHundredths) {
  BeginCardSlip();
  const QByteArray heading = TempFiles::get(CardSlipFileName());
  UseInfo.TenderSum = "25";
  UseInfo.CardName = "Мир";
  UseInfo.AdditTender = "1;2;3;4;5;6;7;";
  AddCardSlipPayment();
  EXPECT_TRUE(SlipPending);
  // The completed sum is written back to UseInfo, so code that reads it later sees the same text
  // as the slip.
  EXPECT_EQ(UseInfo.TenderSum.str(), "25.00");
  EXPECT_EQ(TempFiles::get(CardSlipFileName()),
            heading + SlipBytes(SlipBlockLines(CardFields("1;2;3;4;5;6;7;"), "Мир", "25.00")));

  // a new opening starts a new file
  BeginCardSlip();
  EXPECT_FALSE(SlipPending);
  // Sizes are compared, not contents: the heading carries a date and time of fixed width, and the
  // minute may change between two openings.
  EXPECT_EQ(TempFiles::get(CardSlipFileName()).size(), heading.size());
}

TEST_F(SlipFileTest, TenderWithoutAnOpeningWritesNothing) {
  UseInfo.TenderSum = "25";
  AddCardSlipPayment();
  EXPECT_FALSE(SlipPending);
  EXPECT_EQ(UseInfo.TenderSum.str(), "25");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(CardSlipFileName().isEmpty());

  // nor after the slip of the last receipt was dropped
  BeginCardSlip();
  const QByteArray heading = TempFiles::get(CardSlipFileName());
  // Unlike ResetCardSlip, dropping leaves the file and its name in place but refuses further
  // payments.
  DropCardSlip();
  AddCardSlipPayment();
  EXPECT_FALSE(SlipPending);
  EXPECT_EQ(TempFiles::get(CardSlipFileName()), heading);
}

TEST_F(SlipFileTest, AFileThatCannotBeWrittenIsReportedWithThePlatformText) {
  BeginCardSlip();
  const QString name = CardSlipFileName();
  ASSERT_TRUE(QFile::remove(name));
  // A folder under the same name makes opening for writing fail whatever rights the user running
  // the test has.
  ASSERT_TRUE(QDir().mkdir(name));  // a folder where the file was
  UseInfo.TenderSum = "5";
  AddCardSlipPayment();
  EXPECT_TRUE(SlipPending);  // the step had set it before the error
  EXPECT_EQ(UseInfo.TenderSum.str(), "5");  // no block written: the sum stays as typed
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith("Файл " + QDir::toNativeSeparators(name) + ": "))
      << ui.messages[0].text.toStdString();
  // Longer than the prefix alone means that a reason follows it; its wording depends on the
  // platform, so it is not compared.
  EXPECT_GT(ui.messages[0].text.size(), ("Файл " + name + ": ").size());

  ui.messages.clear();
  PrintCardSlip();  // reported, and not tried again
  EXPECT_EQ(ui.messages.size(), 1u);
  // A failed print still ends the slip, so the next receipt does not inherit it.
  EXPECT_FALSE(SlipPending);
  EXPECT_FALSE(SlipStarted());
  // The folder was put there by the test itself, so the test takes it away.
  QDir().rmdir(name);
}

// Adding a payment must open only an existing file. If it created one, the slip would hold a
// payment block with no heading above it.
TEST_F(SlipFileTest, ASlipFileThatWentAwayIsNotMadeAgainWithoutItsHeading) {
  BeginCardSlip();
  const QString name = CardSlipFileName();
  ASSERT_TRUE(QFile::remove(name));
  UseInfo.TenderSum = "7";
  AddCardSlipPayment();
  EXPECT_TRUE(SlipPending);
  EXPECT_EQ(UseInfo.TenderSum.str(), "7");
  EXPECT_FALSE(QFileInfo::exists(name));
  PrintCardSlip();
  EXPECT_FALSE(QFileInfo::exists(name));
  // One message comes from the payment and one from the print, which is still tried because the
  // slip was left pending.
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.icon, QMessageBox::Critical);
    EXPECT_TRUE(m.text.startsWith("Файл " + QDir::toNativeSeparators(name) + ": "))
        << m.text.toStdString();
  }
}

}  // namespace
