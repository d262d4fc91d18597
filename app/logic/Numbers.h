// Number and money texts: decimal integers in a range, sums in hundredths,
// quantities in thousandths. No widgets: the settings file, the dialogs and
// the file readers all convert through these.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Decimal text with an optional sign, digits only; nullopt otherwise.
std::optional<qint64> ParseDecimal(const QString& text);
// ParseDecimal within min..max (the text as it is, blanks not allowed).
std::optional<qint64> ParseDecimalIn(const QString& text, qint64 min, qint64 max);
// A decimal integer of 32 bits.
std::optional<qint32> ParseInt32(const QString& text);
// A decimal integer of 32 bits (blanks around it allowed) kept by its low
// bits in T: 300 gives 44 in a byte.
template <class T>
std::optional<T> LowBits(const QString& text) {
  const auto v = ParseInt32(text.trimmed());
  if (!v) return std::nullopt;
  return static_cast<T>(*v);
}
// LowBits into field; false (and field unchanged) when the text does not convert.
template <class T>
bool StoreLowBits(const QString& text, T& field) {
  const auto v = LowBits<T>(text);
  if (v) field = *v;
  return v.has_value();
}

// A decimal whole number 0..max (blanks around it allowed); nullopt otherwise.
std::optional<quint32> ParseInRange(const QString& text, quint32 max);

// What StrToKopecks gives for a text that does not convert.
inline constexpr qint32 kBadKopecks = -100000;

// "12.5" -> 1250, "12,05" -> 1205, ".5" -> 50; kBadKopecks when the text does
// not convert or its value does not fit in 32 bits.
qint32 StrToKopecks(const QString& text);
// 1250 -> "12.50", -50 -> "-0.50".
QString KopecksToStr(qint32 value);

// The quantity in thousandths: digits, one separator (any character of
// separators) and at most three fraction digits, exactly ("1.005" is 1005);
// nullopt for anything else, a negative text or one beyond 32 bits.
std::optional<qint32> ParseQuantity(const QString& text, const QString& separators);
// The discount percent in hundredths of a percent ("2.00" and "2" give 200);
// a text that does not convert gives 0, so the register uses the sum.
qint32 DiscountPercent(const QString& text);
