// libFuzzer target: any bytes the register sends in monitor mode, in reads
// of any size, through the receive pump's text handling and the line
// matcher, for each kind of exchange. No crash; the cursor stays within
// the line; a capture writes only complete lines.
#include "MonitorText.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Sink : MonitorSink {
  qsizetype items = 0;
  void showLine(const QString&) override {
    if (items == 0) items = 1;
  }
  void newLine() override { ++items; }
  bool writeCaptured(const QString& line) override {
    if (!line.endsWith(u'\r')) std::abort();
    return line.size() % 7 != 0;  // now and then a failed write
  }
  void captured(int length) override {
    if (length <= 0) std::abort();
  }
  void captureFailed() override {}
  void captureEnded() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const char* const kExchanges[][2] = {
      {"SCY12000001012601", "->"}, {"HC0\r0\r", "OK"}, {"UHC00000020\n", "..."}, {"LH", "..."}, {"DBH", ""}};
  const auto& ex = kExchanges[data[0] % 5];
  MonitorState s;
  Sink sink;
  ArmMonitorExchange(s, QString::fromLatin1(ex[0]), QString::fromLatin1(ex[1]));
  s.Loading = ex[0][0] == 'L';
  QStringDecoder dec("IBM 866");
  const size_t chunk = data[1] % 32 + 1;
  for (size_t at = 2; at < size; at += chunk) {
    const size_t n = std::min(chunk, size - at);
    PumpMonitorText(s, dec.decode(QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(n))), sink);
    if (s.CursorBack < 0 || s.SkipCount < 0 || s.SkipCount > 3) std::abort();
    if (s.Capture && s.Loading) std::abort();
  }
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)MonitorAnswerAfterAddress(text, data[0] << 8 | data[1]);
  if (HexPairsToBytes(text, int(size % 20)).size() != qsizetype(size % 20)) std::abort();
  return 0;
}
