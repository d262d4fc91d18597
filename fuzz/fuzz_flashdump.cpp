// libFuzzer target: a fiscal-memory dump of any bytes through the
// fiscalization list, the Z-reports of every listed period and the EKLZ
// activations, in both layouts; no record is read past the dump (the
// sanitizers watch) and a period never ends the walk outside the dump.
#include "FlashDump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const memimg::MemoryView m(bytes);
  memimg::FlashLayoutOf(m, true);
  memimg::FlashLayoutOf(m, false);
  for (bool newLayout : {false, true}) {
    const memimg::FlashLayout l{newLayout};
    const QStringList lines = memimg::FiscalizationLines(m, l);
    check(lines.size() <= 5);
    const qint64 limit = memimg::ZLimit(m.size(), l);
    for (int i = 0; i < lines.size(); ++i)
      if (const auto period = memimg::PeriodOf(lines, i, limit)) {
        const QStringList z = memimg::ZReportLines(m, l, *period);
        check(z.size() <= qMax<qint64>(0, limit));
      }
    if (const auto eklz = memimg::EklzActivationLines(m, l)) check(eklz->size() <= m.size() / 16);
  }
  return 0;
}
