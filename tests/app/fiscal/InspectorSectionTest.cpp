// The section [Inspector] with its date and time texts in the locale's
// formats, and the "ddmmyy" and "hhnn" texts of driver arguments.
#include "FiscalCommands.h"
#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "InspectorSection.h"
#include "ScopedLocale.h"
#include "TempFiles.h"

#include <QLocale>

namespace {

// The order in which WriteInspectorSection lays out its keys in a section that had none of them.
const QStringList kKeyOrder = {"SerNo", "RegNo", "INN",   "Date1", "Date2",
                               "Time1", "Time2", "Num1", "Num2"};

// Every test works on the globals UseInfo and SettingsIni. SetUp empties the first, openSettings
// points the second at a file of its own, and TearDown releases it while tmp still exists, because
// members are destroyed only after TearDown.
class InspectorSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseInfo = TUseInfo{};
  }
  void TearDown() override { SettingsIni.reset(); }

  ScopedLocale russian;

  QString file() const { return tmp.path("kktserv.ini"); }
  // The bytes are on disk before the new IniFile is made over them and replaces the global one, so
  // a loop can call this once for each case.
  void openSettings(const QByteArray& bytes) {
    TempFiles::put(file(), bytes);
    SettingsIni = std::make_unique<IniFile>(file());
  }
  QString stored(const char* key) const {
    return IniFile(file()).readString("Inspector", key, "<none>");
  }

  TempFiles tmp;
};

// Seconds from a to b on the clock, either way round midnight.
int clockDistance(QTime a, QTime b) {
  // From 23:59:58 to 00:00:01 secsTo gives -86397; 86400 - 86397 leaves the 3 seconds that really
  // passed.
  const int d = qAbs(a.secsTo(b));
  return qMin(d, 86400 - d);
}

TEST_F(InspectorSectionTest, MissingSectionGivesTheDefaultsAndForgetsTheRunOnlyFields) {
  openSettings("[Port]\nDevName=COM2\n");
  // These two are never stored, so the read itself has to clear them; they are filled here to make
  // that visible.
  UseInfo.InspPsw = "left over";
  UseInfo.KPP = "123456789";
  ReadInspectorSection();
  EXPECT_TRUE(UseInfo.SerNo.isEmpty());
  EXPECT_TRUE(UseInfo.RegNo.isEmpty());
  EXPECT_TRUE(UseInfo.INN.isEmpty());
  EXPECT_TRUE(UseInfo.InspPsw.isEmpty());
  EXPECT_TRUE(UseInfo.KPP.isEmpty());
  for (const QDateTime* d : {&UseInfo.Date1, &UseInfo.Date2})
    EXPECT_EQ(d->date(), QDate::currentDate());
  // The default is the time of the read. Five seconds cover a slow run, and clockDistance covers a
  // read just before midnight.
  for (const QDateTime* t : {&UseInfo.Time1, &UseInfo.Time2})
    EXPECT_LE(clockDistance(t->time(), QTime::currentTime()), 5);
  EXPECT_EQ(UseInfo.Num1, 1);
  EXPECT_EQ(UseInfo.Num2, 1000);
}

TEST_F(InspectorSectionTest, WrittenInKeyOrderWithoutAnyPassword) {
  openSettings("[Inspector]\nExtra=kept\n");
  UseInfo.SerNo = "0012345678";
  UseInfo.RegNo = "1234567890";
  UseInfo.INN = "770123456789";
  UseInfo.KPP = "770101001";
  UseInfo.InspPsw = "secret-insp";
  UseInfo.Date1 = DateValue(QDate(2024, 5, 3));
  UseInfo.Date2 = DateValue(QDate(1999, 12, 31));
  UseInfo.Time1 = TimeValue(QTime(14, 5, 9));
  UseInfo.Time2 = TimeValue(QTime(0, 0, 0));
  UseInfo.Num1 = 4464;
  UseInfo.Num2 = 65535;
  WriteInspectorSection();
  // All nine keys go to the file in a single write.
  EXPECT_EQ(SettingsIni->fileWrites(), 1);
  IniFile written(file());
  // a key added by hand comes last
  EXPECT_EQ(written.keys("Inspector"), kKeyOrder + QStringList{"Extra"});
  const QByteArray text = TempFiles::get(file());
  EXPECT_TRUE(text.contains("SerNo=0012345678\nRegNo=1234567890\nINN=770123456789\n"
                            "Date1=03.05.2024\nDate2=31.12.1999\nTime1=14:05:09\n"
                            "Time2=00:00:00\nNum1=4464\nNum2=65535\n"))
      << text.constData();
  // The values are searched for, not key names, so storing either of them under any key would be
  // noticed.
  EXPECT_FALSE(text.contains("secret-insp"));
  EXPECT_FALSE(text.contains("770101001"));
}

// check takes no arguments and captures nothing, as a plain function pointer requires; it looks at
// the global UseInfo that the read has just filled.
struct StoredCase {
  const char* line;
  void (*check)();
};

TEST_F(InspectorSectionTest, StoredValuesThatDoNotFitGiveUsableOnes) {
  // Whole numbers keep their low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. Texts that
  // are no whole number give the defaults 1 and 1000, overlong texts are cut to 12, 10 and 12
  // characters, and a date or time that cannot be read gives the current one.
  const StoredCase cases[] = {
      {"Num1=70000", [] { EXPECT_EQ(UseInfo.Num1, 4464); }},
      {"Num1=-1", [] { EXPECT_EQ(UseInfo.Num1, 65535); }},
      {"Num1=0x10", [] { EXPECT_EQ(UseInfo.Num1, 16); }},
      {"Num1=", [] { EXPECT_EQ(UseInfo.Num1, 1); }},
      {"Num2=abc", [] { EXPECT_EQ(UseInfo.Num2, 1000); }},
      {"Num2=12.5", [] { EXPECT_EQ(UseInfo.Num2, 1000); }},
      {"SerNo=123456789012345", [] { EXPECT_EQ(UseInfo.SerNo.str(), "123456789012"); }},
      {"RegNo=123456789012", [] { EXPECT_EQ(UseInfo.RegNo.str(), "1234567890"); }},
      {"INN=77012345678999", [] { EXPECT_EQ(UseInfo.INN.str(), "770123456789"); }},
      {"Date1=3.5.2024", [] { EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 3)); }},
      {"Date1= 03.05.2024 ", [] { EXPECT_EQ(UseInfo.Date1.date(), QDate(2024, 5, 3)); }},
      {"Date1=2024-05-03", [] { EXPECT_EQ(UseInfo.Date1.date(), QDate::currentDate()); }},
      {"Date2=31.02.2024", [] { EXPECT_EQ(UseInfo.Date2.date(), QDate::currentDate()); }},
      {"Date2=", [] { EXPECT_EQ(UseInfo.Date2.date(), QDate::currentDate()); }},
      {"Time1=9:05:03", [] { EXPECT_EQ(UseInfo.Time1.time(), QTime(9, 5, 3)); }},
      {"Time1=14:05:09 UTC", [] { EXPECT_EQ(UseInfo.Time1.time(), QTime(14, 5, 9)); }},
      {"Time2=25:00:00",
       [] { EXPECT_LE(clockDistance(UseInfo.Time2.time(), QTime::currentTime()), 5); }},
      {"Time2=noon",
       [] { EXPECT_LE(clockDistance(UseInfo.Time2.time(), QTime::currentTime()), 5); }},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Emptied for each case, so a result cannot be left over from the case before.
    UseInfo = TUseInfo{};
    openSettings(QByteArray("[Inspector]\n") + c.line + "\n");
    ReadInspectorSection();
    c.check();
  }
}

// The number is already cut when it is read, so writing the section back replaces 70000 in the
// file although nobody edited it.
TEST_F(InspectorSectionTest, SeventyThousandIsWrittenBackAsItsLowSixteenBits) {
  openSettings("[Inspector]\nNum1=70000\n");
  ReadInspectorSection();
  WriteInspectorSection();
  EXPECT_EQ(stored("Num1"), "4464");
}

struct LocaleCase {
  QLocale::Language language;
  QLocale::Territory territory;
};

TEST_F(InspectorSectionTest, DatesAndTimesComeBackInEveryLocale) {
  const LocaleCase locales[] = {
      {QLocale::Russian, QLocale::Russia},  {QLocale::English, QLocale::UnitedStates},
      {QLocale::German, QLocale::Germany},  {QLocale::English, QLocale::UnitedKingdom},
      {QLocale::Japanese, QLocale::Japan},  {QLocale::C, QLocale::AnyTerritory},
  };
  // 1999 shows whether a two-digit year comes back in the right century, and 29 February whether
  // the year is known before the day is checked.
  const QDate dates[] = {QDate(2024, 5, 3), QDate(1999, 12, 31), QDate(2024, 2, 29)};
  const QTime times[] = {QTime(14, 5, 9), QTime(0, 0, 0), QTime(23, 59, 59), QTime(9, 7, 1)};
  for (const LocaleCase& l : locales) {
    QLocale::setDefault(QLocale(l.language, l.territory));
    SCOPED_TRACE(QLocale().name().toStdString());
    // In a Qt time format t stands for the time zone, which the stored time does not carry.
    EXPECT_FALSE(LongTimePattern().contains(u't'));
    for (const QDate& d : dates) {
      for (const QTime& t : times) {
        openSettings({});
        UseInfo.Date1 = DateValue(d);
        UseInfo.Time1 = TimeValue(t);
        WriteInspectorSection();
        EXPECT_EQ(stored("Date1"), QLocale().toString(d, QLocale::ShortFormat));
        // Emptied between write and read, so that the values compared below can only come from the
        // file.
        UseInfo = TUseInfo{};
        ReadInspectorSection();
        EXPECT_EQ(UseInfo.Date1.date(), d) << stored("Date1").toStdString();
        EXPECT_EQ(UseInfo.Time1.time(), t) << stored("Time1").toStdString();
      }
    }
  }
}

// The window runs from 49 years back to 50 years ahead, both included. With today in 2024, "74" is
// read as 2074 and "75" as 1975.
TEST_F(InspectorSectionTest, TwoDigitYearsLieWithinFiftyYearsOfToday) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // dd.MM.yy
  const int now = QDate::currentDate().year();
  const int yy = now % 100;
  const struct {
    QString text;
    int year;
  } cases[] = {
      {QStringLiteral("03.05.%1").arg(yy, 2, 10, QChar(u'0')), now},
      {QStringLiteral("03.05.%1").arg((yy + 50) % 100, 2, 10, QChar(u'0')), now + 50},
      {QStringLiteral("03.05.%1").arg((yy + 51) % 100, 2, 10, QChar(u'0')), now - 49},
  };
  for (const auto& c : cases) {
    const auto d = ParseShortDate(c.text);
    ASSERT_TRUE(d.has_value()) << c.text.toStdString();
    EXPECT_EQ(*d, QDate(c.year, 5, 3)) << c.text.toStdString();
  }
}

// 29 February is checked in the year the date is read as, not in 19yy: "00" is
// 2000 (a leap year, where 1900 is not) while today lies before 2050.
TEST_F(InspectorSectionTest, TheTwentyNinthOfFebruaryIsCheckedInTheYearItIsReadAs) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // dd.MM.yy
  // From 2050 on "00" lies fifty years ahead and is read as 2100, which has no 29 February, so the
  // expectations below would no longer hold.
  ASSERT_LT(QDate::currentDate().year(), 2050);
  EXPECT_EQ(ParseShortDate(QStringLiteral("29.02.00")), QDate(2000, 2, 29));
  EXPECT_EQ(ParseShortDate(QStringLiteral("29.02.24")), QDate(2024, 2, 29));
  // 2001 is no leap year, and 30 February exists in no year: both give an empty optional, not a
  // neighbouring day.
  EXPECT_FALSE(ParseShortDate(QStringLiteral("29.02.01")).has_value());
  EXPECT_FALSE(ParseShortDate(QStringLiteral("30.02.00")).has_value());
}

// Seconds are dropped and not rounded: 23:59:59 stays "2359". Day, month, hour and minute keep
// their leading zeros, and the year keeps its last two digits.
TEST(DriverTexts, DatesAsDdmmyyAndTimesAsHhnn) {
  const struct {
    QDate date;
    const char* ddmmyy;
  } dates[] = {
      {QDate(2024, 5, 3), "030524"},
      {QDate(1999, 12, 31), "311299"},
      {QDate(2000, 1, 1), "010100"},
  };
  for (const auto& c : dates) EXPECT_EQ(DateToDdmmyy(DateValue(c.date)), c.ddmmyy);
  const struct {
    QTime time;
    const char* hhnn;
  } times[] = {
      {QTime(14, 5, 9), "1405"},
      {QTime(0, 7), "0007"},
      {QTime(9, 30), "0930"},
      {QTime(23, 59, 59), "2359"},
  };
  for (const auto& c : times) EXPECT_EQ(TimeToHhnn(TimeValue(c.time)), c.hhnn);
}

}  // namespace
