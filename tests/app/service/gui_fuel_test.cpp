// The fuel-station forms: created at start-up, never shown; their defaults
// and their keys.
#include "ShellFixture.h"

#include "Startup.h"
#include "Unit104.h"
#include "Unit72.h"
#include "Unit79.h"
#include "Unit87.h"
#include "Unit88.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Checks the fuel-station forms through their global pointers, which are set once startProgram has
// run, with no menu item or queued dialog involved. One test reads the forms as created; the
// others show a form themselves, send keys straight to its widgets and check where the focus goes
// and what closes the form. Those tests begin with showActive, because focus can be checked only
// in an active window.
class FuelFormsTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
  }
  static void showActive(QWidget& w) {
    w.show();
    // hasFocus is true only inside the active window, so the activation is requested and then
    // waited for before a test sends its keys.
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

TEST_F(FuelFormsTest, CreatedWithTheirDefaultsAndNeverShown) {
  ASSERT_TRUE(Form72 && Form79 && Form87 && Form88 && Form104);
  // The forms differ in type; the casts give the list a single element type.
  for (QWidget* w : {static_cast<QWidget*>(Form72), static_cast<QWidget*>(Form79),
                     static_cast<QWidget*>(Form87), static_cast<QWidget*>(Form88),
                     static_cast<QWidget*>(Form104)})
    EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
  EXPECT_EQ(Form72->windowTitle(), "Команда управления ТРК");
  EXPECT_EQ(Form72->Edit1->text(), "1");
  EXPECT_EQ(Form72->RadioGroup1->itemText(), "Доза");
  EXPECT_EQ(Form72->RadioGroup1->items().size(), 8);
  EXPECT_EQ(Form79->Values.size(), 3);
  EXPECT_EQ(Form79->Values[2]->text(), "0");
  EXPECT_EQ(Form88->windowTitle(), "Ответ на команду установки кол-ва остатков НП");
  EXPECT_EQ(Form87->Edit1->text(), "0");
  const QStringList defaults = {"Сигареты", "155-644", "Бакалея", "3.00", "20.00", "шт.", "000"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Form104->Edits[i]->text(), defaults[i]);
  // the forms with no caption buttons stay a fixed size
  EXPECT_EQ(Form104->minimumSize(), Form104->maximumSize());
  EXPECT_FALSE(Form72->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(FuelFormsTest, DispenserCommandKeys) {
  TForm72& f = *Form72;
  showActive(f);
  EXPECT_TRUE(f.Edit2->isEnabled());
  EXPECT_EQ(f.Edit1->selectedText(), "1");  // it opens on its first box
  f.Edit1->end(false);
  QTest::keyClicks(f.Edit1, QStringLiteral("2a-"));
  EXPECT_EQ(f.Edit1->text(), "12");
  f.Edit2->clear();
  f.Edit2->setFocus();
  QTest::keyClicks(f.Edit2, QStringLiteral("1234567"));
  EXPECT_EQ(f.Edit2->text(), "123456");  // at most six characters
  // "Параметры" takes effect when the group loses the focus
  f.RadioGroup1->setItemIndex(1);
  f.RadioGroup1->button(1)->setFocus();
  f.Edit1->setFocus();
  EXPECT_FALSE(f.Edit2->isEnabled());
  EXPECT_EQ(f.Edit2->text(), "0");
  f.RadioGroup1->setItemIndex(2);
  f.RadioGroup1->button(2)->setFocus();
  QTest::keyClick(f.RadioGroup1->button(2), Qt::Key_Tab);
  f.Edit1->setFocus();
  EXPECT_TRUE(f.Edit2->isEnabled());
  QTest::keyClick(f.Edit2, Qt::Key_Return);
  EXPECT_TRUE(f.Button1->hasFocus());
  QTest::keyClick(f.Button1, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(FuelFormsTest, AnyKeyClosesTheDispenserAnswer) {
  showActive(*Form79);
  QTest::keyClick(Form79->Button1, Qt::Key_A);
  EXPECT_FALSE(Form79->isVisible());
  EXPECT_EQ(Form79->result(), mrCancel);
}

TEST_F(FuelFormsTest, StockMemoKeepsEscAndSaleMovesOnWithEnter) {
  TForm87& s = *Form87;
  showActive(s);
  s.Edit1->setFocus();
  QTest::keyClick(s.Edit1, Qt::Key_Return);
  EXPECT_TRUE(s.Edit2->hasFocus());
  QTest::keyClick(s.Edit2, Qt::Key_Return);
  EXPECT_TRUE(s.Memo1->hasFocus());
  // Esc in the memo leaves the form open, while the same key in Edit1 closes it.
  QTest::keyClick(s.Memo1, Qt::Key_Escape);
  EXPECT_TRUE(s.isVisible());
  QTest::keyClick(s.Edit1, Qt::Key_Escape);
  EXPECT_FALSE(s.isVisible());

  TForm104& f = *Form104;
  showActive(f);
  f.Edits[0]->setFocus();
  // Enter in field i - 1 must lead to field i, so the loop starts at 1. The last field, 6, leads
  // to the memo instead.
  for (int i = 1; i < 7; ++i) {
    QTest::keyClick(f.Edits[i - 1], Qt::Key_Return);
    EXPECT_TRUE(f.Edits[i]->hasFocus()) << i;
  }
  QTest::keyClick(f.Edits[6], Qt::Key_Return);
  EXPECT_TRUE(f.Memo1->hasFocus());
  QTest::keyClick(f.Memo1, Qt::Key_Return);
  EXPECT_TRUE(f.Button1->hasFocus());
  EXPECT_EQ(f.Memo1->toPlainText(), "\n");  // the key was not swallowed
  EXPECT_TRUE(f.isVisible());
  f.hide();
}

}  // namespace
