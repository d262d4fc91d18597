#include "IntelHex.h"

#include <QFileInfo>
#include <QIODevice>

namespace {

constexpr int kDataRecord = 16;       // bytes per record written
constexpr qint64 kSegment = 0x10000;  // an address record before each
constexpr qint64 kSegmentReach = 0x100000;  // what segment records address
constexpr qint64 kChunk = 0x100000;  // image bytes converted into one buffer, written at once
constexpr int kCompareStep = 1000;
constexpr char kDigits[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte written at position i (0-based) of text; -1 when not two digits.
int HexByte(const QByteArray& text, qsizetype i) {
  if (i + 1 >= text.size()) return -1;
  const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// A text line without its line end; at most limit characters kept, the
// rest of the line read and dropped. False at the end of the input.
bool ReadLine(QIODevice& in, QByteArray& line, qsizetype limit) {
  line.clear();
  bool any = false;
  char buf[1024];
  for (qint64 n; (n = in.readLine(buf, sizeof buf)) > 0;) {
    any = true;
    const bool ended = buf[n - 1] == '\n';
    const qsizetype text = ended ? qsizetype(n) - 1 : qsizetype(n);
    if (line.size() < limit) line.append(buf, qMin(text, limit - line.size()));
    if (ended) break;
  }
  if (line.endsWith('\r')) line.chop(1);
  return any;
}

bool WriteAll(QIODevice& out, const QByteArray& text) { return out.write(text) == text.size(); }

// The record of count, the 16-bit address, the type and the data, its
// checksum and CR LF, appended to text.
void AppendRecord(QByteArray& text, quint16 address, char type, const char* data, int count) {
  uint sum = uint(count) + (address >> 8) + (address & 0xFF) + uint(type);
  char line[11 + 2 * 255 + 2];
  char* p = line;
  auto put = [&p](uint byte) {
    *p++ = kDigits[(byte >> 4) & 0xF];
    *p++ = kDigits[byte & 0xF];
  };
  *p++ = ':';
  put(uint(count));
  put(address >> 8);
  put(address & 0xFF);
  put(uint(type));
  for (int i = 0; i < count; ++i) {
    const uint b = uchar(data[i]);
    sum += b;
    put(b);
  }
  put((256 - sum % 256) % 256);
  *p++ = '\r';
  *p++ = '\n';
  text.append(line, p - line);
}

// The address record before the data at offset: a segment record below
// 1 MiB (whose 16 bits reach no further), an extended linear address record
// past it.
void AppendAddressRecord(QByteArray& text, qint64 offset) {
  if (offset < kSegmentReach) {
    text += HexSegmentRecord(offset) + "\r\n";
    return;
  }
  const quint16 upper = quint16(offset >> 16);
  const char word[] = {char(upper >> 8), char(upper & 0xFF)};
  AppendRecord(text, 0, 4, word, 2);
}

}  // namespace

QByteArray Hex2(uint value) { return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0'); }

quint8 HexLineChecksum(const QByteArray& line, bool* ok) {
  if (ok) *ok = true;
  const int count = HexByte(line, 1);
  // Tested before the sign of count: a line this short has no count either, but yields 255 with ok
  // still true, so ConvertHexRecords reports a bad checksum and not a bad line.
  if (line.size() < 3) return 255;  // too short to hold its count
  if (count < 0) {
    if (ok) *ok = false;
    return 255;
  }
  // One colon and two digits for each of count + 5 bytes. ":00000001FF" has count 0 and 11
  // characters, and its bytes sum to 256, which is returned as 0.
  if (line.size() != 2 * count + 11) return 255;
  uint sum = 0;
  for (int k = 0; k < count + 5; ++k) {
    const int b = HexByte(line, 1 + 2 * k);
    if (b < 0) {
      if (ok) *ok = false;
      return 255;
    }
    sum += uint(b);
  }
  return quint8(sum);
}

QByteArray AppendHexChecksum(const QByteArray& record) {
  const int count = qMax(0, HexByte(record, 1));
  uint sum = 0;
  for (int k = 0; k < count + 4; ++k) sum += uint(qMax(0, HexByte(record, 1 + 2 * k)));
  // The outer modulo turns 256 into 0 when the sum is a multiple of 256. For offset 65536 the
  // segment record is ":020000021000": its bytes sum to 20, so "EC" (236) is appended.
  return record + Hex2((256 - sum % 256) % 256);
}

QByteArray HexSegmentRecord(qint64 offset) {
  return AppendHexChecksum(":02000002" + Hex2(uint((offset / 4096) % 256)) + "00");
}

bool ReadHexFirstLine(QIODevice& in) {
  // kept a little longer than a record, so that a longer line (one holding
  // the whole file, as with CR alone at the line ends) is seen as such
  QByteArray line;
  bool ok = false;
  return ReadLine(in, line, 17) && line.size() == 15 &&
         (line.startsWith(":02000002") || line.startsWith(":02000004")) &&
         HexLineChecksum(line, &ok) == 0 && ok;
}

HexToBinResult ConvertHexRecords(QIODevice& in, QIODevice& out) {
  HexToBinResult r;
  QByteArray line, image;
  // the image is written a chunk at a time, and what came before a bad line
  // in any case
  const auto flush = [&] {
    const bool written = WriteAll(out, image);
    image.clear();
    return written;
  };
  const auto fail = [&](HexToBinResult::Outcome outcome) {
    r.outcome = flush() ? outcome : HexToBinResult::WriteFailed;
    r.text = line.left(kHexShownLine);
    return r;
  };
  while (ReadLine(in, line, kHexShownLine + 1)) {
    ++r.line;
    bool ok = true;
    const quint8 check = HexLineChecksum(line, &ok);
    if (!ok) return fail(HexToBinResult::BadLine);
    if (check != 0) {
      r.checksum = check;
      return fail(HexToBinResult::BadChecksum);
    }
    if (!line.startsWith(':')) return fail(HexToBinResult::BadLine);  // a record, but not one
    if (line.compare(kHexEndRecord, Qt::CaseInsensitive) == 0) continue;
    if (line[2] == '2' && (line[8] == '2' || line[8] == '4')) continue;  // address records
    // a valid line holds exactly its count of data bytes
    const int count = HexByte(line, 1);
    for (int k = 0; k < count; ++k) image += char(HexByte(line, 9 + 2 * k));
    if (image.size() >= kChunk && !flush()) return fail(HexToBinResult::WriteFailed);
  }
  if (!flush()) r.outcome = HexToBinResult::WriteFailed;
  return r;
}

bool ConvertBinToHex(QIODevice& in, QIODevice& out) {
  qint64 offset = 0;
  QByteArray text;
  for (;;) {
    // a chunk, or what is left of a file when less
    const qint64 left = in.isSequential() ? kChunk : in.size() - in.pos();
    const QByteArray bytes = in.read(qBound<qint64>(1, left, kChunk));
    if (bytes.isEmpty()) break;
    text.clear();
    text.reserve((bytes.size() / kDataRecord + 1) * 45 + (bytes.size() / kSegment + 1) * 17);
    for (qsizetype at = 0; at < bytes.size(); at += kDataRecord, offset += kDataRecord) {
      if (offset % kSegment == 0) AppendAddressRecord(text, offset);
      AppendRecord(text, quint16(offset), 0, bytes.constData() + at,
                   int(qMin<qsizetype>(kDataRecord, bytes.size() - at)));
    }
    if (!WriteAll(out, text)) return false;
  }
  return WriteAll(out, QByteArray(kHexEndRecord) + "\r\n");
}

qint64 MatchingLength(QIODevice& image, QIODevice& reference, qint64 length) {
  qint64 matched = 0;
  while (matched < length) {
    const QByteArray a = image.read(qMin<qint64>(kCompareStep, length - matched));
    const QByteArray b = reference.read(a.size());
    if (a.isEmpty()) break;
    for (qsizetype i = 0; i < a.size(); ++i) {
      // An image that ends early counts as a difference at its end.
      if (i >= b.size() || a[i] != b[i]) return matched + i;
    }
    matched += a.size();
  }
  return matched;
}

QString ConvertedFileName(const QString& path, const QString& extension) {
  // The search starts at the file name, so dots in directories don't count: "a.b/dump.v1.hex" with
  // "bin" gives "a.b/dump.bin".
  const qsizetype nameStart = path.size() - QFileInfo(path).fileName().size();
  const qsizetype dot = path.indexOf(u'.', nameStart);
  return (dot < 0 ? path + u'.' : path.left(dot + 1)) + extension;
}
