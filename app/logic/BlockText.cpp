/*
 * Converts command file text between the editor's strings, CP1251 bytes and the register's CP866.
 * AnsiText and AnsiBytes are the base: the line and checksum functions go to bytes through them,
 * apply the OEM map where asked, and work on single bytes. That relies on each conversion keeping
 * one byte for each character.
 */
#include "BlockText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace cmdblock {

namespace {

using ByteMap = std::array<char, 256>;

// Each byte of one code page as the other writes it; built once from Qt's
// codecs, "?" where the character has no place in the target.
ByteMap makeMap(const char* from, const char* to) {
  ByteMap map{};
  QStringDecoder decode(from);
  for (int b = 0; b < 256; ++b) {
    const QString c = decode.decode(QByteArray(1, char(b)));
    // A new encoder for each byte, so an error on one character does not mark the following ones
    // as failed.
    QStringEncoder encode(to);
    const QByteArray out = encode.encode(c);
    map[b] = b < 0x80 ? char(b) : (out.size() == 1 && !encode.hasError() ? out[0] : '?');
  }
  return map;
}

QByteArray mapBytes(const QByteArray& bytes, const ByteMap& map) {
  QByteArray out = bytes;
  // Bytes below 80h are skipped, which leaves control bytes and the symbols "#", "<" and ">"
  // alone. CP1251 C0h, the letter "А", becomes 80h in CP866.
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 0x80) c = map[static_cast<unsigned char>(c)];
  return out;
}

bool isLineBreak(QChar c) {
  return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

}  // namespace

QByteArray AnsiToOem(const QByteArray& bytes) {
  static const ByteMap map = makeMap("windows-1251", "IBM 866");
  return mapBytes(bytes, map);
}

QByteArray OemToAnsi(const QByteArray& bytes) {
  static const ByteMap map = makeMap("IBM 866", "windows-1251");
  return mapBytes(bytes, map);
}

QString AnsiText(const QByteArray& bytes) {
  QStringDecoder decode("windows-1251");
  return decode.decode(bytes);
}

QByteArray AnsiBytes(const QString& text) {
  QStringEncoder encode("windows-1251");
  QByteArray out = encode.encode(text);
  // The quick result is used only when no character failed and the length matches; otherwise the
  // loop below guarantees one byte for each QChar.
  if (out.size() == text.size() && !encode.hasError()) return out;
  out.clear();  // one character at a time, "?" for those CP1251 lacks
  for (QChar c : text) {
    QStringEncoder one("windows-1251");
    const QByteArray b = one.encode(QString(c));
    out += b.size() == 1 && !one.hasError() ? b[0] : '?';
  }
  return out;
}

QStringList CommandFileLines(const QByteArray& bytes) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines << AnsiText(bytes.mid(start, i - start));
    // CR LF is one break, so its LF is skipped. "A\r\n\nB" gives "A", an empty line and "B".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines << AnsiText(bytes.mid(start));
  return lines;
}

QByteArray CommandFileBytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += AnsiBytes(l) + "\r\n";
  return bytes;
}

QString BinaryLine(const QString& line, bool toOem) {
  QByteArray b = AnsiBytes(line);
  // With toOem the returned string carries CP866 bytes read as CP1251: "А" comes back as "Ђ".
  // AnsiBytes, not another conversion, recovers the bytes to send.
  if (toOem) b = AnsiToOem(b);
  for (char& c : b) {
    if (c == '#')
      c = kFs;
    else if (c == '<')
      c = kEtx;
    else if (c == '>')
      c = kStx;
  }
  return AnsiText(b);
}

QString SymbolicLine(const QString& line, bool fromOem) {
  QByteArray b = AnsiBytes(line);
  if (fromOem) b = OemToAnsi(b);
  for (char& c : b) {
    if (c == kStx)
      c = '>';
    else if (c == kEtx)
      c = '<';
    else if (c == kFs)
      c = '#';
  }
  return AnsiText(b);
}

quint32 BlockChecksum(const QString& text, bool toOem) {
  QString plain = text;
  // Qt's paragraph and line separators have no CP1251 byte; left in place they would become "?"
  // and add 3Fh to the sum.
  for (QChar& c : plain)
    if (isLineBreak(c)) c = u'\n';
  QByteArray b = AnsiBytes(plain);
  if (toOem) b = AnsiToOem(b);
  quint32 sum = 0;
  for (char c : b) {
    if (c == '\n' || c == '\r') continue;
    if (c == '#')
      sum += quint8(kFs);
    else if (c == '>')
      sum += quint8(kStx);
    else if (c == '<')
      return sum + quint8(kEtx);
    else
      sum += static_cast<unsigned char>(c);
  }
  return sum;
}

// The low byte comes first: 1234h gives "3412" and 46h gives "4600". Higher bits are dropped.
QString CheckChars(quint32 sum) {
  return QStringLiteral("%1%2")
      .arg(sum & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((sum >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace cmdblock
