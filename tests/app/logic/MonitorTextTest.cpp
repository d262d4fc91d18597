// Monitor mode's received text: the cursor sequences, the echo, answer and
// prompt, and the capture of an upload.
#include "MonitorText.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Stands in for the window and the capture file. list holds the lines shown, written the lines
// captured, and the counters tell how often the capture ended or failed.
struct RecordingSink : MonitorSink {
  QStringList list;
  QStringList written;
  bool failWrites = false;
  // progress adds up the lengths reported, while ended and failed count calls.
  int ended = 0, failed = 0, progress = 0;
  // Replaces the last line, since a line still being received is shown again as it grows. The
  // first call has no line to replace and adds one.
  void showLine(const QString& t) override {
    if (list.isEmpty()) list << t;
    else list.last() = t;
  }
  void newLine() override { list << QString(); }
  bool writeCaptured(const QString& l) override {
    if (failWrites) return false;
    written << l;
    return true;
  }
  void captured(int n) override { progress += n; }
  void captureFailed() override { ++failed; }
  void captureEnded() override { ++ended; }
};

const QChar kEsc(0x1B);

// ESC and the three characters after it vanish and move the cursor one place left; the next
// character then overwrites. "ABC" with two sequences puts the cursor on B, so X gives "AXC" with
// one place still to go, and XY gives "AXY" with none.
TEST(MonitorText, EscapeSequencesMoveTheCursorLeft) {
  const struct {
    QStringList reads;
    QString line;
    int back = 0;
  } cases[] = {
      {{QStringLiteral("AB") + kEsc + QStringLiteral("xyzC")}, QStringLiteral("AC")},
      // split between two reads
      {{QStringLiteral("AB") + kEsc + u'x', QStringLiteral("yzC")}, QStringLiteral("AC")},
      {{QStringLiteral("ABC") + kEsc + QStringLiteral("...") + kEsc + QStringLiteral("...X")}, QStringLiteral("AXC"), 1},
      {{QStringLiteral("ABC") + kEsc + QStringLiteral("...") + kEsc + QStringLiteral("...XY")}, QStringLiteral("AXY")},
      // the cursor not less than the line: appended
      {{QStringLiteral("A") + kEsc + QStringLiteral("...B")}, QStringLiteral("AB")},
      // a CR or LF among the three is dropped like any byte
      {{QStringLiteral("AB") + kEsc + QStringLiteral("\r\nzC")}, QStringLiteral("AC")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    // One state serves all reads of a case, as a sequence cut by the end of a read has to go on in
    // the next.
    MonitorState s;
    RecordingSink sink;
    for (const QString& r : c.reads) PumpMonitorText(s, r, sink);
    EXPECT_EQ(s.CurrentLine, c.line);
    EXPECT_EQ(s.SkipCount, 0);
    EXPECT_EQ(s.CursorBack, c.back);
    // A single line in the list also shows that the CR and LF inside a sequence started no new
    // one.
    EXPECT_EQ(sink.list, QStringList{c.line});
  }
}

TEST(MonitorText, EchoMarkersFollowTheCommand) {
  // The same state is armed again and again, so each arming has to replace the marker of the one
  // before.
  MonitorState s;
  const struct {
    const char* command;
    const char* expected;
    const char* marker;
  } cases[] = {{"SCY12000001012601", "->", "SC"}, {"HC", "OK", "H"}, {"HC0\r0\r", "OK", "H"},
               {"UHC00000020\n", "...", "10"}, {"LH", "...", "10"}};
  for (const auto& c : cases) {
    ArmMonitorExchange(s, QString::fromLatin1(c.command), QString::fromLatin1(c.expected));
    EXPECT_EQ(s.EchoMarker, QString::fromLatin1(c.marker)) << c.command;
    EXPECT_TRUE(s.WaitEcho);
    EXPECT_FALSE(s.Done);
  }
}

// Done tells that the exchange is over, WaitAnswer whether it failed: a prompt that comes while
// the answer is still awaited sets Done and leaves WaitAnswer true. In the third case "OK" never
// came.
TEST(MonitorText, ThePromptAfterTheEchoEndsTheExchangeWellOrAsAFailure) {
  const struct {
    const char* expected;
    const char* answer;
    bool waitAnswer;
  } cases[] = {
      {"->", "SCY12000001012601\r\n->", false},  // the prompt is the answer, as a partial line
      {"OK", "HC0\r0\r\r\nOK\r\n->", false},
      {"OK", "HC0\r0\r\r\nERROR: NO JUMPER\r\n->", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    MonitorState s;
    RecordingSink sink;
    const QString answer = QString::fromLatin1(c.answer);
    // The first two characters of the answer, "SC" or "HC", serve as the command, so the text
    // begins with its echo.
    ArmMonitorExchange(s, answer.left(2), QString::fromLatin1(c.expected));
    PumpMonitorText(s, answer, sink);
    EXPECT_TRUE(s.Done);
    EXPECT_FALSE(s.WaitEcho);
    EXPECT_EQ(s.WaitAnswer, c.waitAnswer);
  }
  // no echo at all: only the prompt
  MonitorState s;
  RecordingSink sink;
  ArmMonitorExchange(s, QStringLiteral("HC"), QStringLiteral("OK"));
  PumpMonitorText(s, QStringLiteral("\r\n->"), sink);
  // A prompt before the echo does not belong to this command, so the exchange goes on waiting.
  EXPECT_FALSE(s.Done);
  EXPECT_TRUE(s.WaitEcho);
}

TEST(MonitorText, ARefusalThenThePromptEndsTheExchangeAsAFailureWithTheRegistersLine) {
  const struct {
    const char* command;
    const char* expected;
    // The first refusal is cut inside "ADDRESS": the line has to be put together across reads
    // before it is judged.
    QStringList reads;
  } cases[] = {
      // the upload's echo marker "10" would come with the announcement only
      {"UHC40000020\n",
       "...",
       {QStringLiteral("UHC40000020\r\nERROR: BAD ADD"), QStringLiteral("RESS\r\n->")}},
      {"SCY99000001012601", "->", {QStringLiteral("SCY99000001012601\r\nERROR: BAD CLOCK\r\n->")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    MonitorState s;
    RecordingSink sink;
    ArmMonitorExchange(s, QString::fromLatin1(c.command), QString::fromLatin1(c.expected));
    for (const QString& r : c.reads) PumpMonitorText(s, r, sink);
    EXPECT_TRUE(s.Done);
    EXPECT_TRUE(s.WaitAnswer);
    EXPECT_FALSE(s.Capture);
    EXPECT_TRUE(s.Refusal.startsWith(QStringLiteral("ERROR: BAD ")));
    // The kept refusal loses its CR, unlike captured lines, which keep theirs.
    EXPECT_FALSE(s.Refusal.endsWith(u'\r'));
    EXPECT_TRUE(sink.written.isEmpty());
  }
  // an error line while nothing is awaited is only shown
  MonitorState idle;
  // This state was never armed, so neither the error line nor the prompt may change it.
  RecordingSink sink;
  PumpMonitorText(idle, QStringLiteral("X\r\nERROR: BAD COMMAND\r\n->"), sink);
  EXPECT_FALSE(idle.Done);
  EXPECT_TRUE(idle.Refusal.isEmpty());
  EXPECT_EQ(sink.list, (QStringList{"X", "ERROR: BAD COMMAND", "->"}));
  // arming the next exchange forgets the refusal
  MonitorState s;
  // Both texts are set by hand as leftovers of an earlier exchange; arming must clear them, or the
  // next command would seem refused.
  s.Refusal = QStringLiteral("ERROR: BAD AREA");
  s.LinkError = QStringLiteral("closed");
  ArmMonitorExchange(s, QStringLiteral("HC"), QStringLiteral("OK"));
  EXPECT_TRUE(s.Refusal.isEmpty());
  EXPECT_TRUE(s.LinkError.isEmpty());
}

TEST(MonitorText, AnUploadCapturesTheLinesAfterTheMarkerUpToTheEndRecord) {
  MonitorState s;
  RecordingSink sink;
  // Even with this set, the end record must leave Done false, as checked below.
  s.CloseWhenDone = true;
  ArmMonitorExchange(s, QStringLiteral("UHC00000010\n"), QStringLiteral("..."));
  const QString data = QStringLiteral(":10000000434D4F530000000000000000000000004E");
  // the marker's line arrives in two reads: it is not written
  PumpMonitorText(s, QStringLiteral("UHC00000010\r\nINTEL HEX, 10 BYTES"), sink);
  PumpMonitorText(s, QStringLiteral(" A RECORD ...\r\n") + data + QStringLiteral("\r\n:00000001FF\r\n->"), sink);
  // Lines are cut at the LF and the CR stays in them. The announcement before the data and the
  // prompt after it are not captured.
  EXPECT_EQ(sink.written, (QStringList{data + u'\r', QStringLiteral(":00000001FF\r")}));
  // 43 characters and the CR make 44, the end record's 11 and its CR make 12.
  EXPECT_EQ(sink.progress, 44 + 12);
  EXPECT_EQ(sink.ended, 1);
  EXPECT_FALSE(s.Capture);
  EXPECT_FALSE(s.Done);  // the end record does not end the exchange
  EXPECT_FALSE(s.WaitEcho);
  EXPECT_FALSE(s.WaitAnswer);
  EXPECT_EQ(sink.list.last(), QStringLiteral("->"));
}

TEST(MonitorText, AFailedWriteEndsTheCaptureAndAHexLoadCapturesNothing) {
  MonitorState s;
  RecordingSink sink;
  // The first captured line is refused by the sink, which must turn the capture off and report it
  // once.
  sink.failWrites = true;
  ArmMonitorExchange(s, QStringLiteral("UHC00000010\n"), QStringLiteral("..."));
  PumpMonitorText(s, QStringLiteral("UHC00000010\r\n10 ...\r\n:00000001FF\r\n"), sink);
  EXPECT_EQ(sink.failed, 1);
  EXPECT_FALSE(s.Capture);

  MonitorState load;
  RecordingSink loadSink;
  ArmMonitorExchange(load, QStringLiteral("LH"), QStringLiteral("..."));
  // The load awaits the same "..." as the upload and meets the same kind of line after it; Loading
  // is what keeps that line from being captured.
  load.Loading = true;
  PumpMonitorText(load, QStringLiteral("LH\r\n10 ...\r\n:00000001FF\r\n\r\nOK\r\n->"), loadSink);
  EXPECT_TRUE(loadSink.written.isEmpty());
  EXPECT_EQ(loadSink.failed, 0);
  EXPECT_FALSE(load.Capture);
}

TEST(MonitorText, TheSixteenByteReadsAnswerAfterItsAddress) {
  // FFE0 stands here twice, first inside the echoed command. The tail must start after the second
  // one, past the blanks that follow it.
  const QString answer = QStringLiteral("DBHFFE00010\r\nFFE0  41 42 43 \r\n->");
  const QString tail = MonitorAnswerAfterAddress(answer, 0xFFE0);
  EXPECT_EQ(tail, QStringLiteral("41 42 43 \r\n->"));
  EXPECT_EQ(HexPairsToBytes(tail, 3), QByteArray("ABC"));
  // The address 0010 is not in this text; the first five characters are dropped all the same.
  EXPECT_EQ(MonitorAnswerAfterAddress(QStringLiteral("12345rest"), 0x10), QStringLiteral("rest"));
  EXPECT_EQ(HexDigits(0x1F, 4), QStringLiteral("001F"));
  // The width is a minimum: a longer number keeps all its digits.
  EXPECT_EQ(HexDigits(0x12345, 4), QStringLiteral("12345"));
}

}  // namespace
