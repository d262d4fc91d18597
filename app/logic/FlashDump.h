// A dump of the fiscal memory: the header that picks the layout, the
// fiscalization records, the Z-report records and the EKLZ activation
// records, each with its marker and checksum, as the lines of the analysis
// lists. Records that do not lie whole in the dump are not read. Needs only
// Qt Core.
#pragma once

#include "MemoryFields.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace memimg {

struct FlashLayout {
  bool newLayout = false;
  qint64 fiscalBase() const { return newLayout ? 528 : 256; }
  qint64 zBase() const { return newLayout ? 1584 : 1024; }
  qint64 zSize() const { return newLayout ? 528 : 32; }
  qint64 eklzBase() const { return newLayout ? 1056 : 110592; }
};

// The header's text (up to its first byte 0, at most 80 bytes) holds the
// register family word in the new layout.
FlashLayout FlashLayoutOf(const MemoryView& dump, bool fromOem);

// The list line of the 48-byte fiscalization record at p.
QString DecodeFiscalizationRecord(const MemoryView& dump, qint64 p);
// The five lines of the fiscalization list (fewer when the dump ends);
// progress(i) before each.
QStringList FiscalizationLines(const MemoryView& dump, FlashLayout layout,
                               const std::function<void(int)>& progress = {});

// A line of the fiscalization list that opens no period.
bool DamagedFiscalLine(const QString& line);
// The Z-report numbers of the period of list line selected: first, and the
// end (the first number of the next sound line among the following five, or
// limit); nullopt when the line opens nothing.
struct ZPeriod {
  qint64 first = 0;
  qint64 end = 0;
};
std::optional<ZPeriod> PeriodOf(const QStringList& lines, int selected, qint64 limit);
// The highest Z-report place of the dump.
qint64 ZLimit(qint64 dumpSize, FlashLayout layout);
// The lines of the Z-reports from first until end, a free record (its line
// the last) or the end of the dump; progress(n) before each.
QStringList ZReportLines(const MemoryView& dump, FlashLayout layout, ZPeriod period,
                         const std::function<void(qint64)>& progress = {});

// The EKLZ activation lines; nullopt when an old-layout dump is too short
// to hold them.
std::optional<QStringList> EklzActivationLines(const MemoryView& dump, FlashLayout layout);

}  // namespace memimg
