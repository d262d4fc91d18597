// Value texts of memory fields, the page sums of a control-memory image and
// the hex lines of a dump.
#include "MemoryFields.h"
#include "TempFiles.h"  // PrintTo of QString

namespace {

using namespace memimg;

QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray out;
  for (int v : b) out += char(v);
  return out;
}

TEST(MemoryFields, SmallFormatters) {
  EXPECT_EQ(BcdToText(0x05), "5");
  EXPECT_EQ(BcdToText(0x59), "59");
  EXPECT_EQ(BcdToText(0x00), "0");
  // 9 March 2004: day 9, month 3, year 2004-1996 = 8
  EXPECT_EQ(FormatPackedDate(quint16(9 | (3 << 5) | (8 << 9))), "090304");
  EXPECT_EQ(FormatPackedDate(quint16(31 | (12 << 5) | (3 << 9))), "311299");
  EXPECT_EQ(FormatMinutes(0), "0000");
  EXPECT_EQ(FormatMinutes(12 * 60 + 5), "1205");
  EXPECT_EQ(FormatMinutes(6000), "10000");  // 100 hours take more digits
  EXPECT_EQ(BoolToText(0), "False");
  EXPECT_EQ(BoolToText(7), "True");
  EXPECT_EQ(FormatThousandths(1500), "1.500");
  EXPECT_EQ(FormatThousandths(500), "500");
  EXPECT_EQ(FormatThousandths(-1500), "-1.500");
  EXPECT_EQ(FormatQuantity(1500), "1,5");
  EXPECT_EQ(FormatQuantity(2000), "2");
  EXPECT_EQ(FormatQuantity(-250), "-0,25");
  EXPECT_EQ(FormatQuantity(1), "0,001");
}

TEST(MemoryFields, MoneyInBothLayouts) {
  struct Case {
    QByteArray bytes;
    bool newFormat;
    const char* text;
  };
  const Case cases[] = {
      {Bytes({0xE2, 0x04, 0, 0, 0, 0, 0, 0}), true, "12,50"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0}), true, "0,00"},
      {Bytes({0x1E, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true, "-12,50"},
      {Bytes({0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0}), false, "0,00"},  // exponent 0
      {Bytes({65, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12}), false, "12.34"},
      {Bytes({62, 0, 0, 0, 0, 0, 0, 0, 0, 0x50}), false, "0.05"},
      {Bytes({66, 0, 0, 0, 0, 0, 0, 0x56, 0x34, 0x12}), false, "123.45"},  // cut, not rounded
      {Bytes({63, 0, 0, 0, 0, 0, 0, 0, 0, 0x99}), false, "0.99"},
      // a large exponent is placed as digits, never an overflow
      {Bytes({63 + 20, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}), false, "10000000000000000000.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatMoney(MemoryView(c.bytes), 0, c.newFormat).value_or("absent"), c.text)
        << c.bytes.toHex().constData();
  // a field that does not lie whole in the view is absent
  EXPECT_FALSE(FormatMoney(MemoryView(Bytes({1, 2, 3, 4, 5, 6, 7})), 0, true));
  EXPECT_FALSE(FormatMoney(MemoryView(QByteArray(20, 0)), 12, false));
}

TEST(MemoryFields, ViewReadsNothingOutside) {
  const QByteArray b = Bytes({0x34, 0x12, 'A', 'B', 0, 'C'});
  const MemoryView m(b);
  EXPECT_EQ(m.word(0), 0x1234);
  EXPECT_EQ(m.byte(6), 0);
  EXPECT_EQ(m.byte(-1), 0);
  EXPECT_FALSE(m.has(5, 2));
  EXPECT_TRUE(m.has(6, 0));
  EXPECT_FALSE(m.has(2, -1));
  EXPECT_EQ(m.text(2, 10, '\0'), "AB");
  EXPECT_EQ(m.text(5, 10, '\0'), "C");  // ends with the view
  EXPECT_EQ(m.bytes(4, 100), Bytes({0, 'C'}));
  EXPECT_TRUE(m.bytes(7, 1).isEmpty());
}

// An 8192-byte page whose first 8190 bytes sum to its last word.
QByteArray PagedImage(int page, bool good) {
  QByteArray img(3 * page, 0);
  for (int p = 0; p < 3; ++p) {
    quint16 sum = 0;
    for (int i = 0; i < page - 2; ++i) {
      img[p * page + i] = char((i * 7 + p) & 0xFF);
      sum = quint16(sum + quint8(img[p * page + i]));
    }
    if (!good && p == 1) ++sum;
    img[p * page + page - 2] = char(sum & 0xFF);
    img[p * page + page - 1] = char(sum >> 8);
  }
  return img;
}

TEST(MemoryFields, PageSumsByVersion) {
  const QByteArray big = PagedImage(8192, false);
  EXPECT_EQ(CheckImageSums(MemoryView(big), "V 2.05"), (std::array<bool, 3>{true, false, true}));
  // the same bytes read as 2048-byte pages do not sum
  EXPECT_EQ(CheckImageSums(MemoryView(big), "V 1s5"), (std::array<bool, 3>{false, false, false}));
  const QByteArray small = PagedImage(2048, true);
  EXPECT_EQ(CheckImageSums(MemoryView(small), "V 1s5"), (std::array<bool, 3>{true, true, true}));
  // a short image checks nothing beyond its end
  EXPECT_EQ(CheckImageSums(MemoryView(small.left(3000)), "V 1s5"),
            (std::array<bool, 3>{true, false, false}));

  QByteArray lpc(17384, 0);
  auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) lpc[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  put32(0, 0xFFFFFFF0);
  put32(4, 0x20);  // the sum wraps: 10h
  put32(3300, 0x10);
  put32(3304, 5);
  put32(10340, 5);
  put32(17380, 1);  // area 2 sums to 0
  EXPECT_EQ(CheckImageSums(MemoryView(lpc), "LPC 1.0"), (std::array<bool, 3>{true, true, false}));
}

TEST(MemoryFields, DumpLines) {
  const DumpLine l = MakeDumpLine(0x1230, Bytes({0x41, 0x00, 0x1F, 0x20, 0xFF, 0x8F, 0x7A, 0x30,
                                                 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(l.hex, "1230: 41 00 1F 20 FF 8F 7A 30 01 02 03 04 05 06 07 08 ");
  EXPECT_EQ(l.chars, Bytes({'A', '.', '.', ' ', 0xFF, 0x8F, 'z', '0', '.', '.', '.', '.', '.',
                            '.', '.', '.'}));
  EXPECT_EQ(MakeDumpLine(0x12340, QByteArray(16, 'a')).hex.left(7), "12340: ");
  EXPECT_EQ(RegisterText(Bytes({0x8F}), true), QStringLiteral("П"));
  EXPECT_EQ(RegisterText(Bytes({0xCF}), false), QStringLiteral("П"));
  EXPECT_EQ(RegisterBytes(QStringLiteral("П"), true), Bytes({0x8F}));
}

}  // namespace
