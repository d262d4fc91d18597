// The bill acceptor's window as a user drives it: "Купюроприемник" of
// "&Техник", the real driver, the acceptor's emulator on COM3.
#include "ShellFixture.h"

#include <algorithm>

#include "BillAcceptor.h"
#include "Bills.h"
#include "Dialogs.h"
#include "KktServ.h"
#include "Unit51.h"
#include "kktbill.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

TEST(BillTexts, MaskDigitsAndBillValues) {
  const struct {
    const char* text;
    int mask;
  } masks[] = {{"10000001", 0x81}, {"1", 0x80}, {"", 0}, {"11111111", 0xFF}, {"1x1", 0xA0},
               {"00000011", 0x03}, {"0000000111", 0x01}};
  for (const auto& m : masks) EXPECT_EQ(BillMask(QString::fromUtf8(m.text)), m.mask) << m.text;
  const int values[] = {0, 0, 10, 50, 100, 500, 1000, 5000, 0};
  for (int code = 0; code < 9; ++code) EXPECT_EQ(BillValue(code), values[code]) << code;
}

class BillAcceptorTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ::setenv("KKTDRV_COM3", acceptor.openPty().c_str(), 1);
    startProgram();
  }
  void TearDown() override {
    ShellFixture::TearDown();
    ::unsetenv("KKTDRV_COM3");
  }
  // Opens the window from the menu; f fills and presses it, then it closes.
  void open(const std::function<void(TForm51&)>& f) {
    ui.dialog([f](QDialog& d) {
      f(static_cast<TForm51&>(d));
      return int(mrCancel);
    });
    item("N26")->trigger();
  }
  kktemu::BillAcceptor acceptor;
};

TEST_F(BillAcceptorTest, ThePortIsChosenTheBillsSetAndTheTakenSumAsked) {
  open([&](TForm51& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Управление купюроприемником"));
    EXPECT_EQ(f.ComboBox1->currentText(), QString());  // "COM3" shown, none chosen
    f.Button1->click();
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Не введен номер порта! Проверьте ввод."));
    EXPECT_TRUE(acceptor.receivedCommands().empty());

    f.ComboBox1->setCurrentIndex(0);
    f.RadioGroup1->setItemIndex(2);  // "со сдачей"
    f.Button1->click();
    EXPECT_EQ(acceptor.snapshot().changeMode, 2);

    f.Edit2->setText(QStringLiteral("10000001"));
    f.Edit1->setText(QStringLiteral("1000"));
    f.Button2->click();
    EXPECT_EQ(acceptor.snapshot().mask, 0x81);
    EXPECT_EQ(acceptor.snapshot().limit, 1000);
    f.Edit1->setText(QStringLiteral("10OO"));
    f.Button2->click();  // does not convert: nothing sent
    EXPECT_EQ(acceptor.snapshot().limit, 1000);
    f.Button3->click();
    EXPECT_EQ(acceptor.snapshot().mask, 0);

    f.RadioGroup2->setItemIndex(8);  // "Запрос"
    f.Button4->click();
    f.RadioGroup2->setItemIndex(3);  // "Stack": nothing in escrow
    f.Button4->click();
  });
  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.texts()[1], QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!"));
  EXPECT_EQ(ui.texts()[2], QStringLiteral("Принято купюр на сумму -0"));
  EXPECT_TRUE(ui.texts()[3].startsWith(QStringLiteral("Ошибка при выполнении команды (")));
  EXPECT_EQ(acceptor.receivedCommands().size(), 5u);
  const QStringList p = protocol();  // the acceptor's frames, as the register's are
  EXPECT_TRUE(p.filter(QStringLiteral("41#129#1000<")).size() == 1) << p.join(u'\n').toStdString();
  EXPECT_TRUE(p.filter(QStringLiteral("42#11<")).size() == 1);
}

TEST_F(BillAcceptorTest, TheLoopStacksEveryBillOfferedAddsItUpAndStopsOnStop) {
  for (int code : {4, 2, 7, 4}) acceptor.offer(code);
  acceptor.offer(9);  // no such bill: returned, adds nothing
  QString totalSeen;
  open([&](TForm51& f) {
    f.ComboBox1->setCurrentIndex(0);
    f.Button1->click();
    // "Стоп" once every bill has been taken and the last event acknowledged
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
      const auto s = acceptor.snapshot();
      if (s.offered == 0 && s.state == 0x14) f.Button6->click();
    });
    stopper.start(20);
    f.Button5->click();  // runs until "Стоп"
    totalSeen = f.Label1->text();
    EXPECT_FALSE(AcceptRunning);
  });
  EXPECT_EQ(totalSeen, QStringLiteral("5210"));
  const auto s = acceptor.snapshot();
  EXPECT_EQ(s.taken, 5210u);
  EXPECT_EQ(s.mask, 0);  // the bill types set to none after the loop
  const auto received = acceptor.receivedCommands();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().substr(7), std::string("\x1c") + "0\x1c" + "0");
  // every bill type enabled before the loop; found by its arguments, since a
  // busy machine may make the driver repeat a command
  const std::string enableAll = std::string("\x1c") + "255\x1c" + "5000";
  const auto enabled = std::find_if(received.begin(), received.end(),
                                    [&](const std::string& c) { return c.ends_with(enableAll); });
  EXPECT_TRUE(enabled != received.end() && enabled + 1 != received.end());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BillAcceptorTest, ClosingTheWindowEndsTheLoop) {
  open([&](TForm51& f) {
    f.ComboBox1->setCurrentIndex(1);  // COM4 leads nowhere here
    QTimer::singleShot(300, &f, [&f] { f.reject(); });
    f.Button5->click();
    EXPECT_FALSE(AcceptRunning);
  });
  // "Установить" to COM4 was never pressed: the loop's calls fail, and are
  // reported, without hanging
  EXPECT_FALSE(ui.messages.empty());
  EXPECT_TRUE(acceptor.receivedCommands().empty());
}

}  // namespace
