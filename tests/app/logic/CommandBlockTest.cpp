// The command-block language against a scripted port: a table of small
// files and what reached the port and the windows, in order.
#include "ScriptedBlock.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <functional>

using cmdblock::Answer;

namespace {

// The transcript entry for a question after a refused command; "no luck" is the error text of the
// scripted port.
const QString kAsk = QStringLiteral("ask Ошибка при выполнении команды (no luck).");
// The level is the depth left after the loop has closed: 0 and modal for the outermost loop, 1 and
// not modal for one nested in it. The expected text always has zero time elapsed.
QString time(int level, bool modal) {
  return QStringLiteral("comment %1 %2 Время выполнения  -  ")
             .arg(level)
             .arg(modal ? "modal" : "count") +
         cmdblock::CommandBlockInterpreter::elapsedText(0);
}
// Here the level is the depth of the loop itself, so the outermost loop counts at 1, although its
// closing time appears at 0.
QString left(int level, int n) {
  return QStringLiteral("comment %1 count Осталось циклов  -  %2").arg(level).arg(n);
}

// One file with the transcript it must give. setup may script results, answers and interrupts
// before the run.
struct Case {
  const char* name;
  QByteArray file;
  QStringList expected;
  std::function<void(ScriptedBlock&)> setup = nullptr;
};

// Takes the length from the literal. A QByteArray made from a bare char pointer would stop at the
// first zero byte and lose the rest of the zero-byte case.
QByteArray operator""_b(const char* s, size_t n) { return QByteArray(s, qsizetype(n)); }

}  // namespace

TEST(CommandBlock, ItemsReachThePortInOrder) {
  // A refusal leads to the question or uses up a preset answer; a lost port, tested further down,
  // ends the run at once.
  const int fail = 7;  // a register refusal
  const Case cases[] = {
      {"a frame with its check characters ends at its LF",
       ">0123<CB00\r\n>45<ABCD\r\n"_b,
       {"send >0123<CB00", "send >45<ABCD"}},
      {"without them the frame goes on onto the next line",
       ">01\r\n23<CB00\r\n"_b,
       {"send >0123<CB00"}},
      {"three check characters are not enough", ">1<CB0\r\n2<CB00\r\n"_b, {"send >1<CB02<CB00"}},
      {"# < > inside a frame are bytes", ">KWTB 02#x<>y<CB00\r\n"_b, {"send >KWTB 02#x<>y<CB00"}},
      {"+ runs the frame to the end of the file; its own line end is a raw CR",
       "+\r\n>01<CB00\r\n>02<\r\n"_b,
       {"line \\r", "send >01<CB00>02<"}},
      {"- ends the multi-line mode",
       "+\r\n-\r\n>01<CB00\r\n>02\r\n"_b,
       {"line \\r", "line \\r", "send >01<CB00", "send >02"}},
      {"text after a one-byte item is a raw line; so is a bare LF with the next line",
       "Axyz\r\n\nabc\r\n"_b,
       {"line xyz", "line \\nabc"}},
      {"a zero byte cuts a frame and a raw line",
       ">12\0"
       "34<CB00\r\nxy\0cd\r\n"_b,
       {"send >12", "line xy"}},
      {"a NAK is one byte", "?\r\n"_b, {"send N", "line \\r"}},
      {"a comment runs to the next ! and skips the rest of its line",
       "!Hello\r\nworld! ignored\r\n>1<CCCC\r\n"_b,
       {"comment 0 modal Hello\r\nworld", "send >1<CCCC"}},
      {"A: a failing frame ends the run without a question",
       "A\r\n>1<CCCC\r\n>2<CCCC\r\n"_b,
       {"line \\r", "send >1<CCCC"},
       [](ScriptedBlock& s) { s.results = {fail}; }},
      {"a preset answer is used up by the first failure; the next asks",
       "I\r\n>1<CCCC\r\n>2<CCCC\r\n>3<CCCC\r\n"_b,
       {"line \\r", "send >1<CCCC", "send >2<CCCC", "send >3<CCCC", kAsk},
       [](ScriptedBlock& s) {
         // One result per command in order: the first frame passes, the second fails and uses up
         // the preset "I", the third fails and has to ask.
         s.results = {0, fail, fail};
       }},
      {"Retry sends the last frame again and runs the items after it again",
       ">1<CCCC\r\n>2<CCCC\r\n"_b,
       {"send >1<CCCC", "send >2<CCCC", kAsk, "send >2<CCCC"},
       [](ScriptedBlock& s) {
         // The results cover the first two sends; the repeated send after them has none scripted
         // and passes.
         s.results = {0, fail};
         s.answers = {Answer::Retry};
       }},
      {"Retry after a failing NAK goes back to the last frame",
       ">1<CCCC\r\n?"_b,
       {"send >1<CCCC", "send N", kAsk, "send >1<CCCC", "send N"},
       [](ScriptedBlock& s) {
         // The second result belongs to the NAK. Retry does not repeat the NAK alone but goes back
         // to the frame before it, after which the NAK is reached again.
         s.results = {0, fail};
         s.answers = {Answer::Retry};
       }},
      {"Retry before any frame reads a frame from the start of the file",
       "?\r\n"_b,
       {"send N", kAsk, "send >?"},
       [](ScriptedBlock& s) {
         // There is no frame to go back to, so reading starts at the beginning of the file as if
         // inside a frame, and the "?" is sent as its content.
         s.results = {fail};
         s.answers = {Answer::Retry};
       }},
      {"Abort ends the run",
       ">1<CCCC\r\n>2<CCCC\r\n"_b,
       {"send >1<CCCC", kAsk},
       [](ScriptedBlock& s) {
         s.results = {fail};
         // The second frame is never reached, although it would have passed.
         s.answers = {Answer::Abort};
       }},
      {"a counted loop runs its body N times and its end ends the run",
       "^3\r\n>1<CCCC\r\n.\r\n>2<CCCC\r\n"_b,
       {left(1, 3), "send >1<CCCC", left(1, 2), "send >1<CCCC", left(1, 1), "send >1<CCCC",
        time(0, true)}},
      {"two passes around three: six inner bodies, the time after each inner loop",
       "^2\r\n^3\r\n>1<CCCC\r\n.\r\n>2<CCCC\r\n.\r\n"_b,
       {left(1, 2), left(2, 3), "send >1<CCCC", left(2, 2), "send >1<CCCC", left(2, 1),
        "send >1<CCCC", time(1, false), "send >2<CCCC", left(1, 1), left(2, 3), "send >1<CCCC",
        left(2, 2), "send >1<CCCC", left(2, 1), "send >1<CCCC", time(1, false), "send >2<CCCC",
        time(0, true)}},
      {"^0 runs its body once and ends the run at its end",
       "^0\r\n>1<CCCC\r\n.\r\n>2<CCCC\r\n"_b,
       {left(1, 0), "send >1<CCCC"}},
      {"the end of the file ends each open loop as its . would",
       "^2\r\n^2\r\n>1<CCCC\r\n"_b,
       {left(1, 2), left(2, 2), "send >1<CCCC", left(2, 1), "send >1<CCCC", time(1, false),
        left(1, 1), left(2, 2), "send >1<CCCC", left(2, 1), "send >1<CCCC", time(1, false),
        time(0, true)}},
      {"a . outside every loop ends the run", ">1<CCCC\r\n.\r\n>2<CCCC\r\n"_b, {"send >1<CCCC"}},
      {"a wait loop pauses after its body; Esc runs it again, Прервать goes on after it",
       "~5\r\n>1<CCCC\r\n.\r\n>2<CCCC\r\n"_b,
       {"send >1<CCCC", "countdown 5", "send >1<CCCC", "countdown 5", "send >2<CCCC"},
       [](ScriptedBlock& s) {
         // One entry per countdown: after false the body runs again, after true the loop is left
         // and the second frame goes out.
         s.interrupts = {false, true};
       }},
      {"Прервать in a wait loop at the end of the file ends the run",
       "~1\r\n>1<CCCC\r\n"_b,
       {"send >1<CCCC", "countdown 1"},
       [](ScriptedBlock& s) { s.interrupts = {true}; }},
      {"a delay counts down and the run goes on; its Прервать ends the run",
       ":0\r\n>1<CCCC\r\n:2\r\n>2<CCCC\r\n"_b,
       {"countdown 0", "send >1<CCCC", "countdown 2"},
       [](ScriptedBlock& s) {
         // Outside a loop the meaning turns round: false lets the run go on to the next item, true
         // ends it before the second frame.
         s.interrupts = {false, true};
       }},
      {"a number is followed directly by its line end; more is the next item",
       ":1 x\r\n"_b,
       {"countdown 1", "line x"}},
      {"a blank before the digits: no digits, and the run ends",
       ": 5\r\n>1<CCCC\r\n"_b,
       {"error Не корректно задан т/а задержки ()!"}},
      {"a count too large for an integer",
       "^2147483648\r\n"_b,
       {"error Не корректно задано число повторов (2147483648)!"}},
      {"a wait without its number", "~x\r\n"_b, {"error Не корректно задан т/а ожидания ()!"}},
      {"ten digits are the most a number reads",
       "^1234567890\r\n.\r\n"_b,
       {left(1, 1234567890), "line \\r", left(1, 1234567889)},
       [](ScriptedBlock& s) { s.budget = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so no scripted result or answer is left over from the row before.
    ScriptedBlock s;
    if (c.setup) c.setup(s);
    EXPECT_EQ(s.run(c.file), c.expected);
    // Holds however the run ended: end of file, error, Abort or an interrupted countdown.
    EXPECT_FALSE(s.state.Running);
  }
}

TEST(CommandBlock, TheProtocolShowsWhatWasSentAndTheAnswer) {
  ScriptedBlock s;
  s.run(">0123<CB00\r\n?\r\n"_b);
  // Frames and the NAK are each followed by their answer; the raw CR left after the NAK is logged
  // without one.
  EXPECT_EQ(s.protocolLines, (QStringList{">0123<CB00", ">answer<", "N", ">answer<", "\\r"}));
}

TEST(CommandBlock, FramesAndLinesGoInTheRegistersCodePageWithFlagOemZero) {
  // "П" is CFh in CP1251 and 8Fh in CP866
  const QByteArray file = ">\xcf<CCCC\r\n\xcf\r\n"_b;
  for (bool toOem : {false, true}) {
    ScriptedBlock s;
    s.run(file, toOem);
    // The transcript shows sent bytes as characters of the same value. The file is in CP1251, so
    // without the conversion CFh goes out unchanged.
    const QChar p(toOem ? 0x8F : 0xCF);
    EXPECT_EQ(s.transcript, (QStringList{QStringLiteral("send >") + p + QStringLiteral("<CCCC"),
                                         QStringLiteral("line ") + p}));
  }
}

TEST(CommandBlock, ACommentIsShownFromTheWindowsCodePage) {
  ScriptedBlock s;
  // The six bytes are the word in CP1251; the comment is decoded for the window and does not reach
  // the port.
  s.run("!\xcf\xf0\xe8\xe2\xe5\xf2!\r\n"_b);
  EXPECT_EQ(s.transcript, QStringList{QStringLiteral("comment 0 modal Привет")});
}

TEST(CommandBlock, TheHundredAndFirstNestedLoopIsRefused) {
  QByteArray file;
  for (int i = 0; i < 100; ++i) file += "~1\r\n";
  ScriptedBlock ok;
  // Each wait loop needs one true to be left after its first countdown. With 100 loops open there
  // are 100 countdowns, and the comment inside them appears at level 100.
  ok.interrupts.assign(100, true);
  ok.run(file + "!in!\r\n");
  EXPECT_TRUE(ok.transcript.contains(QStringLiteral("comment 100 modal in")));
  EXPECT_EQ(ok.transcript.filter(QStringLiteral("countdown")).size(), 100);

  ScriptedBlock s;
  // Needs no interrupts: the loop over the limit is refused before any body has ended, so no
  // countdown starts.
  s.run(file + "^1\r\n>1<CCCC\r\n");
  EXPECT_EQ(s.transcript,
            QStringList{QStringLiteral("error Слишком много вложенных циклов (больше 100)!")});
  // The refused loop is not counted; the depth stays at the limit.
  EXPECT_EQ(s.state.Depth, 100);
}

TEST(CommandBlock, PortErrorsEndTheRun) {
  ScriptedBlock frames;
  // Unlike a refusal by the register, a lost port brings an error message without a question, and
  // the second frame is not sent.
  frames.results = {ScriptedBlock::kLost};
  frames.run(">1<CCCC\r\n>2<CCCC\r\n"_b);
  EXPECT_EQ(frames.transcript,
            (QStringList{QStringLiteral("send >1<CCCC"),
                         QStringLiteral("error Ошибка при выполнении команды (no luck).")}));
  ScriptedBlock lines;
  // Raw lines have an error text of their own, about writing to the port.
  lines.linesFail = true;
  lines.run("xyz\r\n>2<CCCC\r\n"_b);
  EXPECT_EQ(lines.transcript,
            (QStringList{QStringLiteral("line xyz"),
                         QStringLiteral("error Ошибка при записи в порт (no luck).")}));
}

TEST(CommandBlock, ClearingRunningStopsBeforeTheNextItem) {
  ScriptedBlock s;
  int items = 0;
  s.onEvents = [&] {
    if (++items == 5) s.state.Running = false;  // before the second pass's frame
  };
  s.run("^1000\r\n>1<CCCC\r\n.\r\n"_b);
  // Left alone, the loop would send 1000 frames; two show that clearing the flag ended it in the
  // second pass.
  EXPECT_EQ(s.transcript.filter(QStringLiteral("send")).size(), 2);
}

namespace {
// A file whose reading fails after some bytes.
class FailingDevice : public QIODevice {
public:
  // Opened here, because run is handed a device that is ready to read.
  explicit FailingDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(ReadOnly); }
  // Claims 100 bytes more than there are, so the end of the real bytes does not look like the end
  // of the file and the reader asks for more.
  qint64 size() const override { return bytes_.size() + 100; }
  // Random access, so QIODevice works with pos() and size() instead of treating the data as a
  // stream.
  bool isSequential() const override { return false; }

protected:
  qint64 readData(char* data, qint64 max) override {
    if (pos() >= bytes_.size()) {
      // Set before the -1 is returned, since the interpreter's message quotes this text.
      setErrorString(QStringLiteral("disk gone"));
      return -1;
    }
    // Gives out what is left first; the failure comes with the next read, so the bytes before it
    // still count.
    const qint64 n = qMin(max, bytes_.size() - pos());
    memcpy(data, bytes_.constData() + pos(), size_t(n));
    return n;
  }
  // The device is opened for reading only, but the base class requires this function.
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  QByteArray bytes_;
};
}  // namespace

TEST(CommandBlock, AReadErrorEndsTheRunWithAMessage) {
  ScriptedBlock s;
  // The bytes stop inside the second frame, which has no check characters or line end yet.
  FailingDevice file(">1<CCCC\r\n>2<"_b);
  // Built by hand because the input is a device and not a byte array; s takes the part of the port
  // as well as of the windows.
  cmdblock::CommandBlockInterpreter interpreter(s.state, s, s);
  interpreter.run(file);
  // The first frame went out before the error. The unfinished second one is dropped and not sent
  // in part.
  EXPECT_EQ(s.transcript,
            (QStringList{QStringLiteral("send >1<CCCC"),
                         QStringLiteral("error Ошибка чтения файла команд (disk gone).")}));
  EXPECT_FALSE(s.state.Running);
}
