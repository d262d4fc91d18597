/*
 * Turns fields of a raw memory image into values and display text. MemoryView reads numbers and
 * byte runs at an offset, low byte first for integers, and the formatting functions turn them into
 * dates, times, quantities and money. FormatMoney and CheckImageSums ask has() before reading, so
 * a field or area outside the image gives no value or a failed check. Text passes through the code
 * page tables, and MakeDumpLine shows bytes as they are.
 */
#include "MemoryFields.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace memimg {

// Starts at the highest address, so the byte at p ends up lowest: 01 02 00 00 reads as 513. The
// unsigned accumulator keeps the shifts clear of the sign bit.
qint32 MemoryView::int32(qint64 p) const {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | byte(p + i);
  return qint32(v);
}

qint64 MemoryView::int64(qint64 p) const {
  quint64 v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | byte(p + i);
  return qint64(v);
}

QByteArray MemoryView::text(qint64 p, qint64 n, char stop) const {
  QByteArray out;
  // Ends at n characters, at the image's end or before the stop character, whichever comes first.
  for (qint64 i = 0; i < n && has(p + i, 1) && data_[p + i] != stop; ++i) out += data_[p + i];
  return out;
}

QByteArray MemoryView::bytes(qint64 p, qint64 n) const {
  if (p < 0 || p >= size_ || n <= 0) return {};
  // A run that crosses the image's end is cut there, so the result can be shorter than n.
  return QByteArray(data_ + p, qMin<qint64>(n, size_ - p));
}

namespace {
// The characters of the 256 bytes of a single-byte code page, by Qt's decoder.
std::array<char16_t, 256> CodePage(const char* name) {
  std::array<char16_t, 256> chars{};
  QStringDecoder decode(name);
  for (int b = 0; b < 256; ++b) {
    const QString c = decode(QByteArray(1, char(b)));
    // Keeps the table at one character per byte, so text positions match byte positions.
    chars[b] = c.size() == 1 ? c[0].unicode() : u'?';
  }
  return chars;
}
}  // namespace

QString RegisterText(const QByteArray& bytes, bool fromOem) {
  // Both tables are built once, on the first call, and shared by later ones.
  static const std::array<char16_t, 256> oem = CodePage("IBM 866"), ansi = CodePage("windows-1251");
  const std::array<char16_t, 256>& page = fromOem ? oem : ansi;
  QString text(bytes.size(), Qt::Uninitialized);
  // The cast matters where char is signed: bytes from 0x80 up would give a negative index.
  for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = QChar(page[quint8(bytes[i])]);
  return text;
}

QByteArray RegisterBytes(const QString& text, bool toOem) {
  QStringEncoder encode(toOem ? "IBM 866" : "windows-1251");
  return encode(text);
}

QString BcdToText(quint8 b) { return QString::number((b >> 4) * 10 + (b & 0x0F)); }

namespace {
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
}  // namespace

QString FormatPackedDate(quint16 w) {
  // Day in bits 0 to 4, month in 5 to 8, years since 1996 above: 2663 is day 7, month 3, year 5 +
  // 96 = 101, shown as "070301".
  int year = (w >> 9) + 96;
  if (year >= 100) year -= 100;
  return two(w & 0x1F) + two((w >> 5) & 0x0F) + two(year);
}

QString FormatMinutes(quint16 w) { return two(w / 60) + two(w % 60); }

QString BoolToText(quint8 b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

QString FormatThousandths(qint32 v) {
  QString t = QString::number(v);
  // Three digits or fewer get no point: 1234 gives "1.234", 500 stays "500".
  if (t.size() > 3) t.insert(t.size() - 3, u'.');
  return t;
}

QString FormatQuantity(qint32 v) {
  const qint64 whole = qint64(v) / 1000;
  qint64 frac = qint64(v) % 1000;
  // Integer division loses the sign of values between -999 and -1, so it is put back by hand: -500
  // gives "-0,5", while 1250 gives "1,25".
  QString t = (v < 0 && whole == 0) ? QStringLiteral("-0") : QString::number(whole);
  if (frac < 0) frac = -frac;
  if (frac == 0) return t;
  QString f = QStringLiteral("%1").arg(frac, 3, 10, QLatin1Char('0'));
  while (f.endsWith(u'0')) f.chop(1);
  return t + u',' + f;
}

std::optional<QString> FormatMoney(const MemoryView& m, qint64 p, bool newFormat) {
  if (!m.has(p, MoneySize(newFormat))) return std::nullopt;
  if (newFormat) {
    const qint64 v = m.int64(p);
    // Negated as unsigned, because the most negative qint64 has no positive counterpart.
    const quint64 a = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u',' +
           two(int(a % 100));
  }
  const int e = m.byte(p);
  if (e == 0) return QStringLiteral("0,00");
  // 0.d1...d18 * 10^(e-63), digits from byte p+9 down, high half first;
  // the digits are placed as text, so no exponent overflows.
  QString digits;
  for (int i = 9; i >= 1; --i) {
    const quint8 b = m.byte(p + i);
    digits += QChar(u"0123456789ABCDEF"[b >> 4]);
    digits += QChar(u"0123456789ABCDEF"[b & 0x0F]);
  }
  // With e = 65 and digits 12345... the point follows two digits, giving "12.34"; e = 62 gives -1,
  // so one zero goes in front and the result is "0.01". Digits past the second decimal are cut,
  // not rounded.
  const int point = e - 63;  // digits before the decimal point
  QString whole, frac;
  if (point <= 0) {
    digits = QString(-point, u'0') + digits;
    frac = digits.left(2);
  } else {
    if (point > digits.size()) digits += QString(point - digits.size(), u'0');
    whole = digits.left(point);
    frac = digits.mid(point, 2);
  }
  while (frac.size() < 2) frac += u'0';
  while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
  if (whole.isEmpty()) whole = QStringLiteral("0");
  return whole + u'.' + frac;
}

std::array<bool, 3> CheckImageSums(const MemoryView& m, const QString& version) {
  std::array<bool, 3> ok{};
  if (version.contains(QLatin1String("LPC"))) {
    // Each pair is an area's start and the offset of its stored sum; the next area begins right
    // after that 4-byte sum. The sum of the area's 32-bit words wraps modulo 2^32.
    static constexpr qint64 kAreas[3][2] = {{0, 3300}, {3304, 10340}, {10344, 17380}};
    for (int i = 0; i < 3; ++i) {
      const auto [from, at] = kAreas[i];
      if (!m.has(from, at + 4 - from)) continue;
      quint32 sum = 0;
      for (qint64 p = from; p < at; p += 4) sum += quint32(m.int32(p));
      ok[i] = sum == quint32(m.int32(at));
    }
    return ok;
  }
  const qint64 page = version.contains(QLatin1String("1s5")) ? 2048 : 8192;
  for (int i = 0; i < 3; ++i) {
    const qint64 from = page * i;
    if (!m.has(from, page)) continue;
    quint16 sum = 0;
    // The page's last two bytes hold the expected sum and are left out; the sum wraps at 16 bits.
    for (qint64 p = from; p < from + page - 2; ++p) sum = quint16(sum + m.byte(p));
    ok[i] = sum == m.word(from + page - 2);
  }
  return ok;
}

DumpLine MakeDumpLine(qint64 offset, const QByteArray& sixteen) {
  DumpLine line;
  line.hex = QStringLiteral("%1: ").arg(offset, 4, 16, QLatin1Char('0')).toUpper();
  for (char c : sixteen) {
    line.hex += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    // Without the cast, bytes from 0x80 up could compare as negative and turn into dots; they are
    // kept for the caller to decode.
    line.chars += quint8(c) < 0x20 ? '.' : c;
  }
  return line;
}

}  // namespace memimg
