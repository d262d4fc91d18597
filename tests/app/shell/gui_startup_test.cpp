// Start-up and shut-down, and the driver connection from the settings file.
#include "ShellFixture.h"

#include "DuringCall.h"

#include "AnswerWindow.h"
#include "Connection.h"
#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "SecretStore.h"
#include "Startup.h"
#include "Unit3.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

using StartUpTest = ShellFixture;

const QString kRefusalStart = QStringLiteral("Не прошло подключение DLL-библиотеки ( ");
const QString kRefusalEnd = QStringLiteral(" ). Закончить работу?");
const QString kReconnect =
    QStringLiteral(" Чтобы подключиться снова: Настройки, Параметры связи, Выполнить.");

// A loopback port nobody listens on.
uint16_t closedPort() {
  // The server lives only inside this function, so its listener is gone by the time the program
  // tries the number.
  kktemu::Server s;
  return s.listenTcp();
}

// Opens the file anew, so the keys are those on disk and not those the program holds in memory.
QStringList portKeys(const QString& ini) { return IniFile(ini).keys(QStringLiteral("Port")); }

TEST_F(StartUpTest, NoSettingsFileWarnsOnceUsesDefaultsAndWritesThemAtExit) {
  QFile::remove(iniPath);
  // Answers are used in the order they are queued: Ok goes to the warning about the file, Ignore
  // to the refused connection that follows.
  ui.answer(QMessageBox::Ok).answer(QMessageBox::Ignore);
  startProgram();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Файл параметров отсутствует или испорчен.Будут использованы параметры "
                           "по умолчанию!"));
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
  // the defaults open COM1, which is no port here
  EXPECT_TRUE(ui.messages[1].text.startsWith(kRefusalStart));
  EXPECT_EQ(ui.messages[1].buttons, QMessageBox::Abort | QMessageBox::Ignore);
  EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("COM1"));
  EXPECT_EQ(UseInfo.Baud.str(), QStringLiteral("9600"));
  EXPECT_EQ(UseInfo.OperName.str(), QStringLiteral("Дорнев"));
  EXPECT_EQ(UseInfo.TPORT.str(), QStringLiteral("8080"));
  EXPECT_EQ((std::array{RXmin, TXmin, RXmax, TXmax}), (std::array{5, 2, 40, 5}));
  ASSERT_NE(Form1, nullptr);
  stopProgram();
  // The comparison covers the order of the keys as well as their names.
  EXPECT_EQ(portKeys(iniPath),
            (QStringList{"Psw", "DevName", "Baud", "Protocol", "TimeAns", "TSERVER", "TPORT",
                         "OperName", "ParamList", "FlagOem", "RXmin", "TXmin", "RXmax", "TXmax"}));
}

QByteArray utf16(const QString& text) {
  QByteArray bytes("\xFF\xFE");
  for (QChar c : text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return bytes;
}

// A settings file that is not text is named with its reason, the defaults
// are used, and the file is written over only when the user agrees.
TEST_F(StartUpTest, ASettingsFileThatIsNotTextIsLeftAsItWasUnlessTheUserAgrees) {
  const QByteArray unread = utf16(portSection() + QStringLiteral("OperName=Иванов\n"));
  for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    writeFile(iniPath, unread);
    ui.messages.clear();
    ui.answer(answer).answer(QMessageBox::Ignore);  // the defaults open COM1: no port here
    startProgram();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Файл параметров ") + iniPath +
                  QStringLiteral(" не прочитан: текст в кодировке UTF-16, а программа читает "
                                 "UTF-8 и CP1251.\nБудут использованы параметры по умолчанию.\n"
                                 "Записывать параметры в этот файл вместо его содержимого?\n"
                                 "(При ответе \"Нет\" файл останется без изменений.)"));
    EXPECT_EQ(ui.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ui.messages[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(ui.messages[1].text.startsWith(kRefusalStart));
    EXPECT_EQ(UseInfo.OperName.str(), QStringLiteral("Дорнев"));
    EXPECT_EQ(UseInfo.DevName.str(), QStringLiteral("COM1"));
    stopProgram();
    if (answer == QMessageBox::No) {
      EXPECT_EQ(readFile(iniPath), unread);
      EXPECT_EQ(ui.messages.size(), 2u);  // no failure to write reported
    } else {
      EXPECT_EQ(portKeys(iniPath).size(), 14);
      EXPECT_TRUE(readFile(iniPath).startsWith("[Port]\n"));
    }
  }
}

// What a kill while the program wrote its files left beside them goes at
// the next start; other files stay.
TEST_F(StartUpTest, StartUpRemovesTheTemporaryFilesAKilledRunLeft) {
  const QString base = ExeBaseName();  // the test program's name here
  const QStringList stale = {base + ".ini.tmp-AbC123", base + ".log.tmp-x1Y2z3",
                             base + ".mon.tmp-QQQQQQ"};
  const QStringList others = {base + ".ini.backup", base + ".log.tmp-old", "notes.tmp-AbC123"};
  // and one of the link password's key file
  const QString keyTemporary = SecretStore::keyFilePath() + ".tmp-AbC123";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(keyTemporary).path()));
  for (const QString& name : stale + others + QStringList{keyTemporary}) {
    QFile f(QDir(dir->path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left");
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
  }
  startProgram();
  EXPECT_FALSE(QFile::exists(keyTemporary));
  for (const QString& name : stale)
    EXPECT_FALSE(QFile::exists(dir->filePath(name))) << name.toStdString();
  for (const QString& name : others)
    EXPECT_TRUE(QFile::exists(dir->filePath(name))) << name.toStdString();
  stopProgram();  // its own writes leave none
  EXPECT_EQ(QDir(dir->path()).entryList({base + ".*.tmp-??????"}, QDir::Files), QStringList{});
}

// The window of that object name among the top-level ones, as created.
QWidget* topLevel(const char* objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(objectName)) return w;
  return nullptr;
}

// Every form exists from the start-up under its name; its controls are made
// when it is first reached (through its global or its name) or shown.
TEST_F(StartUpTest, FormsMakeTheirControlsWhenFirstUsed) {
  startProgram();
  QWidget* answer = topLevel("Form78");
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->findChildren<QLabel*>().isEmpty());
  AnswerWindow* reached = AnswerForm(QStringLiteral("TForm78"));
  EXPECT_EQ(reached, answer);
  ASSERT_GT(reached->valueCount(), 0);
  EXPECT_EQ(reached->value(0)->window(), answer);
  EXPECT_EQ(reached->valueText(0), QStringLiteral("0"));
  // a form of its own class, reached through its global
  QWidget* slip = topLevel("Form3");
  ASSERT_NE(slip, nullptr);
  EXPECT_TRUE(slip->findChildren<QLineEdit*>().isEmpty());
  ASSERT_NE(Form3->Edit1, nullptr);
  EXPECT_EQ(Form3->Edit1->window(), slip);
  EXPECT_EQ(slip->findChildren<QLineEdit*>().size(), 7);
  stopProgram();
}

TEST_F(StartUpTest, AbortStillRunsTheWholeShutDown) {
  // Only some of the keys are given, so the check for 14 after shut-down shows that the missing
  // ones are added while the given Baud is kept.
  writeIni(QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=%1\nBaud=4800\n")
               .arg(closedPort()));
  ui.answer(QMessageBox::Abort);
  const int rc = RunProgram(*qApp);  // the loop is entered and ends at once
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(TerminationRequested());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(kRefusalStart));
  EXPECT_TRUE(ui.messages[0].text.endsWith(kRefusalEnd));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_TRUE(QFile::exists(logPath));  // the main window saved its log
  EXPECT_EQ(portKeys(iniPath).size(), 14);
  EXPECT_TRUE(readFile(iniPath).contains("Baud=4800"));
  EXPECT_TRUE(readFile(iniPath).contains("Psw=kktsecret1:"));
}

// Ended at the start-up question, before its window showed, the program
// leaves the exchange log of the runs before it as it was.
TEST_F(StartUpTest, AbortAtStartUpKeepsTheProtocolOfEarlierRuns) {
  writeIni(QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=%1\nProtocol=1\n")
               .arg(closedPort()));
  const QByteArray earlier(">****\"22<C301\r\n>\"22#1#1#0#0<BD01\r\n");
  writeFile(logPath, earlier);
  ui.answer(QMessageBox::Abort);
  EXPECT_EQ(RunProgram(*qApp), 0);
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(readFile(logPath), earlier);
}

// A register slow to answer the connection: a note says the program is
// connecting, and where to, until the connection is made.
TEST_F(StartUpTest, ASlowConnectionShowsThatTheProgramIsConnecting) {
  emu->delayAnswers(1500);
  QString shown;
  DuringCall during([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("CallNote") && w->isVisible())
        if (auto* label = w->findChild<QLabel*>()) shown = label->text();
    return !shown.isEmpty();
  });
  startProgram();
  EXPECT_TRUE(during.finish());
  EXPECT_EQ(shown, QStringLiteral("Подключение к регистратору (127.0.0.1:%1)...").arg(port));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(countCode("01"), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->objectName() == QStringLiteral("CallNote") && w->isVisible());
}

// The opening waits under the settings' answer time-out (1 s here, not the
// driver's 5 s); a register that answers later: the message says so, not
// that an operation is still running.
TEST_F(StartUpTest, AnOpeningAnsweredLateSaysTheRegisterDidNotAnswerInTime) {
  writeIni(portSection(QStringLiteral("RXmin=1\n")));
  emu->delayAnswers(1800);
  ui.answer(QMessageBox::Ignore);
  startProgram();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            kRefusalStart +
                QStringLiteral("регистратор не ответил за время ожидания ответа (1 сек)") +
                kRefusalEnd);
}

TEST_F(StartUpTest, IgnoreGoesOnUnconnected) {
  writeIni(QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=%1\n").arg(closedPort()));
  ui.answer(QMessageBox::Ignore);
  startProgram();
  EXPECT_FALSE(TerminationRequested());
  ASSERT_NE(Form1, nullptr);
  Form1->item(QStringLiteral("N62"))->trigger();
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Ошибка при выполнении команды (Соединение с "
                                              "регистратором не открыто).") +
                                   kReconnect);
}

// The refusal names the port and its device, so the user knows what to fix.
TEST_F(StartUpTest, PortThatDoesNotOpenIsNamedWithItsDevice) {
  writeIni(QStringLiteral("[Port]\nDevName=COM9\n"));
  qputenv("KKTDRV_COM9", "/dev/kkt-no-such-port");
  ui.answer(QMessageBox::Ignore);
  startProgram();
  qunsetenv("KKTDRV_COM9");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(
      ui.messages[0].text,
      kRefusalStart + QStringLiteral("Порт не найден (COM9: /dev/kkt-no-such-port)") + kRefusalEnd);
}

// A link the register closed on a command: the message says the command's
// end is not known, how to find it out and how to connect again; the next
// command, with no link, only how to connect.
TEST_F(StartUpTest, LostLinkSaysHowToConnectAgain) {
  startProgram();
  emu->closeConnection();
  Form1->item(QStringLiteral("N62"))->trigger();
  EXPECT_EQ(ui.texts().last(),
            QStringLiteral("Ошибка при выполнении команды (Соединение закрыто регистратором). "
                           "Выполнена ли команда, неизвестно: проверьте по ленте или командой "
                           "\"Запрос посл.номеров\" меню \"Техник\".") +
                kReconnect);
  Form1->item(QStringLiteral("N62"))->trigger();
  EXPECT_EQ(ui.texts().last(), QStringLiteral("Ошибка при выполнении команды (Соединение с "
                                              "регистратором не открыто).") +
                                   kReconnect);
}

TEST_F(StartUpTest, TcpInAnyLetterCaseOpensTheNetworkLink) {
  for (const char* name : {"TCP", "tcp", "Tcp"}) {
    writeIni(QStringLiteral("[Port]\nDevName=%1\nTSERVER=127.0.0.1\nTPORT=%2\n")
                 .arg(QLatin1String(name))
                 .arg(port));
    // Taken before each start, because the check is for exactly one more command 01 in this round,
    // whatever came earlier.
    const int before = countCode("01");
    startProgram();
    EXPECT_EQ(countCode("01"), before + 1) << name;
    EXPECT_TRUE(ui.messages.empty()) << name;
    stopProgram();
  }
}

TEST_F(StartUpTest, PortNumberThatIsNoNumberIsReportedAndTheProgramGoesOn) {
  // The cases are a word, a number above 65535, zero and an empty value. Each is refused before
  // anything reaches the emulator, hence the count of zero for command 01.
  for (const char* tport : {"abc", "70000", "0", ""}) {
    writeIni(QStringLiteral("[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=%1\n")
                 .arg(QLatin1String(tport)));
    ui.messages.clear();
    ui.answer(QMessageBox::Ignore);
    startProgram();
    ASSERT_EQ(ui.messages.size(), 1u) << tport;
    const QString text = ui.messages[0].text;
    EXPECT_TRUE(text.startsWith(kRefusalStart)) << tport;
    EXPECT_TRUE(text.contains(QStringLiteral("неверный номер порта TCP \"%1\"")
                                  .arg(QLatin1String(tport))))
        << text.toStdString();
    EXPECT_FALSE(TerminationRequested());  // the safe answer was Ignore
    EXPECT_NE(Form1, nullptr);
    EXPECT_EQ(countCode("01"), 0);
    stopProgram();
  }
  EXPECT_EQ(TcpPortNumber(QStringLiteral("8080")), 8080);
  EXPECT_EQ(TcpPortNumber(QStringLiteral("65535")), 65535);
  // Zero is the result for text that is no usable port, which is why "0" itself is refused too.
  EXPECT_EQ(TcpPortNumber(QStringLiteral("-1")), 0);
}

TEST_F(StartUpTest, SettingsFileThatCannotBeWrittenIsReportedAtExit) {
  QFile::remove(iniPath);
  // A folder of that name can be neither read nor written as a file, so start-up asks the same two
  // questions as with no file, and the write at exit fails.
  ASSERT_TRUE(QDir().mkdir(iniPath));  // a folder where the file should be
  ui.answer(QMessageBox::Ok).answer(QMessageBox::Ignore);
  startProgram();
  // Removes the start-up messages, so whatever is found below was shown during shut-down.
  ui.messages.clear();
  stopProgram();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text,
            QStringLiteral("Не удалось записать файл параметров ") + iniPath +
                QStringLiteral(". Изменения параметров не сохранены."));
  EXPECT_TRUE(QFile::exists(logPath));  // the rest of the shut-down ran
}

}  // namespace
