#include "IniFile.h"
#include "TempFiles.h"

#include <QDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
  QString file() const { return tmp.path("kktserv.ini"); }
  // Puts the bytes on disk before the IniFile is built. The path is the same for the whole test,
  // so a second call replaces the earlier contents, which the table-driven integer test relies on.
  IniFile open(const QByteArray& bytes) {
    TempFiles::put(file(), bytes);
    return IniFile(file());
  }
  QByteArray onDisk() const { return TempFiles::get(file()); }

  // GoogleTest builds a new fixture object for each test, so no ini file carries over from one
  // test to the next.
  TempFiles tmp;
};

TEST_F(IniFileTest, NamesIgnoreLetterCaseAndKeepTheirSpelling) {
  IniFile ini = open("[port]\nDEVNAME=COM2\n");
  EXPECT_TRUE(ini.sectionExists("PORT"));
  EXPECT_EQ(ini.readString("Port", "DevName", "x"), "COM2");
  EXPECT_EQ(ini.readString("Port", "devname", "x"), "COM2");
  // The lookup ignores case, but the write replaces only the value: the header and key stay as the
  // file spells them, not as the caller does.
  EXPECT_TRUE(ini.writeString("PORT", "devName", "TCP"));
  EXPECT_EQ(onDisk(), "[port]\nDEVNAME=TCP\n");
}

TEST_F(IniFileTest, KeepsOrderUnknownKeysCommentsAndBlankLines) {
  IniFile ini = open(
      "; settings\n"
      "\n"
      "[A]\n"
      "x = 1\n"
      "; about y\n"
      "y=2\n"
      "\n"
      "[Unknown]\n"
      "z=3\n");
  EXPECT_EQ(ini.keys("a"), QStringList({"x", "y"}));
  // A new key goes after the section's last key and before the blank line that closes it; a new
  // section goes to the end of the file. The untouched "x = 1" keeps its blanks, which shows that
  // other lines are not reformatted.
  EXPECT_TRUE(ini.writeString("A", "new", "4"));
  EXPECT_TRUE(ini.writeString("A", "y", "5"));
  EXPECT_TRUE(ini.writeString("B", "k", "v"));
  EXPECT_EQ(onDisk(),
            "; settings\n"
            "\n"
            "[A]\n"
            "x = 1\n"
            "; about y\n"
            "y=5\n"
            "new=4\n"
            "\n"
            "[Unknown]\n"
            "z=3\n"
            "[B]\n"
            "k=v\n");
  EXPECT_EQ(ini.keys("A"), QStringList({"x", "y", "new"}));
  EXPECT_EQ(IniFile(file()).readString("Unknown", "Z", ""), "3");
}

TEST_F(IniFileTest, AValueWithBlanksAtItsEndsOrInItsOwnQuotesReadsBackAsItWas) {
  const struct {
    QString value;
    QByteArray line;  // as the file holds it
  } cases[] = {
      {QStringLiteral("\"МАГАЗИН\""), "K=\"\"МАГАЗИН\"\""},
      {QStringLiteral("'a'"), "K=\"'a'\""},
      {QStringLiteral("\"\""), "K=\"\"\"\""},
      {QStringLiteral(" \"x\" "), "K=\" \"x\" \""},
      {QStringLiteral("\"a'"), "K=\"a'"},
      {QStringLiteral(" 12345678901"), "K=\" 12345678901\""},
      {QStringLiteral("a b "), "K=\"a b \""},
      {QStringLiteral("\t1"), "K=\"\t1\""},
      {QStringLiteral("  "), "K=\"  \""},
      {QStringLiteral("a b"), "K=a b"},
      {QStringLiteral(""), "K="},
  };
  for (const auto& c : cases) {
    QFile::remove(file());
    IniFile ini(file());
    ASSERT_TRUE(ini.writeString("S", "K", c.value));
    EXPECT_EQ(onDisk(), "[S]\n" + c.line + "\n") << c.value.toStdString();
    EXPECT_EQ(IniFile(file()).readString("S", "K", "none"), c.value) << c.value.toStdString();
  }
}

TEST_F(IniFileTest, WindowsLineEndsStayWindowsLineEnds) {
  IniFile ini = open("[A]\r\nx=1\r\n");
  EXPECT_EQ(ini.readString("A", "x", ""), "1");
  // The added line takes CRLF from the lines already there; a bare LF would leave the file with
  // mixed ends.
  ini.writeString("A", "y", "2");
  EXPECT_EQ(onDisk(), "[A]\r\nx=1\r\ny=2\r\n");
}

TEST_F(IniFileTest, IntegersAreDecimalOrHexAndOtherwiseTheDefault) {
  // Hex is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1, while nine hex digits overflow to
  // the default. Decimal must fit a signed int: 2147483647 passes and 2147483648 does not. Signs
  // or blanks after 0x, trailing text and non-ASCII digits also give the default.
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"10", 10},           {"-7", -7},          {"+3", 3},           {" 42 ", 42},
      {"0x0A", 10},         {"0X1f", 31},        {"0xFFFFFFFF", -1},  {"2147483647", 2147483647},
      {"abc", 99},          {"", 99},            {"12abc", 99},       {"1 2", 99},
      {"0x", 99},           {"0xZZ", 99},        {"0x-5", 99},        {"0x 5", 99},
      {"0x123456789", 99},  {"2147483648", 99},  {"1.5", 99},         {"٣", 99},
  };
  for (const auto& c : cases) {
    IniFile ini = open(QByteArray("[S]\nk=") + c.text + "\n");
    EXPECT_EQ(ini.readInteger("S", "k", 99), c.expected) << c.text;
  }
  EXPECT_EQ(IniFile(file()).readInteger("S", "missing", 99), 99);
}

TEST_F(IniFileTest, BooleansAreIntegersNotZeroAndWrittenAsOneOrZero) {
  IniFile ini = open("[S]\na=1\nb=0\nc=2\nd=yes\n");
  EXPECT_TRUE(ini.readBool("S", "a", false));
  EXPECT_FALSE(ini.readBool("S", "b", true));
  EXPECT_TRUE(ini.readBool("S", "c", false));
  // "yes" is no integer, so the default decides; asking with both defaults tells this apart from a
  // fixed answer.
  EXPECT_TRUE(ini.readBool("S", "d", true));
  EXPECT_FALSE(ini.readBool("S", "d", false));
  ini.writeBool("S", "a", false);
  ini.writeBool("S", "b", true);
  EXPECT_TRUE(onDisk().startsWith("[S]\na=0\nb=1\n"));
}

TEST_F(IniFileTest, TextValuesAreTrimmedUnquotedAndCutAt2047) {
  const QByteArray longValue(3000, 'v');
  IniFile ini = open("[S]\nq=\"quoted text\"\ns='single'\nhalf=\"open\nsp=  a b  \nempty=\nlong=" +
                     longValue + "\n");
  EXPECT_EQ(ini.readString("S", "q", ""), "quoted text");
  EXPECT_EQ(ini.readString("S", "s", ""), "single");
  // A quote without its partner is part of the value.
  EXPECT_EQ(ini.readString("S", "half", ""), "\"open");
  EXPECT_EQ(ini.readString("S", "sp", ""), "a b");
  // A key that is present but empty yields the empty text; the default is only for a missing key.
  EXPECT_EQ(ini.readString("S", "empty", "def"), "");
  EXPECT_EQ(ini.readString("S", "none", "def"), "def");
  EXPECT_EQ(ini.readString("S", "long", "").size(), IniFile::kMaxValueLength);
  // the file keeps the whole value when other keys are written
  ini.writeString("S", "other", "1");
  EXPECT_TRUE(onDisk().contains("long=" + longValue + "\n"));
}

// In CP1251 the name starts with C4 EE, which is not valid UTF-8 because EE cannot continue C4.
// The first write converts the old text too, so the file does not end up in two encodings.
TEST_F(IniFileTest, WritesUtf8AndReadsAnOlderCp1251File) {
  // "Дорнев" in CP1251
  IniFile old = open("[Port]\r\nOperName=\xC4\xEE\xF0\xED\xE5\xE2\r\n");
  EXPECT_EQ(old.readString("Port", "OperName", ""), QString::fromUtf8("Дорнев"));
  old.writeString("Port", "Baud", "9600");
  EXPECT_EQ(onDisk(), QByteArray("[Port]\r\nOperName=Дорнев\r\nBaud=9600\r\n"));
  EXPECT_EQ(IniFile(file()).readString("Port", "OperName", ""), QString::fromUtf8("Дорнев"));
}

// The encoding is judged per line: falling back to CP1251 for the whole file because of one
// comment would garble the UTF-8 values around it.
TEST_F(IniFileTest, OneCp1251LineLeavesTheUtf8LinesTheirText) {
  // a comment typed in CP1251 ("Касса") amid values written in UTF-8
  IniFile ini = open("[Port]\nOperName=Дорнев\n; \xCA\xE0\xF1\xF1\xE0\nTSERVER=касса-1\n");
  EXPECT_EQ(ini.readString("Port", "OperName", ""), QString::fromUtf8("Дорнев"));
  EXPECT_EQ(ini.readString("Port", "TSERVER", ""), QString::fromUtf8("касса-1"));
  ini.writeString("Port", "Baud", "9600");
  EXPECT_EQ(onDisk(), QByteArray("[Port]\nOperName=Дорнев\n; Касса\nTSERVER=касса-1\nBaud=9600\n"));
}

// A file that is not text reads as empty and stays as it is: writes are
// kept in memory until replacing it is allowed.
TEST_F(IniFileTest, AFileThatIsNotTextIsLeftAsItIsUnlessReplacingIsAllowed) {
  const QString utf16 = QStringLiteral("[Port]\r\nBaud=4800\r\n");
  QByteArray le("\xFF\xFE"), be("\xFE\xFF");
  for (QChar c : utf16) {
    le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  }
  const struct {
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {le, "текст в кодировке UTF-16, а программа читает UTF-8 и CP1251"},
      {be, "текст в кодировке UTF-16, а программа читает UTF-8 и CP1251"},
      {QByteArray("\xFF\xFE\0\0[\0\0\0", 8),
       "текст в кодировке UTF-32, а программа читает UTF-8 и CP1251"},
      {QByteArray("[Port]\nBaud=48\0\0\n", 17), "в нем есть нулевые байты (это не текст)"},
      {"[Port]\nBaud=\x01\x02\x1B\n", "в нем есть управляющие байты (это не текст)"},
  };
  for (const auto& c : cases) {
    IniFile ini = open(c.bytes);
    EXPECT_EQ(ini.notReadReason(), QString::fromUtf8(c.reason));
    EXPECT_FALSE(ini.sectionExists("Port"));
    EXPECT_EQ(ini.readString("Port", "Baud", "9600"), "9600");
    EXPECT_TRUE(ini.writeString("Port", "Baud", "19200"));
    EXPECT_FALSE(ini.writeFailed());
    EXPECT_EQ(ini.readString("Port", "Baud", ""), "19200");  // kept in memory
    EXPECT_EQ(onDisk(), c.bytes);
    ini.allowReplacing();
    EXPECT_TRUE(ini.writeString("Port", "TPORT", "8080"));
    EXPECT_EQ(onDisk(), "[Port]\nBaud=19200\nTPORT=8080\n");
    EXPECT_TRUE(ini.notReadReason().isEmpty());
  }
  // texts: a byte-order mark of UTF-8, CP1251, tabs and form feeds, nothing
  for (const QByteArray& text : {QByteArray("\xEF\xBB\xBF[Port]\nBaud=4800\n"),
                                 QByteArray("[Port]\nOperName=\xC4\xEE\xF0\n"),
                                 QByteArray("[Port]\n\tBaud=4800\f\n"), QByteArray()}) {
    IniFile ini = open(text);
    EXPECT_TRUE(ini.notReadReason().isEmpty()) << text.toStdString();
    EXPECT_EQ(ini.sectionExists("Port"), !text.isEmpty()) << text.toStdString();
  }
  EXPECT_EQ(open("\xEF\xBB\xBF[Port]\nBaud=4800\n").readString("Port", "Baud", ""), "4800");
  QFile::remove(file());
  EXPECT_TRUE(IniFile(file()).notReadReason().isEmpty());  // missing: no reason
}

TEST_F(IniFileTest, ReadsSeeTheFileAsItStandsNow) {
  IniFile ini = open("[Port]\nBaud=9600\n");
  EXPECT_EQ(ini.readString("Port", "Baud", ""), "9600");
  // 4800 is as long as 9600 and is written immediately, so a cache check based on size and a
  // coarse timestamp could miss the change.
  TempFiles::put(file(), "[Port]\nBaud=4800\n");  // in place, as long, at once
  EXPECT_EQ(ini.readString("Port", "Baud", ""), "4800");
  TempFiles::put(file(), "[Port]\nBaud=4800\n[Status]\nKKM=1\n");  // edited by hand
  EXPECT_EQ(ini.readString("Port", "Baud", ""), "4800");
  EXPECT_EQ(ini.readInteger("Status", "KKM", 0), 1);
  QFile::remove(file());
  EXPECT_FALSE(ini.sectionExists("Port"));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirKeysOfTheFileAsItStands) {
  IniFile ini = open("[Port]\nBaud=9600\nDevName=COM1\n");
  // This read lets the object see the old contents, so the write below would restore COM1 if it
  // saved a remembered copy.
  ini.readString("Port", "Baud", "");
  TempFiles::put(file(), "[Port]\nBaud=9600\nDevName=COM2\nMine=1\n[Hand]\nk=v\n");
  ini.writeString("Port", "Baud", "19200");
  EXPECT_EQ(onDisk(), "[Port]\nBaud=19200\nDevName=COM2\nMine=1\n[Hand]\nk=v\n");
  {
    // Pending writes are laid over the file as it is now: Baud reads as the batch's 4800 while
    // Mine comes from the disk. At the end only Baud is applied, so the [Hand] section removed
    // meanwhile stays removed.
    IniFile::Batch batch(ini);
    ini.writeString("Port", "Baud", "4800");
    EXPECT_EQ(ini.readString("Port", "Baud", ""), "4800");  // the batch sees its own writes
    TempFiles::put(file(), "[Port]\nBaud=19200\nDevName=COM2\nMine=2\n");
    EXPECT_EQ(ini.readString("Port", "Baud", ""), "4800");
    EXPECT_EQ(ini.readString("Port", "Mine", ""), "2");
  }
  EXPECT_EQ(onDisk(), "[Port]\nBaud=4800\nDevName=COM2\nMine=2\n");
}

TEST_F(IniFileTest, WriteKeepsTheFilesMode) {
  // Leaves out Qt's User bits (0x0700), which describe the current user's access rather than the
  // stored mode.
  constexpr int kModeBits = 0x7077;  // owner, group and others
  IniFile ini = open("[S]\nk=1\n");
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(file(), mode));
  ASSERT_TRUE(ini.writeString("S", "k", "2"));
  EXPECT_EQ(QFile::permissions(file()) & kModeBits, mode & kModeBits);
  const auto shared = mode | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(file(), shared));
  ASSERT_TRUE(ini.writeString("S", "k", "3"));
  EXPECT_EQ(QFile::permissions(file()) & kModeBits, shared & kModeBits);
}

TEST_F(IniFileTest, LineBreakInAValueCannotAddLines) {
  IniFile ini(file());
  ini.writeString("A", "k", "x\n[B]\r\ny=1");
  IniFile again(file());
  EXPECT_FALSE(again.sectionExists("B"));
  // Each CR and each LF becomes one blank, hence one before "[B]" and two after it.
  EXPECT_EQ(again.readString("A", "k", ""), "x [B]  y=1");
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
  IniFile ini(file());
  // Constructing the object and reading through it must not create the file.
  EXPECT_FALSE(ini.exists());
  EXPECT_FALSE(ini.sectionExists("Port"));
  EXPECT_EQ(ini.readString("Port", "DevName", "COM1"), "COM1");
  EXPECT_TRUE(ini.writeInteger("Port", "RXmin", -3));
  EXPECT_TRUE(ini.exists());
  EXPECT_EQ(onDisk(), "[Port]\nRXmin=-3\n");
}

TEST_F(IniFileTest, BatchWritesTheFileOnceAtItsEnd) {
  IniFile ini = open("[S]\nk=0\n");
  {
    IniFile::Batch outer(ini);
    ini.writeString("S", "a", "1");
    {
      // The end of the inner batch writes nothing; the count stays 0 until the outer one closes,
      // then becomes 1 for all three keys.
      IniFile::Batch inner(ini);
      ini.writeString("S", "b", "2");
    }
    ini.writeString("S", "c", "3");
    EXPECT_EQ(onDisk(), "[S]\nk=0\n");
    EXPECT_EQ(ini.fileWrites(), 0);
  }
  EXPECT_EQ(ini.fileWrites(), 1);
  EXPECT_EQ(onDisk(), "[S]\nk=0\na=1\nb=2\nc=3\n");
  ini.writeString("S", "d", "4");
  EXPECT_EQ(ini.fileWrites(), 2);
}

TEST_F(IniFileTest, ASectionWrittenWholeHasItsKeysInTheOrderWritten) {
  IniFile ini = open(
      "[S]\n"
      "; about the keys\n"
      "c=old\n"
      "stale=9\n"
      "A=old\n"
      "\n"
      "[T]\n"
      "z=1\n");
  {
    IniFile::Batch batch(ini, "s");
    ini.writeString("S", "a", "1");
    ini.writeString("S", "b", "2");
    ini.writeString("T", "y", "0");  // another section: as ever
    ini.writeString("S", "c", "0");
    ini.writeString("S", "c", "3");  // again: in its place
  }
  EXPECT_EQ(onDisk(),
            "[S]\n"
            "; about the keys\n"
            "A=1\n"  // the file's spelling
            "b=2\n"
            "c=3\n"
            "stale=9\n"
            "\n"
            "[T]\n"
            "z=1\n"
            "y=0\n");
  // a new section, and one of comments only
  IniFile empty = open("[S]\n; none\n");
  {
    IniFile::Batch batch(empty, "S");
    empty.writeString("S", "b", "2");
    empty.writeString("S", "a", "1");
    empty.writeString("N", "k", "v");
  }
  EXPECT_EQ(onDisk(), "[S]\nb=2\na=1\n; none\n[N]\nk=v\n");
}

TEST_F(IniFileTest, WriteLeavesNoTemporaryFileBeside) {
  IniFile ini(file());
  ini.writeString("S", "k", "v");
  ini.writeString("S", "k", "w");
  // Hidden files are listed as well, so a temporary file with a dotted name would show up. The
  // second write covers replacing a file that already exists.
  EXPECT_EQ(QDir(tmp.dir().path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"kktserv.ini"}));
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplacedAndTheFailureIsKept) {
  IniFile ini = open("[S]\nk=old\n");
  // The folder stays writable, so replacing the file by a rename would still succeed; the refusal
  // has to come from the file's own mode.
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  EXPECT_FALSE(ini.writeString("S", "k", "new"));
  EXPECT_TRUE(ini.writeFailed());
  {
    // The batch saves when it goes out of scope and has no return value to give, so writeFailed()
    // is how the caller learns of the failure. The next successful write clears it.
    IniFile::Batch batch(ini);
    ini.writeString("S", "k", "newer");
  }
  EXPECT_TRUE(ini.writeFailed());
  EXPECT_EQ(onDisk(), "[S]\nk=old\n");
  ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_TRUE(ini.writeString("S", "k", "again"));
  EXPECT_FALSE(ini.writeFailed());
  EXPECT_EQ(onDisk(), "[S]\nk=again\n");
}

// Runs check in a child process without root rights, so that permissions
// really refuse, on a new folder of /tmp, removed afterwards.
void expectWithoutRootRights(const std::function<bool(const char* dir)>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
        char pattern[] = "/tmp/kktini.XXXXXX";
        if (!::mkdtemp(pattern)) _exit(4);
        const bool ok = check(pattern);
        ::chmod(pattern, 0755);
        QDir(QString::fromLocal8Bit(pattern)).removeRecursively();
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(IniFileTest, FolderWithoutWriteRightKeepsTheOldFile) {
  expectWithoutRootRights([](const char* dir) {
    const QString path = QString::fromLocal8Bit(dir) + "/kktserv.ini";
    IniFile ini(path);
    const bool created = ini.writeString("S", "k", "old");
    ::chmod(dir, 0555);
    const bool refused = !ini.writeString("S", "k", "new") && ini.writeFailed();
    return created && refused && TempFiles::get(path) == "[S]\nk=old\n";
  });
}

// A file without read permission is named as not read and left as it is.
TEST_F(IniFileTest, AFileThatCannotBeReadIsLeftAsItIs) {
  expectWithoutRootRights([](const char* dir) {
    const QString path = QString::fromLocal8Bit(dir) + "/kktserv.ini";
    TempFiles::put(path, "[S]\nk=old\n");
    const QByteArray name = QFile::encodeName(path);
    ::chmod(name.constData(), 0200);
    IniFile ini(path);
    const bool named = ini.notReadReason() == QStringLiteral("нет прав на его чтение");
    const bool held = ini.writeString("S", "k", "new") && !ini.writeFailed() &&
                      ini.readString("S", "k", "") == "new";
    ::chmod(name.constData(), 0600);
    return named && held && TempFiles::get(path) == "[S]\nk=old\n";
  });
}

TEST_F(IniFileTest, EraseSectionRemovesItWithItsKeys) {
  IniFile ini = open("[A]\nx=1\n[B]\ny=2\n");
  // The name matches without regard to case, and the neighbouring section keeps its bytes.
  EXPECT_TRUE(ini.eraseSection("a"));
  EXPECT_FALSE(ini.sectionExists("A"));
  EXPECT_EQ(onDisk(), "[B]\ny=2\n");
}

}  // namespace
