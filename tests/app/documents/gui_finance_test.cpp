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
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QAction* item(const char* name) { return Form1->item(QString::fromLatin1(name)); }

class FinanceCommands : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    start();
  }
  // [Port] lines besides the link to the emulator.
  virtual QString portExtra() const { return {}; }
  void start() {
    writeIni(portSection(portExtra()));
    startProgram();
    UseInfo.AdditCash.clear();
    UseInfo.AdditShift = QStringLiteral("НАЧАЛО СМЕНЫ");
    UseInfo.CashSum = QStringLiteral("1500.00");
  }
  // Command bodies received with this code (two hex digits).
  std::vector<std::string> bodiesOf(const std::string& code) const {
    std::vector<std::string> found;
    for (const std::string& body : emu->receivedCommands())
      if (body.size() >= 7 && body.substr(5, 2) == code) found.push_back(body);
    return found;
  }
};

TEST_F(FinanceCommands, MenuItemsWithTheirShortcutsAndSeparators) {
  struct Row {
    const char* caption;
    const char* name;
    const char* keys;
    int help;
  };
  const Row finance[] = {
      {"&Внесение денег", "N66", "Ctrl+O", 1001},
      {"Изъ&ятие денег", "N67", "Ctrl+W", 1002},
      {nullptr, nullptr, "", 0},
      {"&X-отчет", "X1", "Ctrl+X", 1003},
      {"&Z-отчет", "Z1", "Ctrl+Z", 1004},
      {nullptr, nullptr, "", 0},
      {"&Электронный отчет", "N30", "Ctrl+E", 1005},
      {"&Отчет по видам оплат...", "N31", "", 1006},
      {"&Расширенный отчет", "N32", "", 1007},
      {"Запрос количества чеков", "N24", "", 1008},
  };
  const QList<QAction*> actions = Form1->menu(MenuFinance)->actions();
  ASSERT_EQ(actions.size(), qsizetype(std::size(finance)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    const Row& r = finance[i];
    QAction* a = actions[i];
    EXPECT_EQ(a->isSeparator(), r.caption == nullptr) << i;
    if (!r.caption) continue;
    EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
    EXPECT_EQ(a->objectName(), QString::fromLatin1(r.name));
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.keys))) << r.name;
    EXPECT_EQ(a->property("helpContext").toInt(), r.help) << r.name;
    EXPECT_TRUE(a->isVisible()) << r.name;
  }
  for (const Row& r : {Row{"&Открыть смену", "N63", "", 506},
                       Row{"&Запрос посл.номеров", "N65", "", 508}}) {
    QAction* a = item(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_TRUE(Form1->menu(MenuTechnician)->actions().contains(a));
    EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
    EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_EQ(a->property("helpContext").toInt(), r.help);
  }
}

TEST_F(FinanceCommands, CashDialogStartsEmptyAndResetsItsMemo) {
  UseInfo.AdditCash = QStringLiteral("строка 1|строка 2");
  QString firstSum, firstMemo, secondMemo;
  int firstHelp = 0, secondHelp = 0;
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
  EXPECT_TRUE(bodiesOf("20").empty());
  EXPECT_TRUE(bodiesOf("21").empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FinanceCommands, EmptySumWarnsAndShowsTheDialogAgain) {
  ui.dialog([](QDialog&) { return int(mrOk); });
  ui.dialog([](QDialog&) { return int(mrCancel); });
  item("N66")->trigger();
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сумма не введена!")});
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(ui.dialogsShown.size(), 2);
  EXPECT_TRUE(bodiesOf("20").empty());
}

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
  EXPECT_TRUE(bodiesOf("25").empty());
}

TEST_F(FinanceCommands, UnboundShiftDialogHandlerOnlyShowsTheDialog) {
  ui.dialog([](QDialog& d) {
    static_cast<TForm27&>(d).Memo1->setPlainText(QStringLiteral("текст"));
    return int(mrOk);
  });
  FRS1Click();
  EXPECT_EQ(ui.dialogsShown, QStringList{QStringLiteral("Открытие смены")});
  EXPECT_TRUE(bodiesOf("25").empty());
  EXPECT_TRUE(ui.messages.empty());
}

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
  EXPECT_TRUE(bodiesOf("28").empty());
}

// Normal answer time-out 1 s, long 4 s: a report that takes 1.5 s passes
// only under the long pair, and a command of 1.5 s after it fails only when
// the normal pair is back.
class LongReports : public FinanceCommands {
protected:
  static constexpr int kLongMs = 1500;
  QString portExtra() const override {
    return QStringLiteral("RXmin=1\nTXmin=1\nRXmax=4\nTXmax=2\n");
  }
  // The normal pair is set: a command longer than RXmin gives up running.
  void expectNormalPair(const char* what) {
    emu->makeLong(0x26, kLongMs);
    EXPECT_EQ(drv::call(::GetNumbers), KKT_STILL_RUNNING) << what;
  }
  void restart() {
    stopProgram();
    startEmulator();
    start();
  }
};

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
    if (r.code != 0x22) ASSERT_EQ(drv::call(::ShiftOpen, QString()), 0) << r.name;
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
    ASSERT_EQ(drv::SetCommTimeout(10, 10), 0);  // neither pair of the settings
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
