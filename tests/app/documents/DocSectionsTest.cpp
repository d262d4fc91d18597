// The sample-document sections and [DocNF]: defaults, the rules for values
// that do not fit, key orders and the round trip through the file.
#include "DocSections.h"
#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "SettingsFileTest.h"

#include <functional>
#include <vector>

namespace {

// A test gives open() the text of a settings file, a reader fills the globals UseInfo or FreeDocNF
// from it, and a writer saves them. written() then shows what reached the file, and open() without
// text takes up that same file again. Both globals are cleared first, so no value carries over
// from an earlier test.
class DocSectionsTest : public SettingsFileTest {
protected:
  void SetUp() override {
    UseInfo = TUseInfo{};
    FreeDocNF = TFreeDocNF{};
    open();
  }
};

// Every key of the seven sections, in the order the writer writes them,
// with the default a file without the section gives.
struct KeyDefault {
  const char* section;
  const char* key;
  // Called at the moment of comparison, so the same row can give the value before a write and
  // again after the record was cleared and read back.
  std::function<QString()> value;  // the field, as text
  QString expected;
};

QString num(int v) { return QString::number(v); }

std::vector<KeyDefault> sampleKeys() {
  // The lambdas outlive this function, but u refers to the global UseInfo, so they stay valid
  // after the return and see whatever is assigned to it later.
  const TUseInfo& u = UseInfo;
  return {
      {"StartDoc", "DocType", [&] { return num(u.DocType); }, "0"},
      {"StartDoc", "TableNo", [&] { return u.TableNo.str(); }, ""},
      {"StartDoc", "PlaceNo", [&] { return u.PlaceNo.str(); }, ""},
      {"StartDoc", "AccountNo", [&] { return u.AccountNo.str(); }, "Сбербанк №12345678"},
      {"StartDoc", "Copies", [&] { return num(u.Copies); }, "1"},
      {"StartDoc", "CopiesH", [&] { return num(u.CopiesH); }, "1"},
      {"StartDoc", "CopiesV", [&] { return num(u.CopiesV); }, "2"},
      {"StartDoc", "OffsL", [&] { return num(u.OffsL); }, "20"},
      {"StartDoc", "OffsT", [&] { return num(u.OffsT); }, "50"},
      {"StartDoc", "OffsBH", [&] { return num(u.OffsBH); }, "32"},
      {"StartDoc", "OffsBV", [&] { return num(u.OffsBV); }, "32"},
      {"StartDoc", "OffsBS", [&] { return num(u.OffsBS); }, "20"},
      {"StartDoc", "AdditStart", [&] { return u.AdditStart; }, ""},
      {"StartDoc", "AdditShift", [&] { return u.AdditShift; }, "НАЧАЛО СМЕНЫ"},
      {"ItemDoc", "WareName", [&] { return u.WareName.str(); }, "Сигареты CAMEL"},
      {"ItemDoc", "WareCode", [&] { return u.WareCode.str(); }, "155-644"},
      {"ItemDoc", "Price", [&] { return u.Price.str(); }, "10.50"},
      {"ItemDoc", "Count", [&] { return u.Count.str(); }, "2"},
      {"ItemDoc", "Measure", [&] { return u.Measure.str(); }, "ШТ."},
      {"ItemDoc", "WareType", [&] { return num(u.WareType); }, "1"},
      {"ItemDoc", "WareDepart", [&] { return num(u.WareDepart); }, "1"},
      {"ItemDoc", "Ware", [&] { return num(u.Ware); }, "1"},
      {"ItemDoc", "SecID", [&] { return u.SecID.str(); }, "БАКАЛЕЯ"},
      {"ItemDoc", "AdditItem", [&] { return u.AdditItem; }, ""},
      {"TotalDoc", "AdditTotal", [&] { return u.AdditTotal; }, ""},
      {"TotalDoc", "AdditComment", [&] { return u.AdditComment; }, ""},
      {"TenderDoc", "PayType", [&] { return num(u.PayType); }, "0"},
      {"TenderDoc", "TenderSum", [&] { return u.TenderSum.str(); }, "25.00"},
      {"TenderDoc", "CardName", [&] { return u.CardName.str(); }, "MasterCard"},
      {"TenderDoc", "AdditTender", [&] { return u.AdditTender; }, ""},
      {"ComissionDoc", "OType", [&] { return num(u.OType); }, "0"},
      {"ComissionDoc", "Percent", [&] { return u.Percent.str(); }, "2.00"},
      {"ComissionDoc", "Sum", [&] { return u.Sum.str(); }, "5.00"},
      {"ComissionDoc", "AdditComission", [&] { return u.AdditComission; }, ""},
      {"FromToCash", "CashSum", [&] { return u.CashSum.str(); }, "1500.00"},
      {"FromToCash", "AdditCash", [&] { return u.AdditCash; }, ""},
      // the writer's order, which is not the reader's
      {"ParametrDoc", "DocParam", [&] { return num(u.DocParam); }, "0"},
      {"ParametrDoc", "DocParam1", [&] { return num(u.DocParam1); }, "0"},
      {"ParametrDoc", "SlipTim", [&] { return num(u.SlipTim); }, "0"},
      {"ParametrDoc", "DrawOn", [&] { return num(u.DrawOn); }, "5"},
      {"ParametrDoc", "DrawOff", [&] { return num(u.DrawOff); }, "5"},
      {"ParametrDoc", "AdditHeader", [&] { return u.AdditHeader; },
       "Пример заголовка|( 6 строк -|программируются )|"},
      {"ParametrDoc", "AdditHeaderNew", [&] { return u.AdditHeaderNew; }, DefaultHeaderNew()},
      {"ParametrDoc", "AdditTail", [&] { return u.AdditTail; },
       "Окончание документа|( до 4-х строк -|программируются )"},
  };
}

const char* const kSampleSections[] = {"StartDoc",     "ItemDoc",    "TotalDoc",   "TenderDoc",
                                       "ComissionDoc", "FromToCash", "ParametrDoc"};

TEST_F(DocSectionsTest, WithoutTheSectionsEveryKeyTakesItsDefaultAndIsWrittenInItsOrder) {
  // A foreign section shows both that the defaults apply to a file that merely lacks the seven
  // sections, and that writing them leaves other settings in place.
  open("[Port]\nDevName=COM2\n");
  ReadSampleDocSections();
  for (const KeyDefault& k : sampleKeys())
    EXPECT_EQ(k.value(), k.expected) << k.section << "." << k.key;

  WriteSampleDocSections();
  // All seven sections go out in a single write of the file, not one for each section or key.
  EXPECT_EQ(SettingsIni->fileWrites(), 1);
  const IniFile back = written();
  EXPECT_EQ(back.readString("Port", "DevName", ""), "COM2");
  for (const char* section : kSampleSections) {
    // Picks the rows of one section in table order. This makes the order of rows in sampleKeys()
    // part of the expectation, so a new key must be inserted there where the writer puts it.
    QStringList order;
    for (const KeyDefault& k : sampleKeys())
      if (QString::fromLatin1(k.section) == section) order << QString::fromLatin1(k.key);
    EXPECT_EQ(back.keys(section), order) << section;
  }
  // The comparison above would still pass if a key were dropped from both the writer and the
  // table; the fixed count catches that for this section.
  EXPECT_EQ(back.keys("StartDoc").size(), 14);
  // Several defaults are empty texts, so the fallback has to be a word no key defaults to.
  // Otherwise a key that was never written would look like an empty one.
  for (const KeyDefault& k : sampleKeys())
    EXPECT_EQ(back.readString(k.section, k.key, "missing"), k.expected) << k.key;
}

TEST_F(DocSectionsTest, HeaderDefaultIsAFramedBoxOfSixLinesOfForty) {
  const QString header = DefaultHeaderNew();
  // Six lines of 40 characters and the five separators between them: 240 + 5. There is no
  // separator after the last line.
  EXPECT_EQ(header.size(), 245);
  const QStringList lines = header.split(u'|');
  ASSERT_EQ(lines.size(), 6);
  for (const QString& l : lines) {
    EXPECT_EQ(l.size(), 40) << l.toStdString();
    EXPECT_TRUE(l.startsWith(u'*') && l.endsWith(u'*')) << l.toStdString();
  }
  EXPECT_EQ(lines[0], QString(40, u'*'));
  EXPECT_EQ(lines[5], QString(40, u'*'));
  EXPECT_EQ(lines[1], "*        Программируемый заголовок     *");
  EXPECT_EQ(lines[2], "*            ( 6 строк )               *");
  EXPECT_EQ(lines[3], u'*' + QString(38, u' ') + u'*');
  EXPECT_EQ(lines[4], lines[3]);
}

TEST_F(DocSectionsTest, NumbersKeepTheirLowBitsAndTextsAreCutToTheirFields) {
  struct Case {
    const char* line;
    std::function<QString()> value;
    QString expected;
  };
  const TUseInfo& u = UseInfo;
  // Numbers that are too big lose their high bits instead of being limited: 260 - 256 = 4 and 300
  // - 256 = 44 in a byte, 70000 - 65536 = 4464 in a 16-bit field, and -1 becomes 255. Text that is
  // no number gives the default, as Copies=abc gives 1. Strings keep their first 30, 3 or 14
  // characters. A key that is present but empty stays empty and does not take the default.
  const std::vector<Case> cases = {
      {"[StartDoc]\nDocType=0x05\n", [&] { return num(u.DocType); }, "5"},
      {"[StartDoc]\nDocType=260\n", [&] { return num(u.DocType); }, "4"},
      {"[StartDoc]\nCopies=300\n", [&] { return num(u.Copies); }, "44"},
      {"[StartDoc]\nCopies=-1\n", [&] { return num(u.Copies); }, "255"},
      {"[StartDoc]\nCopies=abc\n", [&] { return num(u.Copies); }, "1"},
      {"[StartDoc]\nOffsL=70000\n", [&] { return num(u.OffsL); }, "4464"},
      {"[ParametrDoc]\nDocParam=0xFFFF\n", [&] { return num(u.DocParam); }, "65535"},
      {"[ParametrDoc]\nSlipTim=65537\n", [&] { return num(u.SlipTim); }, "1"},
      {"[TenderDoc]\nPayType=0x10F\n", [&] { return num(u.PayType); }, "15"},
      {"[StartDoc]\nAccountNo=123456789012345678901234567890XYZ\n",
       [&] { return u.AccountNo.str(); }, "123456789012345678901234567890"},
      {"[ItemDoc]\nMeasure=ШТУК\n", [&] { return u.Measure.str(); }, "ШТУ"},
      {"[TenderDoc]\nTenderSum=123456789012345\n", [&] { return u.TenderSum.str(); },
       "12345678901234"},
      {"[ItemDoc]\nWareName=\n", [&] { return u.WareName.str(); }, ""},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a value left by the case before cannot pass for one that was read.
    UseInfo = TUseInfo{};
    open(c.line);
    ReadSampleDocSections();
    EXPECT_EQ(c.value(), c.expected) << c.line;
  }
}

TEST_F(DocSectionsTest, EveryValueSurvivesARestart) {
  // Starts from the defaults, so a field that is not changed below still equals its default and is
  // caught by the last check of the test.
  ReadSampleDocSections();
  TUseInfo& u = UseInfo;
  u.DocType = 3;
  u.TableNo = "Стол 7";
  u.PlaceNo = "у окна";
  u.AccountNo = "Счет 42";
  u.Copies = 2;
  u.CopiesH = 3;
  u.CopiesV = 4;
  u.OffsL = 1000;
  // The largest value of a 16-bit field; it has to come back whole and not as -1.
  u.OffsT = 65535;
  u.OffsBH = 7;
  u.OffsBV = 8;
  u.OffsBS = 255;
  u.AdditStart = "первая|вторая";
  u.AdditShift = "СМЕНА|ОТКРЫТА";
  u.WareName = "Хлеб";
  u.WareCode = "A-1";
  u.Price = "3.20";
  u.Count = "1,5";
  u.Measure = "КГ";
  u.WareType = 9;
  u.WareDepart = 10;
  u.Ware = 11;
  u.SecID = "ХЛЕБНЫЙ";
  u.AdditItem = "свежий|";
  u.AdditTotal = "итог";
  u.AdditComment = "комментарий|к чеку";
  u.PayType = 15;
  u.TenderSum = "99.99";
  u.CardName = "VISA";
  // Semicolons inside a value must survive and not be taken for the start of a comment.
  u.AdditTender = "1;2;3;4;5;6;7;";
  u.OType = 1;
  u.Percent = "12";
  u.Sum = "0";
  u.AdditComission = "скидка";
  u.CashSum = "0.01";
  u.AdditCash = "касса";
  u.DrawOn = 200;
  u.DrawOff = 100;
  u.SlipTim = 12345;
  // The top bit is set together with the lowest one, so a loss at either end of the word would
  // show.
  u.DocParam = 0x8001;
  u.DocParam1 = 2;
  u.AdditHeader = "З1|З2";
  u.AdditHeaderNew = "Н1";
  u.AdditTail = "Конец";
  // The texts are taken now because UseInfo is cleared before the file is read back.
  std::vector<QString> before;
  for (const KeyDefault& k : sampleKeys()) before.push_back(k.value());
  WriteSampleDocSections();

  // With the record cleared, the file is the only place the values can come from.
  UseInfo = TUseInfo{};
  open();
  ReadSampleDocSections();
  const std::vector<KeyDefault> keys = sampleKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].value(), before[i]) << keys[i].key;
    // A test value equal to the default would come back even if its key were never written. This
    // check makes sure each row really proves something, and it fails for a new key that is not
    // set above.
    EXPECT_NE(keys[i].value(), keys[i].expected) << keys[i].key << " kept its default";
  }
}

TEST_F(DocSectionsTest, ParametrDocIsReadInAnyKeyOrder) {
  // The keys stand in exactly the reverse of the writer's order, and each has a value of its own,
  // so a reader that depended on the order or mixed up two keys would fail.
  open("[ParametrDoc]\nAdditTail=T\nAdditHeaderNew=N\nAdditHeader=H\nDrawOff=2\nDrawOn=1\n"
       "SlipTim=3\nDocParam1=5\nDocParam=4\n");
  ReadParametrDocSection();
  const TUseInfo& u = UseInfo;
  EXPECT_EQ((std::vector<int>{u.DrawOn, u.DrawOff, u.SlipTim, u.DocParam, u.DocParam1}),
            (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ((QStringList{u.AdditHeader, u.AdditHeaderNew, u.AdditTail}), (QStringList{"H", "N", "T"}));
}

TEST_F(DocSectionsTest, SectionNamesAndKeysIgnoreLetterCase) {
  // Both directions are covered: a section name in small letters and one in capitals, each with
  // its key in small letters.
  open("[startdoc]\ncopies=7\n[TENDERDOC]\ncardname=Мир\n");
  ReadSampleDocSections();
  EXPECT_EQ(UseInfo.Copies, 7);
  EXPECT_EQ(UseInfo.CardName.str(), "Мир");
}

TEST_F(DocSectionsTest, FreeLinesWithoutTheSectionAreOneDefaultLine) {
  ReadDocNFSection();
  EXPECT_EQ(FreeDocNF.Count, 1);
  EXPECT_EQ(FreeDocNF.Lines[0], "ПРОИЗВОЛЬНАЯ СТРОКА 0");
  // Defaults go only to the lines within Count; the rest of the array stays empty.
  EXPECT_TRUE(FreeDocNF.Lines[1].isEmpty());
  WriteDocNFSection();
  EXPECT_EQ(written().keys("DocNF"), (QStringList{"RecNum", "Info0"}));
}

TEST_F(DocSectionsTest, FreeLinesMissingFromTheFileTakeTheirDefault) {
  open("[DocNF]\nRecNum=2\nInfo0=первая\n");
  ReadDocNFSection();
  EXPECT_EQ(FreeDocNF.Count, 2);
  EXPECT_EQ(FreeDocNF.Lines[0], "первая");
  // The default text ends in the index of its own line, so the missing Info1 gives 1 and not 0.
  EXPECT_EQ(FreeDocNF.Lines[1], "ПРОИЗВОЛЬНАЯ СТРОКА 1");
}

TEST_F(DocSectionsTest, RecNumIsCutToItsByteAndToTheFortyOneLines) {
  struct Case {
    const char* recNum;
    int count;
  };
  // The file offers 46 lines, Info0 to Info45, more than the 41 the record holds, so the count
  // alone decides how many are taken.
  QByteArray lines;
  for (int i = 0; i <= 45; ++i) lines += "Info" + QByteArray::number(i) + "=L" + QByteArray::number(i) + "\n";
  // The number is first cut to its low byte and then limited to 41. The order matters: 257 becomes
  // 1 and 0x102, which is 258, becomes 2, while limiting first would give 41 for both. -1 becomes
  // 255 and so 41.
  for (const Case& c : {Case{"0", 0}, Case{"41", 41}, Case{"42", 41}, Case{"255", 41},
                        Case{"257", 1}, Case{"0x102", 2}, Case{"-1", 41}}) {
    FreeDocNF = TFreeDocNF{};
    open("[DocNF]\nRecNum=" + QByteArray(c.recNum) + "\n" + lines);
    ReadDocNFSection();
    EXPECT_EQ(FreeDocNF.Count, c.count) << c.recNum;
    for (int i = 0; i < TFreeDocNF::kLines; ++i)
      EXPECT_EQ(FreeDocNF.Lines[i], i < c.count ? "L" + QString::number(i) : QString())
          << c.recNum << " line " << i;
    WriteDocNFSection();
    // The writer stores the count as it was cut, so the file no longer holds the number it was
    // opened with. The fallback -1 would reveal a missing key.
    EXPECT_EQ(written().readInteger("DocNF", "RecNum", -1), c.count) << c.recNum;
  }
}

TEST_F(DocSectionsTest, FewerFreeLinesLeaveTheOldKeysInTheFileUnread) {
  open("[DocNF]\nRecNum=5\nInfo0=a\nInfo1=b\nInfo2=c\nInfo3=d\nInfo4=e\n");
  ReadDocNFSection();
  FreeDocNF.Count = 2;
  FreeDocNF.Lines[1] = "B";
  WriteDocNFSection();
  const IniFile back = written();
  EXPECT_EQ(back.readInteger("DocNF", "RecNum", 0), 2);
  EXPECT_EQ(back.readString("DocNF", "Info1", ""), "B");
  // The writer touches only the keys within Count, so Info2 to Info4 keep their old text in the
  // file.
  EXPECT_EQ(back.readString("DocNF", "Info4", ""), "e");

  FreeDocNF = TFreeDocNF{};
  open();
  ReadDocNFSection();
  // RecNum alone limits the reading, which is why the leftover keys do no harm here: the third
  // line stays empty although Info2 is still in the file.
  EXPECT_EQ(FreeDocNF.Count, 2);
  EXPECT_EQ(FreeDocNF.Lines[1], "B");
  EXPECT_TRUE(FreeDocNF.Lines[2].isEmpty());
}

}  // namespace
