// A 10,000-frame command file through the command-block interpreter (no
// delays, no windows) against the same frames sent by direct driver calls,
// both against the in-process emulator, in alternating blocks.
#include "CommandBlock.h"
#include "Measure.h"
#include "kktdrv.h"
#include "kktemu.h"
#include "kktwire.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFrames = 10000;

// The program's road: DllComWrite, then the frame and the answer texts.
class DriverPort : public cmdblock::CommandPort {
public:
  // Fetching the frame text here is part of the timed cost that the direct side does not have.
  int comWrite(const QByteArray& frame, QByteArray& logged) override {
    const int rc = DllComWrite(frame.constData(), int32_t(frame.size()));
    logged.resize(64);
    GetCommand(logged.data(), int32_t(logged.size()));
    return rc;
  }
  // The array keeps its full 256 bytes, with zeros wherever GetAnswer writes nothing.
  QByteArray answer() override {
    QByteArray a(256, '\0');
    GetAnswer(a.data(), int32_t(a.size()));
    return a;
  }
  bool lost(int) const override { return false; }
  bool writeLine(const QByteArray& bytes) override {
    return WriteComm(bytes.constData(), int32_t(bytes.size())) >= 0;
  }
  QString errorText() override { return {}; }
};

// Stands in for the user without waiting: a failure is counted and answered with Ignore, and main
// looks at the count once the timing is over.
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

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  kktemu::Server emu;
  // The port comes from listenTcp, and the emulator is started before the driver connects to it.
  const uint16_t port = emu.listenTcp();
  emu.start();
  if (int rc = OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 0)) {
    std::fprintf(stderr, "bench: OpenTCPDLL failed: %d\n", rc);
    return 1;
  }
  // StartSeans frames, in the file as symbols with their check characters
  const std::string frame = kktwire::frame("KWTB 02");
  QByteArray line;
  // The file holds printable symbols for the frame's control bytes: 0x02 becomes '>', 0x03 becomes
  // '<', and other characters stay as they are.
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
  // One operation is the whole file, so opening and reading it are timed too. The interpreter is
  // new for each run, while state lives outside and carries over from run to run.
  auto viaBlock = [&] {
    if (!file.open(QIODevice::ReadOnly)) ++windows.failures;
    cmdblock::CommandBlockInterpreter interpreter(state, drvPort, windows);
    interpreter.run(file);
    file.close();
  };
  auto direct = [&] {
    // Sends the same number of raw frames, so the ratio shows what the file, the interpreter and
    // the text fetches add.
    for (int i = 0; i < kFrames; ++i)
      if (DllComWrite(frame.data(), int32_t(frame.size())) != 0) ++windows.failures;
  };
  const char* name = "cmdblock_10000_frames";
  if (o.wants(name)) {
    bench::Pair p = bench::alternate(viaBlock, direct, o);
    // Covers both sides and the warm-up blocks; one failed frame is enough to withhold the
    // figures.
    if (windows.failures) {
      std::fprintf(stderr, "bench: %d frames failed\n", windows.failures);
      return 1;
    }
    std::printf("%s: a file of %d StartSeans frames\n", name, kFrames);
    // Times are per run of 10,000 frames: a median of 500000 us is 50 us a frame.
    bench::printSide("command block run", p.a);
    bench::printSide("direct DllComWrite calls", p.b);
    // The goal is only printed and does not affect the exit code; 60 ms against 50 ms gives 1.20.
    bench::printRatio(name, p.ratio(), 1.2);
  }
  CloseDLL();
  emu.stop();
  return 0;
}
