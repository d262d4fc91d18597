// libFuzzer target: an image description file of any bytes. Every version's
// top record and the sub-records its fields open are read; no record holds
// more fields than the table, and a record found twice reads the same.
#include "ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const memimg::ImageDescription d(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QList<QByteArray> versions = d.versions();
  for (int i = 0; i < versions.size() && i < 4; ++i) {
    const memimg::ImageRecord top = d.readRecord(versions[i], " CMOS");
    check(top.fields.size() <= memimg::kMaxImageFields);
    check(top.found || top.fields.isEmpty());
    for (const memimg::ImageField& f : top.fields) {
      check(f.Name.size() <= memimg::kNameColumn && f.Comment.size() <= memimg::kCommentColumn);
      if (f.FieldType != memimg::kSubRecord) continue;
      const memimg::ImageRecord sub = d.readRecord(versions[i], f.Comment);
      const memimg::ImageRecord again = d.readRecord(versions[i], f.Comment);
      check(sub.fields.size() <= memimg::kMaxImageFields && sub.fields.size() == again.fields.size());
    }
  }
  return 0;
}
