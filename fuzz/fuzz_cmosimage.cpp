// libFuzzer target: a control-memory image of any bytes read through every
// field type at every offset the first bytes name, the page sums of each
// layout and the money fields of both; nothing is read outside the image
// (the sanitizers watch) and every value text is made. The journal is walked
// from those offsets to its last record and back: each record lies whole in
// the image past the one before, and Back retraces Forward's steps.
#include "FuzzCheck.h"
#include "ImageFile.h"
#include "JournalWalk.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void WalkJournal(const memimg::MemoryView& m, qint64 first) {
  using fuzzcheck::check;
  auto walk = memimg::JournalWalk::start(m, first);
  if (!walk) return;
  std::vector<qint64> path{walk->current()};
  while (walk->forward()) {
    const qint64 p = walk->current();
    check(p > path.back() && m.has(p, memimg::kJournalHead),
          "a next record lies whole after its own");
    path.push_back(p);
  }
  const std::size_t kept = std::min(path.size(), memimg::JournalWalk::kMaxKept);
  for (std::size_t i = 1; i < kept; ++i) {
    check(walk->back(), "back reaches every start kept");
    check(walk->current() == path[path.size() - 1 - i], "back retraces forward");
  }
  check(!walk->back(), "back stops at the oldest start kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const memimg::MemoryView m(bytes);
  for (const char* version : {"LPC", "1s5", "V 2"}) memimg::CheckImageSums(m, QString::fromLatin1(version));
  const quint32 offsets[] = {0, m.word(0), quint32(size), quint32(size) - 1, quint32(size) - 8, 65535};
  memimg::ImageField f{bytes.left(35), 0, 0, bytes.mid(35, 35)};
  for (quint32 v : offsets) WalkJournal(m, v);
  for (quint32 v : offsets)
    for (int type = 0; type <= memimg::kMaxFieldType + 2; ++type) {
      f.FieldType = quint8(type);
      const bool crc = (v & 1) != 0;
      memimg::FieldListLine(f, m, v, &crc, true, true);
      memimg::FieldListLine(f, m, v, nullptr, false, false);
    }
  return 0;
}
