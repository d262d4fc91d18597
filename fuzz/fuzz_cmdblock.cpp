// libFuzzer target: any command file through the item reader and the
// command-block interpreter, against a port that fails now and then and
// windows that answer by turns. No crash, no hang (a budget of items stands
// in for the operator's Esc), bounded sizes.
#include "BlockText.h"
#include "CommandBlock.h"
#include "CommandReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Plays both the port and the windows for the interpreter and holds the state they share. Its
// checks abort, which libFuzzer reports as a crash; its answers come from roll(), so the same
// input replays the same run.
class Fake : public cmdblock::CommandPort, public cmdblock::CommandWindows {
public:
  explicit Fake(unsigned seed) : seed_(seed) {}
  cmdblock::CommandBlockState state;

  int comWrite(const QByteArray& frame, QByteArray& logged) override {
    if (frame.isEmpty() || frame.size() > cmdblock::kMaxFrameRead + 1) std::abort();
    // A frame must open with STX (0x02) or be a lone NAK (0x15).
    if (frame[0] != '\x02' && frame != QByteArray(1, '\x15')) std::abort();
    if (frame.contains('\0')) std::abort();
    logged = frame;
    const unsigned r = roll() % 64;
    // Of 64 rolls, 12 give error 7, one gives 9, which lost() reports as a lost link, and 51
    // succeed.
    return r < 12 ? 7 : r == 12 ? 9 : 0;
  }
  QByteArray answer() override {
    // The literal is split because "\x02a" would be read as the single escape 0x2A.
    return QByteArray(
        "\x02"
        "a\x03",
        3);
  }
  bool lost(int result) const override { return result == 9; }
  bool writeLine(const QByteArray& bytes) override {
    if (bytes.size() > cmdblock::kMaxLineRead + 1 || bytes.contains('\0')) std::abort();
    return roll() % 64 != 0;
  }
  QString errorText() override { return QStringLiteral("e"); }

  void protocol(const QByteArray&) override {}
  void comment(const QString& text, bool, int level) override {
    if (level < 0 || level > cmdblock::CommandBlockState::kMaxDepth) std::abort();
    if (text.size() > cmdblock::kMaxCommentRead + 64) std::abort();
  }
  bool countdown() override {
    if (state.Total < 0 || state.Remaining != state.Total) std::abort();
    return roll() % 3 == 0;
  }
  cmdblock::Answer askFailure(const QString&) override {
    // Yields 1 to 3, which must remain valid values of Answer.
    return static_cast<cmdblock::Answer>(1 + roll() % 3);
  }
  void error(const QString&) override {}
  void events() override {
    if (state.Depth < 0 || state.Depth > cmdblock::CommandBlockState::kMaxDepth) std::abort();
    // The 2001st call clears Running, which ends even a file that loops forever.
    if (++items_ > 2000) state.Running = false;
  }

private:
  // A linear congruential generator; unsigned overflow wraps by definition. The low bits repeat
  // quickly, so they are shifted out.
  unsigned roll() { return seed_ = seed_ * 1103515245u + 12345u, seed_ >> 16; }
  unsigned seed_;
  int items_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  unsigned seed = 0;
  // The first eight bytes choose the failures: bytes 1, 2 give 1 * 31 + 2 = 33.
  for (std::size_t i = 0; i < size && i < 8; ++i) seed = seed * 31 + data[i];

  for (bool toOem : {false, true}) {
    // A fresh Fake with the same seed gives both passes the same sequence of rolls and a full
    // budget.
    Fake fake(seed);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    cmdblock::CommandBlockInterpreter interpreter(fake.state, fake, fake);
    interpreter.setToOem(toOem);
    interpreter.run(buffer);
    if (fake.state.Running) std::abort();
  }

  // the editor's texts: lines and their views keep every byte's place
  const QStringList lines = cmdblock::CommandFileLines(file);
  for (const QString& l : lines) {
    if (cmdblock::BinaryLine(l, true).size() != l.size()) std::abort();
    if (cmdblock::SymbolicLine(l, true).size() != l.size()) std::abort();
    cmdblock::BlockChecksum(l, true);
  }
  if (cmdblock::CommandFileLines(cmdblock::CommandFileBytes(lines)) != lines) std::abort();
  return 0;
}
