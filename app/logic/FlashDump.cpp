#include "FlashDump.h"

#include "TextPad.h"

namespace memimg {

namespace {

const char* const kGroupNames[] = {"Магазины", "Услуги", "Отели", "Рестораны", "Топливо"};
const char* const kYesNo[] = {"Нет", "Да"};

// Bytes up to the first FFh, at most n, shown as they are.
QString BytesToText(const MemoryView& m, qint64 p, qint64 n) {
  return RegisterText(m.text(p, n, '\xFF'), false);
}

// Both ends belong to the sum, which wraps at 256.
quint8 SumOf(const MemoryView& m, qint64 from, qint64 to) {
  quint8 s = 0;
  for (qint64 p = from; p <= to; ++p) s = quint8(s + m.byte(p));
  return s;
}

QString Hex2(quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString PadTo(const QString& line, int width) { return AddBlanks(line, width - int(line.size())); }

}  // namespace

FlashLayout FlashLayoutOf(const MemoryView& dump, bool fromOem) {
  return {RegisterText(dump.text(0, 80, '\0'), fromOem).contains(QStringLiteral("ТОРВ"))};
}

QString DecodeFiscalizationRecord(const MemoryView& m, qint64 p) {
  const quint8 stored = m.byte(p + 47), sum = SumOf(m, p + 1, p + 46);
  if (stored != sum)
    return QStringLiteral("Некорректная КС (") + Hex2(stored) + QStringLiteral(") вместо (") +
           Hex2(sum) + u')';
  const quint8 group = m.byte(p + 41);
  QString line = PadTo(BytesToText(m, p + 1, 16), 19);
  line = PadTo(line + BytesToText(m, p + 17, 10), 32);
  line = PadTo(line + BytesToText(m, p + 27, 12), 45);
  line = PadTo(line + FormatPackedDate(m.word(p + 39)), 56);
  line = PadTo(line + (group < 5 ? QString::fromUtf8(kGroupNames[group])
                                 : QStringLiteral("Группа %1").arg(group)),
               70);
  // The mask keeps the index at 0 or 1 for any byte. The width 78 is tied to FirstZ(), which reads
  // the number after it from index 77 on; change the two together.
  line = PadTo(line + QString::fromUtf8(kYesNo[m.byte(p + 42) & 1]), 78);
  return line + QString::number(m.word(p + 43));
}

QStringList FiscalizationLines(const MemoryView& m, FlashLayout layout,
                               const std::function<void(int)>& progress) {
  QStringList lines;
  const qint64 base = layout.fiscalBase();
  qint64 stride = 48;
  auto lineOf = [&](qint64 p) {
    const quint8 marker = m.byte(p);
    if (marker == 0xFF) return QStringLiteral("Свободен");
    if (marker == 'F') return DecodeFiscalizationRecord(m, p);
    return QStringLiteral("Испорчен");
  };
  for (int i = 0; i < 5; ++i) {
    if (progress) progress(i);
    const qint64 p = base + stride * i;
    if (!m.has(p, 48)) break;
    // With base 256, record 1 is first looked for at 304. If that place is free but 384 is not,
    // the records are taken to lie 128 bytes apart, and the loop goes on at 512, 640 and 768.
    if (m.byte(p) == 0xFF && i == 1) {
      const qint64 q = base + 128;
      if (m.has(q, 48) && m.byte(q) != 0xFF) {
        stride = 128;
        lines << lineOf(q);
      } else {
        lines << QStringLiteral("Свободен");
      }
      continue;
    }
    lines << lineOf(p);
  }
  return lines;
}

// Looks for parts of the texts that FiscalizationLines() and DecodeFiscalizationRecord() produce,
// so a new wording there needs a change here.
bool DamagedFiscalLine(const QString& line) {
  return line.contains(QStringLiteral("Испор")) || line.contains(QStringLiteral("Своб")) ||
         line.contains(QStringLiteral("Некорр"));
}

qint64 ZLimit(qint64 dumpSize, FlashLayout layout) {
  // An old-layout dump of 110592 bytes gives (110592 - 1024) / 32 = 3424; one shorter than zBase()
  // gives 0.
  return qMax<qint64>(0, (dumpSize - layout.zBase()) / layout.zSize());
}

namespace {
qint64 FirstZ(const QString& line) { return line.mid(77).trimmed().toLongLong(); }
}  // namespace

std::optional<ZPeriod> PeriodOf(const QStringList& lines, int selected, qint64 limit) {
  if (selected < 0 || selected >= lines.size() || DamagedFiscalLine(lines[selected]))
    return std::nullopt;
  // With 0 on the selected line, a damaged line next and 120 on the one after, the period is 0 to
  // 120. Without a later sound line the end stays at limit.
  ZPeriod period{FirstZ(lines[selected]), limit};
  for (int i = selected + 1; i < lines.size() && i <= 4; ++i)
    if (!DamagedFiscalLine(lines[i])) {
      period.end = FirstZ(lines[i]);
      break;
    }
  return period;
}

QStringList ZReportLines(const MemoryView& m, FlashLayout layout, ZPeriod period,
                         const std::function<void(qint64)>& progress) {
  QStringList lines;
  const qint64 purchases = layout.newLayout ? 13 : 15;
  qint64 p = layout.zBase() + layout.zSize() * period.first;
  // Each step moves on by one record of the dump, so the walk ends with it
  // whatever numbers the records hold.
  for (qint64 n = period.first; n < period.end && m.has(p, layout.zSize()); p += layout.zSize()) {
    if (progress) progress(n);
    const quint8 marker = m.byte(p);
    if (marker == 0xFF) {
      lines << QStringLiteral("СВОБ");  // the end of the records, whatever its number bytes hold
      break;
    }
    if (marker == 'Z' && SumOf(m, p + 1, p + 30) == m.byte(p + 31)) {
      QString line = JoinPadded(QString(), QString::number(m.word(p + 1)), 6);
      line = JoinPadded(line, FormatPackedDate(m.word(p + 3)), 15);
      line = JoinPadded(line, FormatMoney(m, p + 5, layout.newLayout).value_or(QString()), 30);
      line = JoinPadded(line, FormatMoney(m, p + purchases, layout.newLayout).value_or(QString()), 45);
      lines << line;
    } else {
      lines << QStringLiteral("ОШИБ");
    }
    n = m.word(p + 1);
  }
  return lines;
}

std::optional<QStringList> EklzActivationLines(const MemoryView& m, FlashLayout layout) {
  const qint64 start = layout.eklzBase();
  // A new-layout dump that is too short gives an empty list instead.
  if (!layout.newLayout && m.size() < start) return std::nullopt;
  QStringList lines;
  for (qint64 p = start; m.has(p, 16); p += 16) {
    const quint8 marker = m.byte(p);
    // The first free record ends the list, while a damaged one gets its error line and the walk
    // goes on.
    if (marker == 0xFF) break;
    if (marker == 'A' && SumOf(m, p + 1, p + 14) == m.byte(p + 15)) {
      QString line = JoinPadded(QString(), QString::number(m.word(p + 1)), 6);
      line = JoinPadded(line, FormatPackedDate(m.word(p + 3)), 15);
      line = JoinPadded(line, BytesToText(m, p + 5, 10), 31);
      lines << line;
    } else {
      lines << QStringLiteral("ОШИБ");
    }
  }
  return lines;
}

}  // namespace memimg
