#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "ScriptedUi.h"
#include "SecretStore.h"
#include "TempFiles.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// The order in which the keys must stand in a newly written section; the tests compare the whole
// list, so order counts as well as presence.
const QStringList kPortKeyOrder = {"Psw",      "DevName",   "Baud",    "Protocol", "TimeAns",
                                   "TSERVER",  "TPORT",     "OperName", "ParamList", "FlagOem",
                                   "RXmin",    "TXmin",     "RXmax",   "TXmax"};

// Each test gets a settings file in its own temporary folder and globals set back to a known
// state. Calling openSettings again drops the old IniFile and reads the file anew, which is how
// the tests imitate a restart.
class PortSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseInfo = TUseInfo{};
    // None of the four defaults is -1, so a value that was not read would show.
    RXmin = TXmin = RXmax = TXmax = -1;
    openSettings();
  }
  void TearDown() override { SettingsIni.reset(); }

  QString file() const { return tmp.path("kktserv.ini"); }
  void openSettings() { SettingsIni = std::make_unique<IniFile>(file()); }
  void openSettings(const QByteArray& bytes) {
    TempFiles::put(file(), bytes);
    openSettings();
  }
  // Opens the file separately, so it shows what was really stored and not what SettingsIni holds
  // in memory.
  QString storedPsw() const { return IniFile(file()).readString("Port", "Psw", ""); }

  TempFiles tmp;
  ScriptedUi ui;
};

// The file has another section but no [Port]: reading must give defaults without a message, and
// writing must leave the other section as it was.
TEST_F(PortSectionTest, WithoutPortSectionTheDefaultsAndAllFourteenKeysAreWritten) {
  openSettings("[Operation]\nSale=x\n");
  ReadPortSection();
  EXPECT_EQ(UseInfo.Psw.str(), "KWTB");
  EXPECT_EQ(UseInfo.DevName.str(), "COM1");
  EXPECT_EQ(UseInfo.Baud.str(), "9600");
  EXPECT_FALSE(UseInfo.Protocol);
  EXPECT_FALSE(UseInfo.TimeAns);
  EXPECT_EQ(UseInfo.TSERVER.str(), "");
  EXPECT_EQ(UseInfo.TPORT.str(), "8080");
  EXPECT_EQ(UseInfo.OperName.str(), QString::fromUtf8("Дорнев"));
  EXPECT_EQ(UseInfo.ParamList, 1);
  EXPECT_EQ(UseInfo.FlagOem, 0);
  EXPECT_EQ((std::vector{RXmin, TXmin, RXmax, TXmax}), (std::vector{5, 2, 40, 5}));
  EXPECT_TRUE(ui.messages.empty());

  WritePortSection();
  // All fourteen keys go out in a single write of the file.
  EXPECT_EQ(SettingsIni->fileWrites(), 1);
  IniFile written(file());
  EXPECT_EQ(written.keys("Port"), kPortKeyOrder);
  EXPECT_EQ(written.readString("Operation", "Sale", ""), "x");
  const QByteArray text = TempFiles::get(file());
  EXPECT_TRUE(text.contains("DevName=COM1\nBaud=9600\nProtocol=0\nTimeAns=0\nTSERVER=\n"
                            "TPORT=8080\nOperName=Дорнев\nParamList=1\nFlagOem=0\nRXmin=5\n"
                            "TXmin=2\nRXmax=40\nTXmax=5\n"))
      << text.constData();
}

// Numbers may be hexadecimal: 0x0A is read as 10. Text that is no number and an empty value give
// the default, 2 for TXmin and 5 for TXmax, while -1 is accepted as it stands. For TimeAns any 2
// counts as on.
TEST_F(PortSectionTest, ValuesAreReadAsWrittenAndFoundAgainAfterARestart) {
  openSettings(
      "[Port]\nDevName=tcp\nBaud=115200\nProtocol=1\nTimeAns=2\nTSERVER=kkt.local\nTPORT=7777\n"
      "OperName=Petrov\nParamList=3\nFlagOem=1\nRXmin=0x0A\nTXmin=abc\nRXmax=-1\nTXmax=\n");
  ReadPortSection();
  EXPECT_EQ(UseInfo.DevName.str(), "tcp");  // the connection decides what it selects
  EXPECT_EQ(UseInfo.Baud.str(), "115200");
  EXPECT_TRUE(UseInfo.Protocol);
  EXPECT_TRUE(UseInfo.TimeAns);
  EXPECT_EQ(UseInfo.TSERVER.str(), "kkt.local");
  EXPECT_EQ(UseInfo.TPORT.str(), "7777");
  EXPECT_EQ(UseInfo.OperName.str(), "Petrov");
  EXPECT_EQ(UseInfo.ParamList, 3);
  EXPECT_EQ(UseInfo.FlagOem, 1);
  EXPECT_EQ((std::vector{RXmin, TXmin, RXmax, TXmax}), (std::vector{10, 2, -1, 5}));

  UseInfo.TSERVER = QStringLiteral("192.168.0.10");
  UseInfo.Psw = QStringLiteral("0000");
  WritePortSection();
  // Clearing the globals and reopening the file makes sure that the values below come from the
  // disk.
  UseInfo = TUseInfo{};
  openSettings();
  ReadPortSection();
  EXPECT_EQ(UseInfo.TSERVER.str(), "192.168.0.10");
  EXPECT_EQ(UseInfo.Psw.str(), "0000");
  EXPECT_EQ(UseInfo.DevName.str(), "tcp");
  EXPECT_EQ(RXmin, 10);
  // The number is written back in decimal, whatever form it was read in.
  EXPECT_EQ(IniFile(file()).readString("Port", "RXmin", ""), "10");
}

// Each field has its own limit: 4 characters for the password and the device, 6 for the speed, 80
// for the server, 8 for the port, 15 for the operator. A longer value is cut without a message, so
// COM10 becomes COM1.
TEST_F(PortSectionTest, TextsAreCutToTheirFieldLengths) {
  const QByteArray server(100, 's');
  openSettings("[Port]\nPsw=ABCDEFG\nDevName=COM10\nBaud=1152000\nTSERVER=" + server +
               "\nTPORT=123456789\nOperName=Константинопольский\n");
  ReadPortSection();
  EXPECT_EQ(UseInfo.Psw.str(), "ABCD");
  EXPECT_EQ(UseInfo.DevName.str(), "COM1");
  EXPECT_EQ(UseInfo.Baud.str(), "115200");
  EXPECT_EQ(UseInfo.TSERVER.str(), QString(80, 's'));
  EXPECT_EQ(UseInfo.TPORT.str(), "12345678");
  EXPECT_EQ(UseInfo.OperName.str(), QString::fromUtf8("Константинополь"));
  EXPECT_EQ(UseInfo.OperName.str().size(), 15);
}

TEST_F(PortSectionTest, ASpeedThatIsNoneOfTheLinesGivesTheDefault) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"300", "300"},   {"19200", "19200"}, {" 57600 ", "57600"},
               {"9601", "9600"}, {"abc", "9600"},    {"", "9600"},
               {"0", "9600"},    {"-9600", "9600"},  {"0x2580", "9600"}};
  for (const auto& c : cases) {
    openSettings(QByteArray("[Port]\nBaud=") + c.stored + "\n");
    ReadPortSection();
    EXPECT_EQ(UseInfo.Baud.str(), QString::fromLatin1(c.read)) << c.stored;
  }
}

TEST_F(PortSectionTest, PasswordIsStoredProtectedAndReadBack) {
  UseInfo.Psw = QStringLiteral("Q7z!");
  WritePortSection();
  const QString stored = storedPsw();
  EXPECT_TRUE(stored.startsWith(SecretStore::kPrefix));
  EXPECT_FALSE(TempFiles::get(file()).contains("Q7z!"));

  // the key is the user's alone
  const QFileInfo key(SecretStore::keyFilePath());
  ASSERT_TRUE(key.isFile());
  // On Unix Qt reports the owner's rights twice, as Owner and as User, when the file belongs to
  // the user running the program; both pairs must be expected.
  EXPECT_EQ(key.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadUser | QFileDevice::WriteUser);
  // The low byte of Qt's permission flags holds the group and other rights, so zero means that
  // only the owner can enter the folder.
  EXPECT_EQ((QFileInfo(key.path()).permissions() & 0x00FF).toInt(), 0);  // none for others

  UseInfo = TUseInfo{};
  openSettings();
  ReadPortSection();
  EXPECT_EQ(UseInfo.Psw.str(), "Q7z!");
  EXPECT_TRUE(ui.messages.empty());

  // each writing uses a fresh nonce
  WritePortSection();
  // The same password is stored as a different text each time, so stored values cannot be compared
  // to see whether two passwords match.
  EXPECT_NE(storedPsw(), stored);
}

// A value without the prefix is taken as the password itself. Reading leaves the file alone; the
// next write replaces the plain value with a protected one.
TEST_F(PortSectionTest, PlainPasswordIsUsedAndWrittenProtectedNextTime) {
  openSettings("[Port]\nPsw=1234\n");
  ReadPortSection();
  EXPECT_EQ(UseInfo.Psw.str(), "1234");
  EXPECT_TRUE(ui.messages.empty());
  WritePortSection();
  EXPECT_TRUE(storedPsw().startsWith(SecretStore::kPrefix));
  EXPECT_EQ(SecretStore::unprotect(storedPsw()).value_or(""), "1234");
}

TEST_F(PortSectionTest, UndecryptablePasswordGivesTheDefaultWithOneWarning) {
  UseInfo.Psw = QStringLiteral("9876");
  WritePortSection();
  const QString stored = storedPsw();
  // Only the tail is replaced, so the prefix stays and the value is still taken for a protected
  // one.
  const QString damaged = stored.left(stored.size() - 4) + "AAA=";
  const struct {
    const char* what;
    QString value;
    bool removeKey;
  } cases[] = {
      {"damaged value", damaged, false},
      {"not base64", QString(SecretStore::kPrefix) + "***", false},
      {"too short", QString(SecretStore::kPrefix) + "AAAA", false},
      {"key file gone", stored, true},
  };
  for (const auto& c : cases) {
    openSettings("[Port]\nPsw=" + c.value.toUtf8() + "\n");
    if (c.removeKey) {
      ASSERT_TRUE(QFile::remove(SecretStore::keyFilePath()));
    }
    ui.messages.clear();
    // A value that is neither the stored password nor the default shows that the reading did set
    // the field.
    UseInfo.Psw = QStringLiteral("none");
    ReadPortSection();
    EXPECT_EQ(UseInfo.Psw.str(), "KWTB") << c.what;
    ASSERT_EQ(ui.messages.size(), 1u) << c.what;
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(ui.messages[0].text.contains("KWTB")) << c.what;
  }
  // the next writing makes a new key and protects the default with it
  WritePortSection();
  EXPECT_TRUE(QFileInfo::exists(SecretStore::keyFilePath()));
  EXPECT_EQ(SecretStore::unprotect(storedPsw()).value_or(""), "KWTB");
}

// A key file of the wrong form is not overwritten. Without a key the password cannot be protected,
// so the stored value stays as it was and one warning is shown; the new password is not written in
// plain form.
TEST_F(PortSectionTest, UnusableKeyFileLeavesThePasswordInTheFileAndSaysSo) {
  openSettings("[Port]\nPsw=kktsecret1:keep\n");
  const QString key = SecretStore::keyFilePath();
  QFile::remove(key);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
  TempFiles::put(key, "short");  // not a key: it is kept, not replaced
  UseInfo.Psw = QStringLiteral("1111");
  WritePortSection();
  EXPECT_EQ(storedPsw(), "kktsecret1:keep");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(TempFiles::get(key), "short");
  // The key path does not belong to this test's temporary folder, so the bad key is removed for
  // the tests that follow.
  QFile::remove(key);
}

// Sections of later subsystems join the sequences after [Port].
std::vector<QString> g_calls;
// RegisterSection takes plain function pointers, which cannot carry state, so these functions log
// their calls in the global g_calls.
void readA() { g_calls.push_back("read A"); }
void writeA() {
  g_calls.push_back("write A");
  SettingsIni->writeString("A", "k", "1");
}
void readB() { g_calls.push_back("read B"); }
void writeB() {
  g_calls.push_back("write B");
  SettingsIni->writeString("B", "k", "2");
}

// A section name is taken once, without regard to case: "port" and "a" are ignored, and so each
// function appears once in the call lists below. The port section comes first and the others
// follow as registered.
TEST_F(PortSectionTest, SectionsRunInRegistrationOrderAndWriteTheFileOnce) {
  RegisterSection("A", &readA, &writeA);
  RegisterSection("B", &readB, &writeB);
  RegisterSection("port", &readB, &writeB);  // already there
  RegisterSection("a", &readB, &writeB);

  openSettings("[Port]\nPsw=1234\nDevName=COM2\n");
  g_calls.clear();
  ReadAllSections();
  EXPECT_EQ(UseInfo.DevName.str(), "COM2");
  EXPECT_EQ(TXmax, 5);
  EXPECT_EQ(g_calls, (std::vector<QString>{"read A", "read B"}));

  g_calls.clear();
  EXPECT_TRUE(WriteAllSections());
  EXPECT_EQ(g_calls, (std::vector<QString>{"write A", "write B"}));
  EXPECT_EQ(SettingsIni->fileWrites(), 1);
  IniFile written(file());
  EXPECT_EQ(written.keys("Port"), kPortKeyOrder);
  EXPECT_EQ(written.readString("B", "k", ""), "2");

  // a read-only settings file is reported, not lost silently
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner));
  const QByteArray before = TempFiles::get(file());
  // The failed write must return false and leave the old contents complete.
  EXPECT_FALSE(WriteAllSections());
  EXPECT_EQ(TempFiles::get(file()), before);
  // Write permission is given back so that the temporary file can be handled normally again.
  QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The limit counts QString characters, so six Cyrillic letters are cut to four just like Latin
// ones. The last part checks the limits inside the department table, 22 for a department and 20
// for goods, and writes to the global UseInfo.
TEST(ShortTextTest, LongerTextIsCutOnAssignment) {
  ShortText<4> t = QStringLiteral("ABCDEF");
  EXPECT_EQ(t.str(), "ABCD");
  t = "xy";
  EXPECT_EQ(t.str(), "xy");
  t = QString::fromUtf8("ДорнеВ");
  EXPECT_EQ(t.str(), QString::fromUtf8("Дорн"));  // characters, not bytes
  UseInfo.DeptTable.Departments[10].Name = QString(30, 'n');
  EXPECT_EQ(UseInfo.DeptTable.Departments[10].Name.str().size(), 22);
  UseInfo.DeptTable.Goods[10][5].Name = QString(30, 'g');
  EXPECT_EQ(UseInfo.DeptTable.Goods[10][5].Name.str().size(), 20);
}

}  // namespace
