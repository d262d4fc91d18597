// A 10,000-frame command file through the command-block interpreter (no
// delays, no windows) against the same frames sent by direct driver calls,
// both against the in-process emulator, measured side by side in one run.
#include "BlockText.h"
#include "CommandBlock.h"
#include "kktdrv.h"
#include "kktemu.h"
#include "kktwire.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFrames = 10000;
constexpr int kRounds = 7;  // the fastest of each: load from elsewhere only slows a round

// The program's road: DllComWrite, the frame and the answer texts.
class DriverPort : public cmdblock::CommandPort {
public:
  int comWrite(const QByteArray& frame, QByteArray& logged) override {
    const int rc = DllComWrite(frame.constData(), int32_t(frame.size()));
    logged.resize(64);
    GetCommand(logged.data(), int32_t(logged.size()));
    return rc;
  }
  QByteArray answer() override {
    QByteArray a(256, '\0');
    GetAnswer(a.data(), int32_t(a.size()));
    return a;
  }
  bool writeLine(const QByteArray& bytes) override {
    return WriteComm(bytes.constData(), int32_t(bytes.size())) >= 0;
  }
  QString errorText() override { return {}; }
};

class NoWindows : public cmdblock::CommandWindows {
public:
  int failures = 0;
  void protocol(const QByteArray&) override {}
  void comment(const QString&, bool, int) override {}
  bool countdown() override { return false; }
  cmdblock::Answer askFailure(const QString&) override {
    ++failures;
    return cmdblock::Answer::Ignore;
  }
  void error(const QString&) override { ++failures; }
  void events() override {}
};

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main() {
  kktemu::Server emu;
  const uint16_t port = emu.listenTcp();
  emu.start();
  if (int rc = OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 0)) {
    std::fprintf(stderr, "bench: OpenTCPDLL failed: %d\n", rc);
    return 1;
  }
  // StartSeans frames, in the file as symbols with their check characters
  const std::string frame = kktwire::frame("KWTB 02");
  QByteArray line;
  for (char c : frame) line += c == '\x02' ? '>' : c == '\x03' ? '<' : c;
  line += "\r\n";
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("bench.cmd")));
  if (!file.open(QIODevice::WriteOnly)) return 1;
  for (int i = 0; i < kFrames; ++i) file.write(line);
  file.close();

  cmdblock::CommandBlockState state;
  DriverPort drvPort;
  NoWindows windows;
  std::vector<double> viaBlock, direct;
  for (int round = 0; round < kRounds; ++round) {
    if (!file.open(QIODevice::ReadOnly)) return 1;
    auto t = Clock::now();
    cmdblock::CommandBlockInterpreter interpreter(state, drvPort, windows);
    interpreter.run(file);
    viaBlock.push_back(seconds(t));
    file.close();

    t = Clock::now();
    for (int i = 0; i < kFrames; ++i)
      if (DllComWrite(frame.data(), int32_t(frame.size())) != 0) ++windows.failures;
    direct.push_back(seconds(t));
  }
  CloseDLL();
  emu.stop();
  if (windows.failures) {
    std::fprintf(stderr, "bench: %d frames failed\n", windows.failures);
    return 1;
  }
  const double block = *std::min_element(viaBlock.begin(), viaBlock.end());
  const double plain = *std::min_element(direct.begin(), direct.end());
  std::printf("command block: %d frames in %.3f s; direct DllComWrite: %.3f s\n", kFrames, block,
              plain);
  std::printf("ratio command_block_frames %.2f (goal 1.2)\n", block / plain);
  return 0;
}
