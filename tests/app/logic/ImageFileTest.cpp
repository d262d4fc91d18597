// The image description file: versions, records found by contained name,
// the field lines and their numbers, and the list line of each field type.
#include "ImageFile.h"
#include "TempFiles.h"  // PrintTo of QString

namespace {

using namespace memimg;

// A field line: the name in its 35-character column, offset, type, comment
// (with the blank that ends the type number).
QByteArray Line(const char* name, const char* offset, const char* type, const char* comment = "") {
  return QByteArray(name).leftJustified(kNameColumn, ' ') + offset + ' ' + type + comment + "\r\n";
}

QByteArray TwoVersions() {
  return "VERSION V 2.05\r\n" + Line("RECORD", "0", "0", " CMOS") +
         Line("Serial", "0", "0", " serial number") + Line("Flag", "$10", "1") +
         Line("Sub", "0x20", "10", " SUBREC") + Line("END", "0", "0") +
         Line("RECORD", "0", "0", " SUBREC") + Line("Inner", "2", "3") + Line("END", "0", "0") +
         "VERSION LPC 1.00\r\n" + Line("RECORD", "0", "0", " CMOS") + Line("Money", "x4", "12") +
         Line("END", "0", "0") + "END.\r\n" + "VERSION after the end\r\n";
}

TEST(ImageFile, VersionsUpToTheEndLine) {
  EXPECT_EQ(ImageDescription(TwoVersions()).versions(),
            (QList<QByteArray>{"V 2.05", "LPC 1.00"}));
  EXPECT_TRUE(ImageDescription("no versions here\r\nEND.\r\n").versions().isEmpty());
  EXPECT_TRUE(ImageDescription(QByteArray()).versions().isEmpty());
  // "VERSION" counts only within the first eight characters
  EXPECT_EQ(ImageDescription(" VERSIONx\nab VERSION\n").versions(), (QList<QByteArray>{"x"}));
}

TEST(ImageFile, RecordsOfTheChosenVersion) {
  const ImageDescription d(TwoVersions());
  ImageRecord top = d.readRecord("V 2.05", " CMOS");
  ASSERT_TRUE(top.found);
  EXPECT_TRUE(top.error.isEmpty());
  ASSERT_EQ(top.fields.size(), 3);
  EXPECT_EQ(top.fields[0].Name, QByteArray("Serial").leftJustified(35, ' '));
  EXPECT_EQ(top.fields[0].Comment, " serial number");
  EXPECT_EQ(top.fields[1].Offset, 0x10);
  EXPECT_EQ(top.fields[1].FieldType, 1);
  EXPECT_EQ(top.fields[2].Offset, 0x20);
  EXPECT_EQ(top.fields[2].Comment, " SUBREC");
  const ImageRecord sub = d.readRecord("V 2.05", top.fields[2].Comment);
  ASSERT_TRUE(sub.found);
  ASSERT_EQ(sub.fields.size(), 1);
  EXPECT_EQ(sub.fields[0].Offset, 2);
  // the second version's top record holds only its own fields
  const ImageRecord lpc = d.readRecord("LPC 1.00", " CMOS");
  ASSERT_EQ(lpc.fields.size(), 1);
  EXPECT_EQ(lpc.fields[0].Offset, 4);
  // a record the version lacks is looked for up to the end line, not found,
  // and the lines on the way are no malformed numbers
  const ImageRecord lacking = d.readRecord("LPC 1.00", " SUBREC");
  EXPECT_FALSE(lacking.found);
  EXPECT_TRUE(lacking.error.isEmpty()) << lacking.error.toStdString();
  EXPECT_FALSE(d.readRecord(" no such version", " CMOS").found);
  // the search goes on past the next version line
  const ImageRecord later = ImageDescription("VERSION A\r\nVERSION B\r\n" + Line("RECORD", "0", "0", " X") +
                                             Line("F", "1", "1") + Line("END", "0", "0"))
                                .readRecord("A", " X");
  EXPECT_TRUE(later.found);
  EXPECT_EQ(later.fields.size(), 1);
  EXPECT_TRUE(later.error.isEmpty());
}

TEST(ImageFile, FieldLinesAsTheFileHasThem) {
  // a name containing END ends the record; numbers skip line ends; "-" and
  // the hex prefixes; offset and type cut to their widths
  const QByteArray text = "VERSION A\n" + Line("RECORD", "0", "0", " CMOS") +
                          QByteArray("Short\n  70000\n\t300 tail of the line") + "\n" +
                          Line("Neg", "-1", "0X0d") + Line("WEEKEND flag", "0", "0") +
                          Line("After", "0", "0");
  const ImageRecord r = ImageDescription(text).readRecord("A", " CMOS");
  ASSERT_TRUE(r.found);
  ASSERT_EQ(r.fields.size(), 2);
  EXPECT_EQ(r.fields[0].Name, "Short");
  EXPECT_EQ(r.fields[0].Offset, quint16(70000));
  EXPECT_EQ(r.fields[0].FieldType, quint8(300));
  EXPECT_EQ(r.fields[0].Comment, " tail of the line");
  EXPECT_EQ(r.fields[1].Offset, 0xFFFF);
  EXPECT_EQ(r.fields[1].FieldType, 13);
  // the comment is cut to 35 characters, the rest of the line skipped
  const QByteArray longComment = "VERSION A\n" + Line("RECORD", "0", "0", " CMOS") +
                                 Line("F", "0", "0", " " + QByteArray(60, 'c')) + Line("END", "0", "0");
  const ImageRecord c = ImageDescription(longComment).readRecord("A", " CMOS");
  ASSERT_EQ(c.fields.size(), 1);
  EXPECT_EQ(c.fields[0].Comment.size(), 35);
}

TEST(ImageFile, MalformedFilesGiveAnErrorAndKeepWhatWasRead) {
  struct Case {
    QByteArray fieldLines;
    int fields;
    const char* errorPart;
  };
  const Case cases[] = {
      {Line("Good", "1", "1") + Line("Bad offset", "1a", "1"), 1, "\"1a\" не число"},
      {Line("Bad type", "1", "$"), 0, "\"$\" не число"},
      {Line("Huge", "99999999999", "1"), 0, "не число"},
      {Line("Cyrillic", "\x8F", "1"), 0, "не число"},
  };
  for (const Case& c : cases) {
    const QByteArray text = "VERSION A\n" + Line("RECORD", "0", "0", " CMOS") + c.fieldLines;
    const ImageRecord r = ImageDescription(text).readRecord("A", " CMOS");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.fields.size(), c.fields) << c.errorPart;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.errorPart))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("строка"))) << r.error.toStdString();
  }
  // more than 51 fields: the first 51 and an error
  QByteArray many = "VERSION A\n" + Line("RECORD", "0", "0", " CMOS");
  for (int i = 0; i < 60; ++i) many += Line("F", "1", "1");
  const ImageRecord r = ImageDescription(many).readRecord("A", " CMOS");
  EXPECT_EQ(r.fields.size(), kMaxImageFields);
  EXPECT_EQ(r.error, QStringLiteral("Запись образа содержит больше 51 поля: показаны первые 51!"));
  // a record without its END runs into the next version line, read as a
  // field line: its numbers are no numbers
  const ImageRecord unended =
      ImageDescription("VERSION A\n" + Line("RECORD", "0", "0", " CMOS") + Line("F", "1", "1") +
                       "VERSION B\n" + Line("RECORD", "0", "0", " CMOS") + Line("G", "2", "2") +
                       Line("END", "0", "0"))
          .readRecord("A", " CMOS");
  EXPECT_TRUE(unended.found);
  EXPECT_EQ(unended.fields.size(), 1);
  EXPECT_TRUE(unended.error.contains(QStringLiteral("не число"))) << unended.error.toStdString();
  // a file that ends inside a line reads as far as it goes
  EXPECT_TRUE(ImageDescription("VERSION A\nRECORD").readRecord("A", "x").error.isEmpty());
}

TEST(ImageFile, ListLinesByType) {
  QByteArray mem(64, 0);
  mem.replace(0, 6, QByteArray("AB\0CD\0", 6));
  mem[8] = char(0x34);
  mem[9] = char(0x12);
  mem[16] = char(0xDC);  // 1500 as a signed 32-bit value
  mem[17] = char(0x05);
  const MemoryView m(mem);
  auto value = [&](quint32 v, quint8 type) { return FieldValueText(m, v, type, true, true); };
  EXPECT_EQ(value(0, 0), "AB");
  EXPECT_EQ(value(8, 3), QString::number(0x1234));
  EXPECT_EQ(value(8, 13), "1234");
  EXPECT_EQ(value(8, 7), "34");
  EXPECT_EQ(value(8, 19), "1234>");
  EXPECT_EQ(value(8, 23), "34>");
  EXPECT_EQ(value(8, 10), ">");
  EXPECT_EQ(value(8, 29), "3412000000000000");
  EXPECT_EQ(value(16, 33), "1,5");
  EXPECT_EQ(value(16, 1), "True");
  EXPECT_EQ(value(0, 2), "A");
  EXPECT_EQ(value(8, 34), "(тип 34?)");
  EXPECT_EQ(value(63, 3), "(вне образа)");
  EXPECT_EQ(value(60, 12), "(вне образа)");
  EXPECT_EQ(value(40000, 10), ">");

  ImageField f{QByteArray("Serial number of the register here").leftJustified(35, ' '), 0, 0,
               " comment"};
  const bool ok = true;
  EXPECT_EQ(FieldListLine(f, m, 0, &ok, true, true),
            "Serial number of the registABCRC norma comment");
  f.FieldType = kLongText;
  EXPECT_EQ(FieldListLine(f, m, 0, nullptr, true, true), "SeAB");
  f.FieldType = kRawBytes;
  EXPECT_EQ(FieldListLine(f, m, 8, nullptr, true, true).left(21 + 16),
            "Serial number of the 3412000000000000");
  // the whole line is decoded from OEM with fromOem
  f = {QByteArray("\x8F", 1), 0, 0, ""};
  EXPECT_EQ(FieldListLine(f, m, 0, nullptr, true, true).left(1), QStringLiteral("П"));
  EXPECT_EQ(FieldListLine(f, m, 0, nullptr, true, false).left(1), QStringLiteral("Џ"));
}

TEST(ImageFile, OffsetOfTheChosenFieldAddsTheLevels) {
  ImageLevels l;
  l.fields[0] = {{"a", 0xFFF0, 10, " x"}, {"b", 4, 0, ""}};
  l.fields[1] = {{"c", 0x20, 0, ""}};
  l.index[0] = 0;
  l.level = 1;
  EXPECT_EQ(l.currentFieldOffset(), quint16(0xFFF0 + 0x20));  // wraps at 65,536
  l.index[0] = 1;
  EXPECT_EQ(l.currentFieldOffset(), 4 + 0x20);
  l.index[1] = 5;  // no such field: adds nothing
  EXPECT_EQ(l.currentFieldOffset(), 4);
}

}  // namespace
