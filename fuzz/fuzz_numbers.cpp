// libFuzzer target: the number, money, quantity, date and time texts. Any
// text converts or is refused; what converts formats to a text that reads
// back to the same value; a value formatted reads back to itself.
#include "DateTexts.h"
#include "FuzzCheck.h"
#include "Numbers.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

using fuzzcheck::check;

namespace {

// The locales whose formats the texts are read in.
const QLocale::Language kLocales[] = {QLocale::Russian, QLocale::English, QLocale::German,
                                      QLocale::C, QLocale::Japanese, QLocale::Arabic};

std::int64_t bytesToInt(const std::uint8_t* d, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v = v << 8 | d[i];
  return std::int64_t(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  // the locale, a number, a date and a time, then the text
  QLocale::setDefault(QLocale(kLocales[data[0] % std::size(kLocales)]));
  const auto number = std::int32_t(bytesToInt(data + 1, 4));
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 12), qsizetype(size - 12));

  if (auto v = ParseDecimal(text)) check(ParseDecimal(QString::number(*v)) == v, "a decimal reads back");
  if (auto v = ParseInt32(text)) check(ParseDecimal(text) == qint64(*v), "a 32-bit decimal is a decimal");
  if (auto v = ParseInRange(text, 1000)) check(*v <= 1000, "a number in range stays in it");

  const qint32 kopecks = StrToKopecks(text);
  if (kopecks != kBadKopecks) check(StrToKopecks(KopecksToStr(kopecks)) == kopecks, "a sum reads back");
  check(StrToKopecks(KopecksToStr(number)) == number, "a sum formatted reads back");

  if (auto q = ParseQuantity(text, QStringLiteral(".,"))) {
    check(*q >= 0, "a quantity is not negative");
    const QString back = QStringLiteral("%1.%2").arg(*q / 1000).arg(*q % 1000, 3, 10, QLatin1Char('0'));
    check(ParseQuantity(back, QStringLiteral(".")) == q, "a quantity reads back");
  }
  DiscountPercent(text);

  // any text: a date or time, or none
  for (auto parse : {&ParseShortTime, &ParseLongTime})
    if (auto t = parse(text)) check(t->isValid(), "a time read is valid");
  if (auto d = ParseShortDate(text)) check(d->isValid(), "a date read is valid");

  // a date within 49 years of today (two-digit years are read so) and a
  // time of day read back from their texts
  const QDate today = QDate::currentDate();
  const QDate d = today.addDays(bytesToInt(data + 5, 2) % (49 * 365));
  const QDate past = today.addDays(-(bytesToInt(data + 5, 2) % (49 * 365)));
  for (const QDate& day : {d, past})
    check(ParseShortDate(ShortDateText(DateValue(day))) == day, "a date reads back from its text");
  const QTime t(data[7] % 24, data[8] % 60, data[9] % 60);
  check(ParseLongTime(LongTimeText(TimeValue(t))) == t, "a time reads back from its long text");
  const QTime minutes(t.hour(), t.minute());
  const auto shortBack = ParseShortTime(ShortTimeText(TimeValue(minutes)));
  check(shortBack && shortBack->hour() == t.hour() && shortBack->minute() == t.minute(),
        "a time reads back from its short text");
  return 0;
}
