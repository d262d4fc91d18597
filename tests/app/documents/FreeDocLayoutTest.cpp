// The five layout sections and [DEPART]: defaults, the bounds of the tables,
// key orders and the round trip through the file.
#include "DeptTable.h"
#include "FreeDocLayout.h"
#include "IniRdWr.h"
#include "SettingsFileTest.h"

namespace {

// The read and write functions under test work on the globals UseInfo, FreeDocLayout and
// DeptPayCheck, so a value left over from writing could pass for one read back. restart() clears
// all three before it opens the file again. A round trip here is therefore fill, write, restart,
// read, compare.
class LayoutSectionsTest : public SettingsFileTest {
protected:
  void SetUp() override { restart(); }
  // What a later run finds: the file opened anew and the records cleared.
  void restart() {
    UseInfo = TUseInfo{};
    FreeDocLayout = TFreeDocLayout{};
    DeptPayCheck = {};
    open();
  }
};

// The fields a kind keeps equal those of expected; the others stay 0.
void expectLayout(const TFreeDocLayout& e, int kind) {
  const TFreeDocLayout& l = FreeDocLayout;
  EXPECT_EQ(l.DocType, e.DocType) << kind;
  EXPECT_EQ(l.PayType, e.PayType) << kind;
  EXPECT_EQ(l.PageNum, e.PageNum) << kind;
  EXPECT_EQ(l.FlipFOffs, e.FlipFOffs) << kind;
  EXPECT_EQ(l.HCopyNum, e.HCopyNum) << kind;
  EXPECT_EQ(l.VCopyNum, e.VCopyNum) << kind;
  EXPECT_EQ(l.LOffs, e.LOffs) << kind;
  EXPECT_EQ(l.VGap, e.VGap) << kind;
  EXPECT_EQ(l.LGap, e.LGap) << kind;
  EXPECT_EQ(l.Sum.str(), e.Sum.str()) << kind;
  // Departmental kinds keep positions 0..28, the others 0..11. Positions past the bound must be 0
  // even where e holds values: fillLayout sets NoLine[12] to 112 for a receipt too, yet 0 is
  // expected after the reread.
  const int positions = IsDeptKind(kind) ? 29 : 12;
  for (int p = 0; p < kPositions; ++p) {
    const bool kept = p < positions;
    EXPECT_EQ(l.NoLine[p], kept ? e.NoLine[p] : 0) << kind << " " << p;
    EXPECT_EQ(l.NoCol[p], kept ? e.NoCol[p] : 0) << kind << " " << p;
    EXPECT_EQ(l.Font[p], kept ? e.Font[p] : 0) << kind << " " << p;
  }
  // The record loop runs to the expected count, so a differing count stops here. ASSERT leaves
  // only this function; the calling test goes on with its next kind.
  ASSERT_EQ(l.FRecs_RecNum, e.FRecs_RecNum) << kind;
  for (int i = 0; i < e.FRecs_RecNum; ++i) {
    const FreeDocField &f = l.FRecs[i], &x = e.FRecs[i];
    EXPECT_EQ(f.Line, x.Line) << kind << " " << i;
    EXPECT_EQ(f.Col, x.Col) << kind << " " << i;
    EXPECT_EQ(f.Font, x.Font) << kind << " " << i;
    EXPECT_EQ(f.PrintMode, x.PrintMode) << kind << " " << i;
    EXPECT_EQ(f.JourNo, x.JourNo) << kind << " " << i;
    EXPECT_EQ(f.Info.str(), x.Info.str()) << kind << " " << i;
  }
}


// Valid kinds are 0..4; a number on either side gives an empty section name.
TEST_F(LayoutSectionsTest, KindsHaveTheirSections) {
  const QStringList expected = {"RECEIPT", "SLIP_71", "SLIP_77", "RECEIPT_DEP", "SLIP_DEP"};
  for (int kind = 0; kind < FreeDocKinds; ++kind) EXPECT_EQ(FreeDocSection(kind), expected[kind]);
  EXPECT_TRUE(FreeDocSection(5).isEmpty());
  EXPECT_TRUE(FreeDocSection(-1).isEmpty());
}

TEST_F(LayoutSectionsTest, AMissingSectionGivesTheDefaults) {
  TFreeDocLayout defaults;
  defaults.PageNum = 1;
  defaults.HCopyNum = 2;
  defaults.VCopyNum = 1;
  defaults.LOffs = 44;
  defaults.VGap = 3;
  defaults.LGap = 24;
  defaults.Sum = "1.11";
  for (int p = 0; p < kPositions; ++p) {
    defaults.NoLine[p] = p + 1;
    defaults.NoCol[p] = 1;
    defaults.Font[p] = 1;
  }
  defaults.FRecs_RecNum = 1;
  defaults.FRecs[0] = {10, 1, 1, 3, 0, "Строка0"};
  for (int kind = 0; kind < FreeDocKinds; ++kind) {
    FreeDocLayout = TFreeDocLayout{};
    // 7 marks whether Depart was touched: a departmental kind reads the missing key and overwrites
    // it with 0, while the other kinds leave the 7 standing.
    UseInfo.DeptDocSums.Depart = 7;
    ReadFreeDocLayout(kind);
    expectLayout(defaults, kind);
    EXPECT_EQ(UseInfo.DeptDocSums.Depart, IsDeptKind(kind) ? 0 : 7) << kind;
  }
}

TEST_F(LayoutSectionsTest, CountsAndValuesAreKeptWithinTheirFields) {
  struct Case {
    const char* text;
    qint32 recNum;
  };
  // A count of 0 is a value of its own and stays, while a negative or unreadable one falls back to
  // the default 1. Anything above 32 is cut to 32, and the 0x form is read as hexadecimal.
  const Case counts[] = {{"0", 0}, {"-5", 1}, {"40", 32}, {"32", 32}, {"abc", 1}, {"0x03", 3}};
  for (const Case& c : counts) {
    // Info31 belongs to the last record, index 31, so it can be checked only in the cases that end
    // with a count of 32.
    open("[RECEIPT]\nFRecs_RecNum=" + QByteArray(c.text) + "\nFRecs_Info31=last\n");
    ReadFreeDocLayout(KindReceipt);
    EXPECT_EQ(FreeDocLayout.FRecs_RecNum, c.recNum) << c.text;
    if (c.recNum == 32) {
      EXPECT_EQ(FreeDocLayout.FRecs[31].Info.str(), "last");
    }
  }
  // Numbers too large for a byte field keep their low byte and are not capped: 258 - 256 gives
  // DocType 2, and 511 - 256 gives Font 255. NoLine is wider and holds 300 whole. Texts are cut at
  // the end, Sum to 14 characters and Info to 88.
  open("[SLIP_71]\nNoLine5=300\nDocType=258\nFont3=511\nSum=123456789012345678\n"
       "FRecs_Info0=" + QByteArray(100, 'x') + "\n");
  ReadFreeDocLayout(KindSlip71);
  EXPECT_EQ(FreeDocLayout.NoLine[5], 300);
  EXPECT_EQ(FreeDocLayout.DocType, 2);
  EXPECT_EQ(FreeDocLayout.Font[3], 255);
  EXPECT_EQ(FreeDocLayout.Sum.str(), "12345678901234");
  EXPECT_EQ(FreeDocLayout.FRecs[0].Info.str(), QString(88, u'x'));
}

// Fills every field a kind keeps with values of its own.
void fillLayout(int kind) {
  TFreeDocLayout& l = FreeDocLayout;
  l.DocType = 4;
  l.PayType = 15;
  l.PageNum = 3;
  l.FlipFOffs = 0x81;
  l.HCopyNum = 5;
  l.VCopyNum = 6;
  // 60000 fits 16 bits only when unsigned, and LGap's 300 does not fit a byte, so a narrower or
  // signed step on the way to the file or back would show.
  l.LOffs = 60000;
  l.VGap = 7;
  l.LGap = 300;
  l.Sum = "99.99";
  for (int p = 0; p < kPositions; ++p) {
    l.NoLine[p] = 100 + p;
    l.NoCol[p] = 40 - p;
    l.Font[p] = 0xB9;
  }
  l.FRecs_RecNum = 3;
  // The initializer follows the struct's order, PrintMode before JourNo, while the file has JourNo
  // first; their values differ (1 and 200 in record 0), so a swap is noticed. Of all the values
  // only Info depends on the kind, for example 21 for kind 2, record 1, and so tells one section
  // from another.
  for (int i = 0; i < 3; ++i)
    l.FRecs[i] = {quint16(20 + i), quint16(30 + i), quint8(0x21 + i), quint8(i + 1), quint8(200 + i),
                  QStringLiteral("Реквизит %1").arg(kind * 10 + i)};
  UseInfo.DeptDocSums.Depart = 9;
  UseInfo.DeptDocSums.Document = 4;
}

TEST_F(LayoutSectionsTest, EveryKindSurvivesARestartInItsOwnSection) {
  // All five sections are written before any is read back, so a kind that wrote into another's
  // section would spoil it.
  for (int kind = 0; kind < FreeDocKinds; ++kind) {
    fillLayout(kind);
    WriteFreeDocLayout(kind);
  }
  EXPECT_EQ(written().keys("RECEIPT").mid(0, 13),
            QStringList({"DocType", "PayType", "PageNum", "FlipFOffs", "HCopyNum", "VCopyNum",
                         "LOffs", "VGap", "LGap", "Sum", "NoLine0", "NoCol0", "Font0"}));
  // Ten single keys, 12 positions of three keys, the record count and three records of six keys:
  // 65.
  EXPECT_EQ(written().keys("RECEIPT").size(), 10 + 36 + 1 + 3 * 6);
  const QStringList dep = written().keys("SLIP_DEP");
  // A departmental section adds Depart and Document after the first 12 positions, then positions
  // 12..28 with three keys each. Hence Depart stands at 10 + 36 = 46 and NoLine28 at 48 + 16 * 3 =
  // 96.
  EXPECT_EQ(dep.size(), 10 + 36 + 2 + 17 * 3 + 1 + 3 * 6);
  EXPECT_EQ(dep.indexOf("Depart"), 46);
  EXPECT_EQ(dep.indexOf("Document"), 47);
  EXPECT_EQ(dep.indexOf("NoLine28"), 48 + 16 * 3);
  EXPECT_EQ(dep.mid(dep.indexOf("FRecs_Line0"), 6),
            QStringList({"FRecs_Line0", "FRecs_Col0", "FRecs_Font0", "FRecs_JourNo0",
                         "FRecs_PrintMode0", "FRecs_Info0"}));

  for (int kind = 0; kind < FreeDocKinds; ++kind) {
    fillLayout(kind);
    // The copy has to be taken before restart() clears the global it comes from.
    const TFreeDocLayout expected = FreeDocLayout;
    restart();
    ReadFreeDocLayout(kind);
    expectLayout(expected, kind);
    EXPECT_EQ(UseInfo.DeptDocSums.Depart, IsDeptKind(kind) ? 9 : 0);
    EXPECT_EQ(UseInfo.DeptDocSums.Document, IsDeptKind(kind) ? 4 : 0);
  }
}

TEST_F(LayoutSectionsTest, AReceiptLayoutLeavesTheDepartmentKeysAndDeletedRequisitesAlone) {
  open("[RECEIPT]\nDepart=5\nDocument=6\nNoLine12=77\nNoLine28=78\nFRecs_RecNum=3\n"
       "FRecs_Info2=old\n");
  ReadFreeDocLayout(KindReceipt);
  // Lowering the count from 3 to 1 means only record 0 is written. The old Info2 stays in the
  // file, and Info1, which the file never had, is not created.
  FreeDocLayout.FRecs_RecNum = 1;
  WriteFreeDocLayout(KindReceipt);
  const IniFile back = written();
  EXPECT_EQ(back.readInteger("RECEIPT", "Depart", 0), 5);
  EXPECT_EQ(back.readInteger("RECEIPT", "Document", 0), 6);
  EXPECT_EQ(back.readInteger("RECEIPT", "NoLine12", 0), 77);
  EXPECT_EQ(back.readInteger("RECEIPT", "NoLine28", 0), 78);
  EXPECT_EQ(back.readInteger("RECEIPT", "FRecs_RecNum", 0), 1);
  EXPECT_EQ(back.readString("RECEIPT", "FRecs_Info2", ""), "old");
  EXPECT_FALSE(back.keyExists("RECEIPT", "FRecs_Info1"));

  // A written 0 must come back as 0 and not turn into the default of one record.
  FreeDocLayout.FRecs_RecNum = 0;
  WriteFreeDocLayout(KindReceipt);
  restart();
  ReadFreeDocLayout(KindReceipt);
  EXPECT_EQ(FreeDocLayout.FRecs_RecNum, 0);
}

TEST_F(LayoutSectionsTest, DepartDefaultsAndBounds) {
  // Each count is one or more past its table: six tails and eleven departments fit, so Tail6 and
  // Index_11 lie outside and the last usable indexes are 5 and 10.
  open("[DEPART]\nTailCount=9\nTail5=15\nTailSum5=250\nTail6=16\nNumDep=12\nIndex_10=42\n"
       "Index_11=43\nName_11=beyond\n");
  ReadDepartSection();
  const TDeptDocSums& s = UseInfo.DeptDocSums;
  const TDeptTable& t = UseInfo.DeptTable;
  EXPECT_EQ(s.TailCount, 6);
  EXPECT_EQ(s.Tail[5], 15);
  EXPECT_EQ(s.TailSum[5], 250);
  EXPECT_EQ(t.NumDep, 11);
  EXPECT_EQ(t.Departments[10].Index, 42);
  EXPECT_EQ(t.Departments[3].Index, 3);  // the default is the record's index
  EXPECT_TRUE(t.Departments[3].Name.isEmpty());
  EXPECT_EQ(t.Goods[3][0].Index, 0);
  for (bool mark : DeptPayCheck) EXPECT_FALSE(mark);

  UseInfo = TUseInfo{};
  open("[Port]\n");
  ReadDepartSection();
  EXPECT_EQ(UseInfo.DeptDocSums.TailCount, 0);
  EXPECT_EQ(UseInfo.DeptTable.NumDep, 0);
}

// Keys added to a file that held fewer, or in another order, go into their
// places.
TEST_F(LayoutSectionsTest, DepartIsWrittenInItsKeyOrderWhateverTheFileHeld) {
  // Index_0_0=255 is the end mark of the goods list, so no Flag_0_0 or Name_0_0 is expected after
  // it. Hand is a key the writer does not know; it is kept and moves behind the known ones.
  open("[DEPART]\nNumDep=1\nIndex_0=4\nName_0=old\nIndex_0_0=255\nPaySum0=5\nHand=1\n");
  ReadDepartSection();
  UseInfo.DeptDocSums.TailCount = 1;
  WriteDepartSection();
  QStringList expected;
  for (int i = 0; i < kDeptPayments; ++i)
    expected << QStringLiteral("PayCheck%1").arg(i) << QStringLiteral("PaySum%1").arg(i);
  expected << "TailCount"
           << "Tail0"
           << "TailSum0"
           << "NumDep"
           << "Index_0"
           << "Name_0"
           << "Index_0_0"
           << "Hand";
  EXPECT_EQ(written().keys("DEPART"), expected);
  EXPECT_EQ(written().readString("DEPART", "Name_0", ""), "old");
  // a layout section alike
  open("[SLIP_71]\nFRecs_RecNum=1\nSum=2.00\nDocType=1\n");
  ReadFreeDocLayout(KindSlip71);
  WriteFreeDocLayout(KindSlip71);
  const QStringList keys = written().keys("SLIP_71");
  EXPECT_EQ(keys.mid(0, 4), QStringList({"DocType", "PayType", "PageNum", "FlipFOffs"}));
  EXPECT_EQ(keys.indexOf("Sum"), 9);
  // The ten single keys and 12 positions of three come first, so the count lands at 46 although
  // the file began with it.
  EXPECT_EQ(keys.indexOf("FRecs_RecNum"), 9 + 1 + 3 * 12);
}

TEST_F(LayoutSectionsTest, DepartSurvivesARestart) {
  TDeptDocSums& s = UseInfo.DeptDocSums;
  TDeptTable& t = UseInfo.DeptTable;
  for (int i = 0; i < kDeptPayments; ++i) {
    // Every third payment is marked, and PaySum starts at -5, so a negative sum makes the trip as
    // well.
    DeptPayCheck[i] = i % 3 == 0;
    s.PaySum[i] = i * 1000 - 5;
  }
  s.TailCount = 2;
  s.Tail = {4, 250};
  s.TailSum = {150, -100};
  t.NumDep = 3;
  t.Departments[0] = {5, "Бакалея", 3};
  t.Departments[1] = {6, "Пустой", 0};
  t.Departments[2] = {7, "Полный", 0};
  t.Goods[0][0] = {1, 0, "Хлеб"};
  t.Goods[0][1] = {10, 1, "Тара"};
  // The three departments cover the ways a goods list ends: a mark after two goods, a mark at
  // once, and six goods filling the list with no mark.
  t.Goods[0][2] = {GoodsRecord::kEnd, 0, ""};
  t.Goods[1][0] = {GoodsRecord::kEnd, 0, ""};
  for (int j = 0; j < 6; ++j) t.Goods[2][j] = {quint8(j + 1), quint8(j % 2), QString::number(j)};
  WriteDepartSection();

  const IniFile back = written();
  EXPECT_EQ(back.readInteger("DEPART", "Index_1_0", 0), 255);
  // An end mark is stored as its Index key alone, and nothing after it is written.
  EXPECT_FALSE(back.keyExists("DEPART", "Flag_1_0"));
  EXPECT_FALSE(back.keyExists("DEPART", "Index_1_1"));
  EXPECT_FALSE(back.keyExists("DEPART", "Index_0_3"));
  EXPECT_TRUE(back.keyExists("DEPART", "Name_2_5"));
  EXPECT_FALSE(back.keyExists("DEPART", "Tail2"));
  EXPECT_FALSE(back.keyExists("DEPART", "Param1_0"));
  EXPECT_EQ(back.keys("DEPART").mid(0, 4), QStringList({"PayCheck0", "PaySum0", "PayCheck1", "PaySum1"}));
  // The 16 payments take two keys each, so TailCount is at 32. The count, two tails of two keys,
  // NumDep and the department's own two keys take eight more, which puts its first goods record at
  // 40.
  EXPECT_EQ(back.keys("DEPART").mid(32, 8),
            QStringList({"TailCount", "Tail0", "TailSum0", "Tail1", "TailSum1", "NumDep", "Index_0",
                         "Name_0"}));
  EXPECT_EQ(back.keys("DEPART").mid(40, 3), QStringList({"Index_0_0", "Flag_0_0", "Name_0_0"}));

  restart();
  ReadDepartSection();
  for (int i = 0; i < kDeptPayments; ++i) {
    EXPECT_EQ(DeptPayCheck[i], i % 3 == 0) << i;
    EXPECT_EQ(UseInfo.DeptDocSums.PaySum[i], i * 1000 - 5) << i;
  }
  const TDeptDocSums& r = UseInfo.DeptDocSums;
  EXPECT_EQ(r.TailCount, 2);
  EXPECT_EQ(r.Tail[1], 250);
  EXPECT_EQ(r.TailSum[1], -100);
  const TDeptTable& b = UseInfo.DeptTable;
  ASSERT_EQ(b.NumDep, 3);
  EXPECT_EQ(b.Departments[0].Index, 5);
  EXPECT_EQ(b.Departments[0].Name.str(), "Бакалея");
  EXPECT_EQ(b.Departments[0].Param1, 0);  // not kept in the file
  EXPECT_EQ(b.Goods[0][1].Index, 10);
  EXPECT_EQ(b.Goods[0][1].Flag, 1);
  EXPECT_EQ(b.Goods[0][1].Name.str(), "Тара");
  EXPECT_EQ(b.Goods[0][2].Index, GoodsRecord::kEnd);
  EXPECT_EQ(b.Goods[1][0].Index, GoodsRecord::kEnd);
  EXPECT_EQ(b.Goods[2][5].Index, 6);
  EXPECT_EQ(b.Goods[2][5].Name.str(), "5");
}

}  // namespace
