// Fiscal-memory dumps: the layout from the header, the fiscalization list
// with its spacing, markers and checksums, the Z-reports of a period and the
// EKLZ activations.
#include "FlashDump.h"
#include "TempFiles.h"  // PrintTo of QString

namespace {

using namespace memimg;

const QByteArray kFamilyOem("\x92\x8E\x90\x82", 4);  // the family word in CP866

void put16(QByteArray& d, qint64 at, quint16 v) {
  d[at] = char(v & 0xFF);
  d[at + 1] = char(v >> 8);
}
void putText(QByteArray& d, qint64 at, const QByteArray& t) { d.replace(at, t.size(), t); }
void seal(QByteArray& d, qint64 at, int from, int to, int sumAt) {
  quint8 s = 0;
  for (int i = from; i <= to; ++i) s = quint8(s + quint8(d[at + i]));
  d[at + sumAt] = char(s);
}

quint16 Date(int d, int m, int y) { return quint16(d | (m << 5) | ((y - 1996) << 9)); }

// A fiscalization record at p: password, numbers, date, group, first Z.
void fiscal(QByteArray& d, qint64 p, const QByteArray& password, int group, quint16 firstZ) {
  d[p] = 'F';
  putText(d, p + 1, password);
  putText(d, p + 17, "0001234567");
  putText(d, p + 27, "7701234567");
  put16(d, p + 39, Date(15, 3, 2024));
  d[p + 41] = char(group);
  d[p + 42] = 1;
  put16(d, p + 43, firstZ);
  seal(d, p, 1, 46, 47);
}

void zRecord(QByteArray& d, FlashLayout l, quint16 n, qint64 sales) {
  const qint64 p = l.zBase() + l.zSize() * n;
  d[p] = 'Z';
  put16(d, p + 1, n);
  put16(d, p + 3, Date(1, 4, 2024));
  for (int i = 0; i < 8; ++i) d[p + 5 + i] = char((sales >> (8 * i)) & 0xFF);
  for (int i = 0; i < 8; ++i) d[p + 13 + i] = 0;
  seal(d, p, 1, 30, 31);
}

QByteArray NewDump(int zPlaces) {
  QByteArray d(1584 + 528 * zPlaces, char(0xFF));
  d.replace(0, 80, QByteArray(80, 0));
  putText(d, 0, "KKT " + kFamilyOem + " 1");
  return d;
}

TEST(FlashDump, HeaderPicksTheLayout) {
  QByteArray d = NewDump(0);
  EXPECT_TRUE(FlashLayoutOf(MemoryView(d), true).newLayout);
  EXPECT_FALSE(FlashLayoutOf(MemoryView(d), false).newLayout);  // read as CP1251 it is no family word
  d[4] = 'x';
  EXPECT_FALSE(FlashLayoutOf(MemoryView(d), true).newLayout);
  QByteArray afterZero = NewDump(0);
  afterZero[2] = 0;  // the word after the text's end does not count
  EXPECT_FALSE(FlashLayoutOf(MemoryView(afterZero), true).newLayout);
  const FlashLayout oldL{false}, newL{true};
  EXPECT_EQ(oldL.fiscalBase(), 256);
  EXPECT_EQ(newL.fiscalBase(), 528);
  EXPECT_EQ(oldL.zSize(), 32);
  EXPECT_EQ(newL.zSize(), 528);
}

TEST(FlashDump, FiscalizationLines) {
  QByteArray d = NewDump(4);
  const FlashLayout l{true};
  fiscal(d, 528, "1234", 1, 1);
  d[528 + 96] = 'Q';  // record 2: a wrong marker
  fiscal(d, 528 + 144, "77", 7, 3);
  d[528 + 144 + 47] = 0x12;  // stored 12h, computed something else
  const QStringList lines = FiscalizationLines(MemoryView(d), l);
  ASSERT_EQ(lines.size(), 5);
  const QString first = lines[0];
  EXPECT_EQ(first.indexOf(QStringLiteral("1234")), 0);
  EXPECT_EQ(first.indexOf(QStringLiteral("0001234567")), 19);
  EXPECT_EQ(first.indexOf(QStringLiteral("7701234567")), 32);
  EXPECT_EQ(first.indexOf(QStringLiteral("150324")), 45);
  EXPECT_EQ(first.indexOf(QStringLiteral("Услуги")), 56);
  EXPECT_EQ(first.indexOf(QStringLiteral("Да")), 70);
  EXPECT_EQ(first.mid(78), "1");
  EXPECT_EQ(lines[1], "Свободен");
  EXPECT_EQ(lines[2], "Испорчен");
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Некорректная КС (12) вместо (")));
  EXPECT_EQ(lines[4], "Свободен");

  // checksum line with known figures: bytes 1..46 sum to 34h, byte 47 is 12h
  QByteArray r(48, 0);
  r[0] = 'F';
  r[1] = 0x30;
  r[2] = 0x04;
  r[47] = 0x12;
  EXPECT_EQ(DecodeFiscalizationRecord(MemoryView(r), 0), "Некорректная КС (12) вместо (34)");
  // a group outside the names
  fiscal(r, 0, "1", 9, 1);
  EXPECT_TRUE(DecodeFiscalizationRecord(MemoryView(r), 0).contains(QStringLiteral("Группа 9")));
}

TEST(FlashDump, RecordOneFreeButPresentAt128SwitchesTheSpacing) {
  QByteArray d(256 + 128 * 5, char(0xFF));
  d.replace(0, 80, QByteArray(80, 0));
  const FlashLayout l{false};
  fiscal(d, 256, "a", 0, 1);
  fiscal(d, 256 + 128, "b", 0, 5);
  fiscal(d, 256 + 256, "c", 0, 9);
  const QStringList lines = FiscalizationLines(MemoryView(d), l);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[1].startsWith('b'));
  EXPECT_TRUE(lines[2].startsWith('c'));
  EXPECT_EQ(lines[3], "Свободен");
  // the dump ends before a record: the list ends there
  EXPECT_EQ(FiscalizationLines(MemoryView(d.left(256 + 48 * 2)), l).size(), 2);
}

TEST(FlashDump, ZReportsOfAPeriod) {
  QByteArray d = NewDump(8);
  const FlashLayout l{true};
  for (quint16 n = 1; n <= 5; ++n) zRecord(d, l, n, 125000 + n);
  d[l.zBase() + l.zSize() * 3 + 31] ^= 1;  // record 3: bad sum
  QStringList lines = {"first period" + QString(66, u' ') + "1", "Испорчен",
                       "second" + QString(72, u' ') + "5"};
  const auto period = PeriodOf(lines, 0, ZLimit(d.size(), l));
  ASSERT_TRUE(period);
  EXPECT_EQ(period->first, 1);
  EXPECT_EQ(period->end, 5);  // the damaged line passed over
  EXPECT_FALSE(PeriodOf(lines, 1, 8));
  EXPECT_FALSE(PeriodOf(lines, 7, 8));
  const auto last = PeriodOf(lines, 2, ZLimit(d.size(), l));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->end, 8);

  const QStringList z = ZReportLines(MemoryView(d), l, *period);
  // from the first number while the number read is below the end
  ASSERT_EQ(z.size(), 5);
  EXPECT_EQ(z[0], QString(6, u' ') + "1" + QString(3, u' ') + "010424" + QString(8, u' ') +
                      "1250,01" + QString(11, u' ') + "0,00");
  EXPECT_EQ(z[2], "ОШИБ");
  EXPECT_TRUE(z[4].contains(QStringLiteral("1250,05")));
  // the last period: up to a free record
  const QStringList tail = ZReportLines(MemoryView(d), l, {5, 8});
  EXPECT_EQ(tail, (QStringList{z[4], "СВОБ"}));
  // a free record ends the walk whatever its number bytes hold
  d[l.zBase() + l.zSize() * 6 + 1] = 0;
  d[l.zBase() + l.zSize() * 6 + 2] = 0;
  zRecord(d, l, 7, 1);
  EXPECT_EQ(ZReportLines(MemoryView(d), l, {5, 8}), (QStringList{z[4], "СВОБ"}));
  // the end of the dump ends the walk whatever the records say
  EXPECT_EQ(ZReportLines(MemoryView(d.left(l.zBase() + l.zSize() * 3)), l, {1, 100}).size(), 2);
}

TEST(FlashDump, EklzActivations) {
  QByteArray d = NewDump(0);
  const FlashLayout l{true};
  auto activation = [&](qint64 p, quint16 report, const QByteArray& number) {
    d[p] = 'A';
    put16(d, p + 1, report);
    put16(d, p + 3, Date(2, 1, 2025));
    putText(d, p + 5, number);
    seal(d, p, 1, 14, 15);
  };
  activation(1056, 3, "1234567890");
  activation(1072, 4, "77");
  d[1072] = 'B';  // a wrong marker: "ОШИБ", and the list goes on
  activation(1088, 5, "42");
  const auto lines = EklzActivationLines(MemoryView(d), l);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3);
  EXPECT_EQ((*lines)[0], QString(6, u' ') + "3" + QString(3, u' ') + "020125" +
                             QString(6, u' ') + "1234567890");
  EXPECT_EQ((*lines)[1], "ОШИБ");
  EXPECT_TRUE((*lines)[2].endsWith(QStringLiteral("42")));
  // an old-layout dump too short for the records
  EXPECT_FALSE(EklzActivationLines(MemoryView(d), FlashLayout{false}));
  // records running into the end of the dump stop there
  EXPECT_EQ(EklzActivationLines(MemoryView(d.left(1056 + 20)), l)->size(), 1);
}

}  // namespace
