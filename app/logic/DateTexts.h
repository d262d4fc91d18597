// Date and time texts in the locale's formats, as the settings file and the
// report dialogs keep them. No widgets.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Date-time values of a day, or of a time of day, kept exactly
// (no daylight-saving shift).
QDateTime DateValue(QDate date);
QDateTime TimeValue(QTime time);

// The locale's short date pattern, as the report dialogs show it.
QString ShortDatePattern();
// The date in the locale's short date format.
QString ShortDateText(const QDateTime& value);
// Text in the locale's short date format (day and month may have one digit;
// a two-digit year lies within 50 years of today); nullopt when it does not
// convert.
std::optional<QDate> ParseShortDate(const QString& text);

// The locale's short time pattern and a time in it (the journal's report by
// time); nullopt when the text does not convert.
QString ShortTimePattern();
QString ShortTimeText(const QDateTime& value);
std::optional<QTime> ParseShortTime(const QString& text);

// The locale's long time format without its time zone: a time of day
// has no zone, and a zone name is not read back everywhere.
QString LongTimePattern();
QString LongTimeText(const QDateTime& value);
// Text in that format, or in the locale's long format with a zone; nullopt
// when it does not convert.
std::optional<QTime> ParseLongTime(const QString& text);
