// libFuzzer target: any bytes as the settings file, and any text through the
// number and money parsers of the logic layer. The file reads without a
// crash; a value written reads back as written while the other keys of the
// file keep theirs (a file that is not text is left as it was); a number or
// sum that converts prints back to itself.
#include "IniFile.h"
#include "Numbers.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void numbers(const QString& text) {
  if (const auto v = ParseDecimal(text)) check(ParseDecimal(QString::number(*v)) == v);
  if (const auto v = ParseInt32(text)) check(ParseDecimal(text) == qint64(*v));
  const qint32 sum = StrToKopecks(text);
  if (sum != kBadKopecks) check(StrToKopecks(KopecksToStr(sum)) == sum);
  for (const QString& point : {QStringLiteral("."), QStringLiteral(",")})
    if (const auto q = ParseQuantity(text, point)) check(*q >= 0);
  if (const auto r = ParseInRange(text, 255)) check(*r <= 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  numbers(QString::fromUtf8(bytes.left(64)));

  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytes);
  }
  IniFile ini(path);
  const QStringList keys = ini.keys(QStringLiteral("Port"));
  QStringList before;
  for (const QString& k : keys) before << ini.readString(QStringLiteral("Port"), k, QString());
  for (const QString& k : keys) numbers(ini.readString(QStringLiteral("Port"), k, QString()));
  (void)ini.readInteger(QStringLiteral("Port"), QStringLiteral("RXmin"), 5);

  if (!ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value 1")))
    return 0;
  if (!ini.notReadReason().isEmpty()) {
    // not text: nothing read, the file left as it was, the value kept in memory
    QFile f(path);
    check(keys.isEmpty() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    check(ini.readString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString()) ==
          QStringLiteral("value 1"));
    return 0;
  }
  const IniFile again(path);
  check(again.readString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString()) ==
        QStringLiteral("value 1"));
  check(again.keys(QStringLiteral("Port")) == keys);
  for (qsizetype i = 0; i < keys.size(); ++i)
    check(again.readString(QStringLiteral("Port"), keys[i], QString()) == before[i]);
  return 0;
}
