// The numbers of the receipt dialogs: byte and word fields, the quantity in
// thousandths, the discount percent, and the key rules of their inputs.
#include "Dialogs.h"
#include "Receipts.h"
#include "TempFiles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

namespace {

TEST(ReceiptNumbers, FieldNumbersOutsideTheirRangeDoNotConvert) {
  struct Case {
    const char* text;
    quint32 max;
    std::optional<quint32> value;
  };
  const Case cases[] = {
      {"0", 255, 0u},       {"255", 255, 255u},   {"256", 255, std::nullopt},
      {"300", 255, std::nullopt},                 {"-1", 255, std::nullopt},
      {" 12 ", 255, 12u},   {"", 255, std::nullopt}, {"1a", 255, std::nullopt},
      {"0x10", 255, std::nullopt},                {"65535", 65535, 65535u},
      {"65536", 65535, std::nullopt},             {"99999999999999999999", 65535, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInRange(c.text, c.max), c.value) << c.text;
}

TEST(ReceiptNumbers, QuantityIsTheExactDecimalInThousandths) {
  struct Case {
    const char* text;
    const char* point;
    std::optional<qint32> value;
  };
  const Case cases[] = {
      {"2", ".", 2000},
      {"1.5", ".", 1500},
      {"1.005", ".", 1005},  // no floating-point truncation to 1004
      {"0.001", ".", 1},
      {"2.", ".", 2000},
      {".5", ".", 500},
      {"1,5", ",", 1500},
      {"4.35", ".", 4350},
      {"1,5", ".", std::nullopt},  // not the locale's separator
      {"1.5", ",", std::nullopt},
      {"1.0005", ".", std::nullopt},
      {"-1", ".", std::nullopt},
      {"", ".", std::nullopt},
      {".", ".", std::nullopt},
      {"1.2.3", ".", std::nullopt},
      {"1e3", ".", std::nullopt},
      {"+1", ".", std::nullopt},
      {"2147483.647", ".", 2147483647},
      {"2147483.648", ".", std::nullopt},
      {"2147484", ".", std::nullopt},
      {"99999999999999999999999", ".", std::nullopt},
      {"0", ".", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseQuantity(QString::fromLatin1(c.text), QString::fromLatin1(c.point)), c.value)
        << c.text << " with " << c.point;
}

TEST(ReceiptNumbers, DiscountPercentIsInHundredthsAndZeroWhenItDoesNotConvert) {
  struct Case {
    const char* text;
    qint32 value;
  };
  const Case cases[] = {{"2.00", 200}, {"2", 200}, {"2,5", 250}, {"12.34", 1234},
                        {"", 0},       {"abc", 0}, {"1.234", 0}};
  for (const Case& c : cases) EXPECT_EQ(DiscountPercent(c.text), c.value) << c.text;
}

TEST(ReceiptNumbers, FractionIsFullAfterThreeCharacters) {
  EXPECT_FALSE(FractionFull("1.23", "."));
  EXPECT_TRUE(FractionFull("1.234", "."));
  EXPECT_FALSE(FractionFull("1234", "."));
  EXPECT_TRUE(FractionFull("1,234", ".,"));
  EXPECT_FALSE(FractionFull("1,234", "."));
  EXPECT_TRUE(FractionFull(".123", "."));
}

TEST(ReceiptKeys, TypingStopsAtTheLimitButAPresetTextStaysWhole) {
  QLineEdit edit;
  LimitTyping(&edit, 2);
  QTest::keyClicks(&edit, "123");
  EXPECT_EQ(edit.text(), "12");
  edit.setText("300");  // set by the program
  EXPECT_EQ(edit.text(), "300");
  QTest::keyClicks(&edit, "4");
  EXPECT_EQ(edit.text(), "300");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, "45");
  EXPECT_EQ(edit.text(), "34");
  edit.selectAll();
  QTest::keyClicks(&edit, "9");
  EXPECT_EQ(edit.text(), "9");
}

TEST(ReceiptKeys, AMemoCountsALineBreakAsTwo) {
  QPlainTextEdit memo;
  LimitTyping(&memo, 5);
  QTest::keyClicks(&memo, "ab");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClicks(&memo, "cde");
  EXPECT_EQ(memo.toPlainText(), "ab\nc");
  QTest::keyClick(&memo, Qt::Key_Return);
  EXPECT_EQ(memo.toPlainText(), "ab\nc");
}

TEST(ReceiptKeys, AfterThreeFractionCharactersOnlyBackspaceIsTyped) {
  QLineEdit quantity;
  LimitFraction(&quantity, ".", false);
  QTest::keyClicks(&quantity, "1.2345");
  EXPECT_EQ(quantity.text(), "1.234");
  QTest::keyClicks(&quantity, "x");
  EXPECT_EQ(quantity.text(), "1.234");
  QTest::keyClick(&quantity, Qt::Key_Backspace);
  QTest::keyClicks(&quantity, "9");
  EXPECT_EQ(quantity.text(), "1.239");

  QLineEdit percent;
  LimitFraction(&percent, ".,", true);
  percent.setText("2.00");
  QTest::keyClicks(&percent, "5");
  EXPECT_EQ(percent.text(), "2.005");
  QTest::keyClicks(&percent, "5x");
  EXPECT_EQ(percent.text(), "2.005x");  // only digits are held back
}

}  // namespace
