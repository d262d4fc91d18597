#include "DateTexts.h"

#include <QCalendar>
#include <QLocale>
#include <QRegularExpression>
#include <functional>

namespace {

// The pattern with each unquoted run of one letter replaced by what map gives
// for it (letter, run length); quoted texts and other characters unchanged.
QString mapRuns(const QString& pattern, const std::function<QString(QChar, int)>& map) {
  QString out;
  bool quoted = false;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      quoted = !quoted;
      out += c;
      ++i;
      continue;
    }
    if (quoted || !c.isLetter()) {
      out += c;
      ++i;
      continue;
    }
    int n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    out += map(c, n);
    i += n;
  }
  return out;
}

// Uses mapRuns() to visit the runs and throws its text away; a pattern without y gives 0.
int yearDigits(const QString& pattern) {
  int digits = 0;
  mapRuns(pattern, [&](QChar c, int n) {
    if (c == u'y') digits = n;
    return QString();
  });
  return digits;
}

// Two-digit numeric fields also read one digit ("3.5.2024").
QString relaxDigits(const QString& pattern) {
  return mapRuns(pattern, [](QChar c, int n) {
    // "dd.MM.yyyy" becomes "d.M.yyyy", while "MMM", a month name, stays.
    const bool numeric = QStringLiteral("dMhHms").contains(c);
    return QString(c).repeated(numeric && n == 2 ? 1 : n);
  });
}

// A two-digit year moved into the 100 years around today; an invalid date
// when that year has no such day.
QDate inCenturyWindow(int twoDigitYear, int month, int day) {
  const int now = QDate::currentDate().year();
  int year = now - now % 100 + twoDigitYear % 100;
  if (year > now + 50) year -= 100;
  else if (year <= now - 50) year += 100;
  return QDate(year, month, day);
}

}  // namespace

QDateTime DateValue(QDate date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }

QDateTime TimeValue(QTime time) { return QDateTime(QDate::currentDate(), time, Qt::UTC); }

QString ShortDatePattern() { return QLocale().dateFormat(QLocale::ShortFormat); }

QString ShortDateText(const QDateTime& value) {
  return QLocale().toString(value.date(), ShortDatePattern());
}

std::optional<QDate> ParseShortDate(const QString& text) {
  const QString pattern = ShortDatePattern();
  if (yearDigits(pattern) != 2) {
    const QDate d = QLocale().toDate(text.trimmed(), relaxDigits(pattern));
    return d.isValid() ? std::optional(d) : std::nullopt;
  }
  // Qt reads a two-digit year as 19yy, where 29 February 00 does not exist;
  // in the Julian calendar every such year has it, and the day is then
  // checked in the year the window gives.
  const QCalendar julian(QCalendar::System::Julian);
  const QDate read = QLocale().toDate(text.trimmed(), relaxDigits(pattern), julian);
  if (!read.isValid()) return std::nullopt;
  const QDate d = inCenturyWindow(read.year(julian), read.month(julian), read.day(julian));
  return d.isValid() ? std::optional(d) : std::nullopt;
}

QString ShortTimePattern() { return QLocale().timeFormat(QLocale::ShortFormat); }

QString ShortTimeText(const QDateTime& value) {
  return QLocale().toString(value.time(), ShortTimePattern());
}

std::optional<QTime> ParseShortTime(const QString& text) {
  const QTime time = QLocale().toTime(text.trimmed(), relaxDigits(ShortTimePattern()));
  if (!time.isValid()) return std::nullopt;
  return time;
}

QString LongTimePattern() {
  // The zone letters first become character 1, so that the expression finds them and not a t
  // inside quotes. In "HH:mm:ss t" the mark and the blank before it shrink to one blank, which
  // trimmed() then removes.
  static const QRegularExpression zone(QStringLiteral("\\s*\\x{1}\\s*"));
  const QString marked = mapRuns(QLocale().timeFormat(QLocale::LongFormat), [](QChar c, int n) {
    return c == u't' ? QString(QChar(1)) : QString(c).repeated(n);
  });
  return QString(marked).replace(zone, QStringLiteral(" ")).trimmed();
}

QString LongTimeText(const QDateTime& value) {
  return QLocale().toString(value.time(), LongTimePattern());
}

std::optional<QTime> ParseLongTime(const QString& text) {
  const QLocale locale;
  const QString t = text.trimmed();
  QTime time = locale.toTime(t, relaxDigits(LongTimePattern()));
  if (!time.isValid()) time = locale.toDateTime(t, locale.timeFormat(QLocale::LongFormat)).time();
  if (!time.isValid()) return std::nullopt;
  return time;
}
