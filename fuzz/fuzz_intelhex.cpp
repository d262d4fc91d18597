// libFuzzer target: any bytes as an Intel-HEX file through the conversion to
// a binary image, and as a binary image through the conversion to Intel HEX
// and back. A record never writes more than its count allows, and every
// image comes back whole.
#include "IntelHex.h"

#include <QBuffer>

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

  QByteArray text = bytes, image;
  QBuffer in(&text), out(&image);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  // as a whole file, and its lines as records even without the first line
  const bool whole = ReadHexFirstLine(in);
  if (!whole) in.seek(0);
  const HexToBinResult r = ConvertHexRecords(in, out);
  check(image.size() <= qint64(r.line) * 255);
  check(r.text.size() <= kHexShownLine);
  check(r.outcome != HexToBinResult::WriteFailed);

  QByteArray hex, back, source = bytes;
  QBuffer a(&source), b(&hex);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::WriteOnly);
  check(ConvertBinToHex(a, b));
  QBuffer c(&hex), d(&back);
  c.open(QIODevice::ReadOnly);
  d.open(QIODevice::WriteOnly);
  if (bytes.isEmpty()) return 0;  // the end record alone has no address record first
  check(ReadHexFirstLine(c));
  check(ConvertHexRecords(c, d).outcome == HexToBinResult::Done);
  check(back == bytes);
  return 0;
}
