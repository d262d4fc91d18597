// The key rules of the receipt dialogs' inputs.
#include "Dialogs.h"
#include "TempFiles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Checks a string rule, FractionFull, whose second argument lists the characters taken as
// separator, and two key limits put on edit widgets and tried with simulated key presses. The
// limits act on typed keys, so a text set by the program can exceed them. The tests share no
// state: each builds the widgets it needs.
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
  // One Backspace leaves "30", still at the limit of 2; the second leaves "3", so the 4 fits and
  // the 5 is dropped.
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
  // "ab" and the break already count 2 + 2 = 4, so c fills the limit of 5 and d and e are dropped.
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
