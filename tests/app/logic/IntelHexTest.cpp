// Intel-HEX records and the conversions between HEX files and binary images.
#include "IntelHex.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The image is copied because QBuffer works on a QByteArray it can change. A failed conversion is
// reported with EXPECT, since ASSERT needs a void function, so the text so far is still returned.
QByteArray binToHex(const QByteArray& image) {
  QByteArray bytes = image, text;
  QBuffer in(&bytes), out(&text);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  EXPECT_TRUE(ConvertBinToHex(in, out));
  return text;
}

// When firstLineOk is false, result keeps its default and image stays empty, so a test looks at
// firstLineOk first.
struct Converted {
  bool firstLineOk = false;
  HexToBinResult result;
  QByteArray image;
};
// Both calls share one device: ReadHexFirstLine uses up the first line, and ConvertHexRecords goes
// on from the second. Swapping them would pass the address line to the wrong reader.
Converted hexToBin(QByteArray text) {
  Converted c;
  QBuffer in(&text), out(&c.image);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  c.firstLineOk = ReadHexFirstLine(in);
  if (c.firstLineOk) c.result = ConvertHexRecords(in, out);
  return c;
}

// Neighbouring bytes differ and the pattern repeats only after 256 bytes, since 7 is odd: 03h,
// 0Ah, 11h and so on. A lost or shifted byte therefore shows up in a comparison.
QByteArray image(int size) {
  QByteArray b;
  for (int i = 0; i < size; ++i) b += char(i * 7 + 3);
  return b;
}

TEST(IntelHex, RecordHelpers) {
  EXPECT_EQ(HexSegmentRecord(0), ":020000020000FC");
  // The address is stored divided by 16: 10000h gives segment 1000h. The bytes 02 00 00 02 10 00
  // sum to 14h, and 100h - 14h is the checksum ECh.
  EXPECT_EQ(HexSegmentRecord(0x10000), ":020000021000EC");
  EXPECT_EQ(HexSegmentRecord(0x100000), ":020000020000FC");  // the segment byte wraps
  EXPECT_EQ(AppendHexChecksum(":00000001"), kHexEndRecord);
  EXPECT_EQ(HexLineChecksum(kHexEndRecord), 0);
  EXPECT_EQ(HexLineChecksum(":020000020000FC"), 0);
  // HexLineChecksum sums all bytes of the line, its checksum included, so a good line gives 0.
  // Here 02h + 02h + FDh = 101h, which leaves 1.
  EXPECT_EQ(HexLineChecksum(":020000020000FD"), 1);
  EXPECT_EQ(HexLineChecksum(":020000020000F"), 255);  // one character short
  EXPECT_EQ(HexLineChecksum(":0"), 255);
  EXPECT_EQ(HexLineChecksum(""), 255);
  // ok starts as true so that the false after the call must come from the bad digit.
  bool ok = true;
  HexLineChecksum(":0200000200G0FC", &ok);
  EXPECT_FALSE(ok);
  HexLineChecksum(":X2000002000FC", &ok);
  EXPECT_FALSE(ok);
  // Only the low byte is printed.
  EXPECT_EQ(Hex2(0x1AB), "AB");
}

TEST(IntelHex, TwentyBytesMakeFourLinesAndComeBackWhole) {
  const QByteArray bytes = image(20);
  const QByteArray text = binToHex(bytes);
  // Splitting at LF leaves a CR on each line and an empty piece after the last LF, hence five
  // pieces for four lines.
  const QList<QByteArray> lines = text.split('\n');
  ASSERT_EQ(lines.size(), 5);  // the last CR LF ends the text
  EXPECT_EQ(lines[0], ":020000020000FC\r");
  // Twenty bytes are cut into 16 and 4: count 10h at address 0000h, then count 04h at 0010h.
  EXPECT_TRUE(lines[1].startsWith(":10000000")) << lines[1].constData();
  EXPECT_TRUE(lines[2].startsWith(":04001000")) << lines[2].constData();
  EXPECT_EQ(lines[3], ":00000001FF\r");
  // The CR is cut off first, because it would count as a character of the record and spoil its
  // length.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(HexLineChecksum(lines[i].chopped(1)), 0) << i;
  const Converted back = hexToBin(text);
  ASSERT_TRUE(back.firstLineOk);
  EXPECT_EQ(back.result.outcome, HexToBinResult::Done);
  EXPECT_EQ(back.image, bytes);
  EXPECT_EQ(binToHex({}), ":00000001FF\r\n");  // an empty image: the end record alone
}

TEST(IntelHex, AnImageOverSixtyFourKiBGetsASecondSegmentRecord) {
  // 65536 bytes fill 4096 records of 16, so one more byte is the smallest image that needs a
  // second segment.
  const QByteArray bytes = image(65537);
  const QByteArray text = binToHex(bytes);
  const QList<QByteArray> lines = text.split('\n');
  // segment, 4096 records, segment, one record, end
  ASSERT_EQ(lines.size(), 4101);
  EXPECT_EQ(lines[4097], ":020000021000EC\r");
  EXPECT_TRUE(lines[4098].startsWith(":01000000")) << lines[4098].constData();
  EXPECT_EQ(hexToBin(text).image, bytes);
}

TEST(IntelHex, ATwoMiBImageHasSegmentRecordsBelowOneMiBAndLinearOnesPastIt) {
  const QByteArray bytes = image(0x200000);
  const QByteArray text = binToHex(bytes);
  QList<QByteArray> address;
  for (const QByteArray& line : text.split('\n'))
    if (line.size() == 16 && line[8] != '0') address << line.chopped(1);
  ASSERT_EQ(address.size(), 32);
  EXPECT_EQ(address[1], ":020000021000EC");
  EXPECT_EQ(address[15], ":02000002F0000C");
  EXPECT_EQ(address[16], ":020000040010EA");  // 1 MiB: the upper 16 bits of the address
  EXPECT_EQ(address[31], ":02000004001FDB");
  const Converted back = hexToBin(text);
  EXPECT_EQ(back.result.outcome, HexToBinResult::Done);
  EXPECT_TRUE(back.image == bytes);

  // another reader places every record where its addresses say
  const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
  if (srec.isEmpty()) GTEST_SKIP() << "srec_cat (package srecord) is not installed";
  QTemporaryDir dir;
  QFile hex(dir.filePath(QStringLiteral("image.hex")));
  ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
  hex.write(text);
  hex.close();
  const QString bin = dir.filePath(QStringLiteral("image.bin"));
  EXPECT_EQ(QProcess::execute(srec, {hex.fileName(), QStringLiteral("-intel"), QStringLiteral("-o"),
                                     bin, QStringLiteral("-binary")}),
            0);
  QFile out(bin);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_TRUE(out.readAll() == bytes);
}

TEST(IntelHex, RecordsAreTakenInFileOrderAndAddressRecordsSkipped) {
  const struct {
    const char* name;
    QByteArray lines;
    QByteArray image;
  } cases[] = {
      {"eight bytes", ":080000000102030405060708D4", QByteArray("\1\2\3\4\5\6\7\x08", 8)},
      {"types 03 and 05 copied as data", ":0400000312345678E5\r\n:04000005AABBCCDDE9",
       QByteArray("\x12\x34\x56\x78\xAA\xBB\xCC\xDD", 8)},
      {"segment, linear and end records skipped, any letter case",
       ":020000021000EC\r\n:02000004FFFFFC\r\n:00000001ff\r\n:01FFFF0042BF", QByteArray("\x42", 1)},
      {"addresses unused", ":0100100011DE\r\n:0100000022DD", QByteArray("\x11\x22", 2)},
      {"LF line ends", ":0100000022DD\n:0100000033CC", QByteArray("\x22\x33", 2)},
  };
  for (const auto& c : cases) {
    // A valid address record goes in front to satisfy the first-line check, so each case's own
    // lines go through ConvertHexRecords.
    const Converted r = hexToBin(":020000040000FA\r\n" + c.lines + "\r\n");
    EXPECT_EQ(r.result.outcome, HexToBinResult::Done) << c.name;
    EXPECT_EQ(r.image.toHex(), c.image.toHex()) << c.name;
  }
}

TEST(IntelHex, TheFirstLineMustBeAFifteenCharacterAddressRecord) {
  for (const char* first : {":10000000000000000000000000000000000000F0", ":0F00000000000",
                            ":020000030000FB", "", "x:020000020000FC"})
    EXPECT_FALSE(hexToBin(QByteArray(first) + "\r\n:00000001FF\r\n").firstLineOk) << first;
  EXPECT_FALSE(hexToBin(":010000000000FF\r\n").firstLineOk);  // 15 characters, a data record
  EXPECT_FALSE(hexToBin(":020000020000FD\r\n").firstLineOk);  // its checksum wrong
  EXPECT_FALSE(hexToBin(" :02000002000FC\r\n").firstLineOk);  // the marker not first
  // CR alone at the line ends: the file is one line, no record
  EXPECT_FALSE(hexToBin(":020000020000FC\r:0100000022DD\r:00000001FF\r").firstLineOk);
  EXPECT_TRUE(hexToBin(":020000040000FA").firstLineOk);
}

TEST(IntelHex, ABadLineEndsTheConversionWithItsNumber) {
  // These two good lines put the bad one at index 2 and leave the byte 22h in the image before the
  // conversion stops.
  const QByteArray head = ":020000020000FC\r\n:0100000022DD\r\n";
  const struct {
    QByteArray third;
    HexToBinResult::Outcome outcome;
    int checksum;
  } cases[] = {
      {":0100000033CD", HexToBinResult::BadChecksum, 0x01},
      {":01000000330", HexToBinResult::BadChecksum, 0xFF},  // wrong length
      {"", HexToBinResult::BadChecksum, 0xFF},
      {":01000000G3CC", HexToBinResult::BadLine, 0},
      {"#0100000033CC", HexToBinResult::BadLine, 0},
      {":" + QByteArray(2000, '0'), HexToBinResult::BadChecksum, 0xFF},
  };
  for (const auto& c : cases) {
    const Converted r = hexToBin(head + c.third + "\r\n:00000001FF\r\n");
    EXPECT_EQ(r.result.outcome, c.outcome) << c.third.left(20).constData();
    EXPECT_EQ(r.result.line, 2) << c.third.left(20).constData();  // the third line of the file
    EXPECT_EQ(r.result.text, c.third.left(kHexShownLine));
    // For BadLine the checksum column of the table is only a filler. For the first case the sum is
    // 01h + 33h + CDh = 101h, so 01h is reported.
    if (c.outcome == HexToBinResult::BadChecksum) {
      EXPECT_EQ(r.result.checksum, c.checksum);
    }
    EXPECT_EQ(r.image, QByteArray("\x22", 1));  // what came before stays
  }
}

TEST(IntelHex, MatchingLengthCountsTheEqualBytesBeforeTheFirstDifference) {
  QByteArray a = image(3000), b = a;
  // Flipping one bit makes index 1500 the first difference, so bytes 0 to 1499 match and the count
  // is 1500.
  b[1500] = char(b[1500] ^ 1);
  const struct {
    QByteArray image, reference;
    // length limits how far the comparison goes: with 1500 it stops just before the difference. A
    // reference that ends earlier ends the match too, as with 999 bytes.
    qint64 length, matched;
  } cases[] = {
      {a, b, 3000, 1500}, {a, a, 3000, 3000}, {a.left(100), a.left(120), 100, 100},
      {a, b, 1500, 1500}, {{}, {}, 0, 0},     {a, b.left(999), 999, 999},
  };
  for (const auto& c : cases) {
    QByteArray x = c.image, y = c.reference;
    QBuffer bx(&x), by(&y);
    bx.open(QIODevice::ReadOnly);
    by.open(QIODevice::ReadOnly);
    EXPECT_EQ(MatchingLength(bx, by, c.length), c.matched) << c.length;
  }
}

TEST(IntelHex, ConvertedNamesTakeTheFirstPointOfTheFileName) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/tmp/dump.hex", "/tmp/dump.BIN"},
      {"/tmp/fw.v1.hex", "/tmp/fw.BIN"},
      {"/home/u/.cache/a.b/dump", "/home/u/.cache/a.b/dump.BIN"},
      {"dump", "dump.BIN"},
      {"dump.", "dump.BIN"},
  };
  // Points in directory names do not count: a.b stays whole while fw.v1.hex becomes fw.BIN. A name
  // without a point gets the extension appended.
  for (const auto& c : cases)
    EXPECT_EQ(ConvertedFileName(QString::fromUtf8(c.path), QStringLiteral("BIN")), QString::fromUtf8(c.name));
}

}  // namespace
