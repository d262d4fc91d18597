// Intel-HEX files as the dumps and conversions write and read them: data
// records of 16 bytes, an address record before every 64 KiB (an extended
// segment address record below 1 MiB, an extended linear address record
// past it), the end record; and the flat binary images made from them. No
// widgets: the service commands give the files and report the outcome.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

inline constexpr char kHexEndRecord[] = ":00000001FF";

// Two upper-case hexadecimal digits of the low byte.
QByteArray Hex2(uint value);

// The sum, mod 256, of the bytes a record line (":" first, no line end)
// writes from its second character on: count, address, type, data and
// checksum; 0 for a valid line, 255 when its length is not 2 x count + 11.
// ok is false when a character read as a number is not a hexadecimal digit.
quint8 HexLineChecksum(const QByteArray& line, bool* ok = nullptr);
// The record text with its checksum appended: the two's complement of the
// sum of the count + 4 bytes from its second character on.
QByteArray AppendHexChecksum(const QByteArray& record);
// ":02000002" + H2((offset div 4096) mod 256) + "00" and its checksum.
QByteArray HexSegmentRecord(qint64 offset);

// Reads the first line of a HEX file: true when it is an address record,
// 15 characters beginning ":02000002" or ":02000004" with its checksum right
// (a file with CR alone at its line ends is one long line: false).
bool ReadHexFirstLine(QIODevice& in);
// The binary image of the lines after it: the data of their records one
// after the other in file order (addresses unused); end, segment and linear
// address records are skipped. Ends at the first line with a wrong length,
// checksum or a character that is not a hexadecimal digit, the image keeping
// what was written before.
struct HexToBinResult {
  enum Outcome { Done, BadChecksum, BadLine, WriteFailed };
  Outcome outcome = Done;
  int line = 0;      // counted from the line after the first
  QByteArray text;   // that line (at most kHexShownLine characters)
  quint8 checksum = 0;  // HexLineChecksum of it, for BadChecksum
};
inline constexpr int kHexShownLine = 600;
HexToBinResult ConvertHexRecords(QIODevice& in, QIODevice& out);
// The Intel-HEX text of a binary image, lines ended by CR LF, each MiB of
// it made in one buffer and written at once; false when a write failed.
bool ConvertBinToHex(QIODevice& in, QIODevice& out);

// Compares the first length bytes of two images; the number of equal bytes
// before the first difference, or length when there is none (or the
// shorter one ends first).
qint64 MatchingLength(QIODevice& image, QIODevice& reference, qint64 length);

// The name a conversion writes: the path up to and including the first "."
// of its file name (or the path and "."), then the extension.
QString ConvertedFileName(const QString& path, const QString& extension);
