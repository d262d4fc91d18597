/*
 * Converts between typed number texts and integers, with sums and quantities held as scaled whole
 * numbers so no floating-point rounding enters. The signed whole-number parsers build on one
 * strict decimal parser and narrow its 64-bit result only after a range check. Sums report failure
 * by a special value, the other parsers by nullopt.
 */
#include "Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool allDigits(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

std::optional<qint64> ParseDecimal(const QString& text) {
  QByteArray s = text.toLatin1();  // anything beyond Latin-1 becomes '?' and fails
  // from_chars takes "-" but not "+", so one plus is removed; "+-5" keeps its plus and fails.
  if (s.startsWith('+') && s.size() > 1 && s[1] != '-') s.remove(0, 1);
  qint64 v = 0;
  const auto [end, ec] = std::from_chars(s.constData(), s.constData() + s.size(), v);
  // Comparing end with the text's end rejects trailing characters, as in "12a"; ec also catches a
  // value beyond 64 bits.
  if (s.isEmpty() || ec != std::errc() || end != s.constData() + s.size()) return std::nullopt;
  return v;
}

std::optional<qint64> ParseDecimalIn(const QString& text, qint64 min, qint64 max) {
  const auto v = ParseDecimal(text);
  if (!v || *v < min || *v > max) return std::nullopt;
  return v;
}

std::optional<qint32> ParseInt32(const QString& text) {
  const auto v =
      ParseDecimalIn(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  if (!v) return std::nullopt;
  return static_cast<qint32>(*v);
}

std::optional<quint32> ParseInRange(const QString& text, quint32 max) {
  const auto v = ParseDecimalIn(text.trimmed(), 0, max);
  if (!v) return std::nullopt;
  return static_cast<quint32>(*v);
}

qint32 StrToKopecks(const QString& text) {
  qsizetype sep = text.indexOf(u'.');
  const qsizetype comma = text.indexOf(u',');
  // The earlier of the two separators counts, so "1,234.5" has the fraction "234.5" and fails as
  // too long.
  if (sep < 0 || (comma >= 0 && comma < sep)) sep = comma;

  QString whole = sep < 0 ? text : text.left(sep);
  if (whole.size() >= 2 && whole.startsWith(u"--")) whole.remove(0, 2);
  // The sign is kept apart because a whole part of 0 would lose it: "-0.5" becomes 0 and 50, then
  // -50.
  bool negative = false;
  if (whole.size() >= 2 && whole.startsWith(u'-')) {
    whole.remove(0, 1);
    negative = true;
  }
  // An empty whole part counts as 0, so ".5" gives 50 and an empty text 0; a lone "-" does not
  // convert.
  std::optional<qint64> units = whole.isEmpty() ? std::optional<qint64>(0) : ParseDecimal(whole);

  QString fraction = sep < 0 ? QString() : text.mid(sep + 1);
  if (fraction.size() > 2) return kBadKopecks;
  if (fraction.size() == 1) fraction += u'0';
  if (fraction.isEmpty()) fraction = QStringLiteral("0");
  // the hundredths are digits only: "1.-5" does not convert
  if (!units || !allDigits(fraction)) return kBadKopecks;

  constexpr qint64 limit = std::numeric_limits<qint32>::max();
  // "----5" leaves a signed integer part
  if (qAbs(*units) > limit / 100) return kBadKopecks;
  const qint64 value = *units * 100 + fraction.toInt();
  // the least sum, -21474836.48, fits as well
  const qint64 result = negative ? -value : value;
  if (result > limit || result < std::numeric_limits<qint32>::min()) return kBadKopecks;
  return static_cast<qint32>(result);
}

QString KopecksToStr(qint32 value) {
  // Widened first, as the absolute value of the least 32-bit number does not fit in 32 bits.
  const qint64 a = qAbs(static_cast<qint64>(value));
  return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
         QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

std::optional<qint32> ParseQuantity(const QString& text, const QString& separators) {
  const QString t = text.trimmed();
  const auto at = std::find_if(t.begin(), t.end(), [&](QChar c) { return separators.contains(c); });
  const qsizetype sep = at == t.end() ? -1 : at - t.begin();
  const QString whole = sep < 0 ? t : t.left(sep);
  const QString fraction = sep < 0 ? QString() : t.mid(sep + 1);
  if (fraction.size() > 3 || !allDigits(whole) || !allDigits(fraction)) return std::nullopt;
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  constexpr qint64 limit = std::numeric_limits<qint32>::max();
  qint64 value = 0;
  for (QChar c : whole) {
    value = value * 10 + (c.unicode() - u'0');
    // Checked at each digit, so a long run of digits cannot overflow value.
    if (value > limit / 1000) return std::nullopt;
  }
  // Padding on the right makes the fraction thousandths: "1.5" gives 1000 + 500, and a missing
  // fraction adds 0.
  value = value * 1000 + fraction.leftJustified(3, u'0').toInt();
  if (value > limit) return std::nullopt;
  return static_cast<qint32>(value);
}

qint32 DiscountPercent(const QString& text) {
  const qint32 hundredths = StrToKopecks(text);
  return hundredths == kBadKopecks ? 0 : hundredths;
}
