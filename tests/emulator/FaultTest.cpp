/*
 * Arms faults on an in-process server and checks byte by byte what a client then sees on the line.
 * A test arms the fault first, sends a command, reads the ACK and the frame separately where the
 * gap between them matters, and then looks at the server's own state. Code 0x02 is the usual
 * probe, because its first data field counts the sessions: that number tells whether a command was
 * run, skipped or run twice. Each test has a fresh server, so the count starts at 0.
 */
#include <thread>

#include "EmuClient.h"
#include "kktdrv_errors.h"

using namespace emutest;

namespace {

class FaultTest : public EmuTest {};

// Reading the ACK first proves that the server has taken the command, and the 300 ms that follow
// are the time in which the snapshot can still find it running. Because the ACK is already
// consumed, the frame is read with frameAnswer() and not answer().
TEST_F(FaultTest, DelayedAnswerComesAfterTheAck) {
  server.delayAnswers(300);
  line->sendCommand(0x02, {}, 'D');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_TRUE(server.snapshot().longRunning);
  auto a = line->frameAnswer();
  EXPECT_EQ(a.seq, 'D');
  EXPECT_EQ(field(a, 5), "1");
  EXPECT_FALSE(server.snapshot().longRunning);
  // count 1: the next command answers at once
  line->sendCommand(0x02, {}, 'E');
  line->answer();
  EXPECT_FALSE(server.snapshot().longRunning);
}

// The session count of 1 shows that the command ran although its answer was lost. The last-answer
// command then brings back the stored frame under its own sequence character, X, not the Y of the
// request.
TEST_F(FaultTest, DroppedAnswerIsExecutedAndKept) {
  server.dropAnswers();
  line->sendCommand(0x02, {}, 'X');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_EQ(line->drain(150ms), "");
  EXPECT_EQ(server.snapshot().sessions, 1u);
  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'Y');
  auto a = line->answer();
  EXPECT_EQ(a.seq, 'X');
  EXPECT_EQ(field(a, 5), "1");
}

TEST_F(FaultTest, CorruptAnswerHasBadCheckAndNakGetsTheGoodOne) {
  // Two bad frames are armed: the first answer and the resend after the first NAK. The second NAK
  // gets the good frame, and one session at the end shows that a resend does not run the command
  // again.
  server.corruptAnswers(2);
  line->sendCommand(0x02, {}, 'C');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  auto bad = line->event();
  EXPECT_EQ(bad.kind, kktwire::Decoder::Kind::BadFrame);
  line->send(std::string(1, kktwire::NAK));
  EXPECT_EQ(line->event().kind, kktwire::Decoder::Kind::BadFrame);
  line->send(std::string(1, kktwire::NAK));
  auto good = line->frameAnswer();
  EXPECT_EQ(good.seq, 'C');
  // The bodies are equal, so the corruption lies outside the body.
  EXPECT_EQ(kktwire::bodyOf(line->lastFrame), kktwire::bodyOf(bad.frame));
  EXPECT_EQ(server.snapshot().sessions, 1u);
}

TEST_F(FaultTest, NakInsteadOfExecuting) {
  server.nakCommands(2);
  for (int i = 0; i < 2; ++i) {
    line->sendCommand(0x02, {}, 'K');
    EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));
  }
  EXPECT_EQ(server.snapshot().sessions, 0u);
  line->sendCommand(0x02, {}, 'K');
  EXPECT_EQ(field(line->answer(), 5), "1");
}

TEST_F(FaultTest, RefuseTheNthCommand) {
  // Of the counted commands, a is the first and c the second, so c gets error 77. The refused
  // command opens no session, which is why d answers 2 and not 3.
  server.refuseCommand(2, 77);
  line->sendCommand(0x02, {}, 'a');
  EXPECT_EQ(field(line->answer(), 3), "0");
  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'b');  // not counted
  EXPECT_EQ(field(line->answer(), 3), "0");
  line->sendCommand(0x02, {}, 'c');
  auto refused = line->answer();
  EXPECT_EQ(refused.seq, 'c');
  EXPECT_EQ(field(refused, 3), "77");
  line->sendCommand(0x02, {}, 'd');
  EXPECT_EQ(field(line->answer(), 5), "2");
}

TEST_F(FaultTest, CloseConnectionOnNextCommand) {
  server.closeConnection();
  line->sendCommand(0x02);
  // Not even an ACK arrives, and the session count below stays 0: the line closes before the
  // command is run. After reconnect() the same command works, so the fault is spent.
  EXPECT_EQ(line->drain(100ms), "");
  EXPECT_TRUE(line->closedWithin(500ms));
  EXPECT_EQ(server.snapshot().sessions, 0u);
  reconnect();
  line->sendCommand(0x02);
  EXPECT_EQ(field(line->answer(), 5), "1");
}

TEST_F(FaultTest, CloseConnectionMidAnswer) {
  server.closeConnection(true);
  line->sendCommand(0x02, {}, 'Z');
  std::string got = line->drain(200ms);
  EXPECT_TRUE(line->closedWithin(500ms));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0], kktwire::ACK);
  // The expected frame is built only if the command ran once; otherwise it stays empty and the
  // assertion below stops the test. What followed the ACK must be a non-empty, strictly shorter
  // beginning of that frame.
  std::string full = server.snapshot().sessions == 1
                         ? kktwire::encodeAnswer('Z', 0x02, 0, 0, 0, 0, {"1"})
                         : std::string();
  ASSERT_FALSE(full.empty());
  std::string part = got.substr(1);
  EXPECT_FALSE(part.empty());
  EXPECT_LT(part.size(), full.size());
  EXPECT_EQ(full.substr(0, part.size()), part);
}

TEST_F(FaultTest, LongCodeOnlyForThatCode) {
  server.makeLong(0x03, 300);
  line->sendCommand(0x02, {}, 'a');
  EXPECT_EQ(field(line->answer(), 5), "1");
  EXPECT_FALSE(server.snapshot().longRunning);
  line->sendCommand(0x03, {"1"}, 'b');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_TRUE(server.snapshot().longRunning);
  EXPECT_EQ(line->frameAnswer().seq, 'b');
  EXPECT_EQ(server.snapshot().drawerEnable, 1);
}

TEST_F(FaultTest, LongCommandWithBadArgumentsIsRefusedAtOnce) {
  // The 5000 ms are longer than the 2000 ms a read waits, so a refusal that came only after the
  // long run would fail in answer().
  server.makeLong(0x03, 5000);
  line->sendCommand(0x03, {"x"});
  EXPECT_EQ(field(line->answer(), 3), std::to_string(KKT_R_PARAM));
  EXPECT_FALSE(server.snapshot().longRunning);
}

TEST_F(FaultTest, SilenceAnswersNothing) {
  server.silence(true);
  line->sendCommand(0x02);
  line->send("\x10\x30");
  line->send(std::string(1, kktwire::NAK));
  EXPECT_EQ(line->drain(150ms), "");
  EXPECT_EQ(server.snapshot().sessions, 0u);
  // The silenced command is recorded as received but not run. The later answer of 1 shows that it
  // was not saved up and run once the silence ended.
  EXPECT_EQ(server.receivedCommands().size(), 1u);
  server.silence(false);
  line->sendCommand(0x02);
  EXPECT_EQ(field(line->answer(), 5), "1");
}

// The answer that follows its ACK a little later must not wait for the
// peer's acknowledgement of the ACK (Nagle's algorithm with a delayed
// acknowledgement holds it about 40 ms). The best of a few tries is taken,
// so a busy machine does not fail it.
TEST_F(FaultTest, AnswerAfterTheAckIsNotHeldBack) {
  for (int i = 0; i < 3; ++i) {  // past the connection's quick acknowledgements
    line->sendCommand(0x02);
    line->answer();
  }
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < 5; ++i) {
    server.delayAnswers(10);
    line->sendCommand(0x02);
    ASSERT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
    auto acked = std::chrono::steady_clock::now();
    line->frameAnswer();
    best = std::min(best, std::chrono::steady_clock::now() - acked);
  }
  // The 10 ms are the armed delay and the 15 ms are slack for scheduling; the sum of 25 ms stays
  // well below the 40 ms or so of a held-back answer.
  EXPECT_LT(best, 10ms + 15ms) << "best gap "
      << std::chrono::duration_cast<std::chrono::microseconds>(best).count() << " us";
}

}  // namespace

namespace {

TEST_F(FaultTest, NoiseGoesBetweenTheAckAndTheAnswer) {
  server.noiseAfterAck("\x15?", 1);
  line->sendCommand(0x02, {}, 'N');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));
  EXPECT_EQ(line->byte(), std::optional<char>('?'));
  EXPECT_EQ(field(line->frameAnswer(), 5), "1");
  // count 1: the next answer follows its ACK alone
  line->sendCommand(0x02, {}, 'O');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_EQ(field(line->frameAnswer(), 5), "2");
}

TEST_F(FaultTest, TheExecutedCommandsAreKeptWithTheirAnswers) {
  // Records are numbered, and executed(n) gives those from number n on. Taking the count
  // beforehand makes the test independent of what the server has run already.
  const uint64_t first = server.executedCount();
  line->sendCommand(0x02, {}, 'a');
  line->answer();
  line->sendCommand(0x21, {"5.00", ""}, 'b');  // more than the drawer holds
  line->answer();
  server.nakCommands(1);  // not run: not kept
  line->sendCommand(0x02, {}, 'c');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));
  const auto runs = server.executed(first);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].number, first);
  EXPECT_EQ(runs[0].code, 0x02);
  EXPECT_EQ(runs[0].error, 0u);
  EXPECT_EQ(runs[0].data, std::vector<std::string>{"1"});
  EXPECT_EQ(runs[1].code, 0x21);
  // A command that runs and ends in an error is kept too, unlike the one answered with NAK.
  EXPECT_EQ(runs[1].error, unsigned(KKT_R_NO_CASH));
  EXPECT_EQ(server.executedCount(), first + 2);
  EXPECT_TRUE(server.executed(first + 2).empty());
  // fields padded to a count are kept as they were answered
  server.answerDataFields(3, 1, 2);
  line->sendCommand(0x02, {}, 'd');
  EXPECT_EQ(line->answer().fields,
            (std::vector<std::string>{"d02", "0", "0", "0", "0", "2", "00", "00"}));
  // The single data field 2 has become three, with 00 in the two added places, and the record
  // holds the same padded list as the wire. The record number is first + 2 because two commands
  // were kept before it.
  EXPECT_EQ(server.executed(first + 2).at(0).data, (std::vector<std::string>{"2", "00", "00"}));
}

}  // namespace

namespace {

TEST_F(FaultTest, ClearFaultsLeavesNoneArmed) {
  server.nakCommands(3);
  server.closeConnection();
  server.dropAnswers(2);
  server.makeLong(0x02, 5000);
  server.noiseAfterAck("\x15", 2);
  // Any fault left armed would show below: a NAK in place of the ACK, a closed line, no answer, a
  // wait past the read limit, or a stray byte before the frame.
  server.clearFaults();
  line->sendCommand(0x02, {}, 'a');
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_EQ(field(line->frameAnswer(), 5), "1");
  EXPECT_FALSE(server.snapshot().longRunning);
}

}  // namespace

namespace {

TEST_F(FaultTest, ASlowLineSendsItsBytesOneByOneAtItsRate) {
  server.slowLine(100);  // a byte every 10 ms
  line->sendCommand(0x02, {}, 's');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
  EXPECT_EQ(field(line->frameAnswer(), 5), "1");
  // a machine under load takes longer, never less
  const auto took = std::chrono::steady_clock::now() - start;
  // A frame of n bytes has n - 1 gaps of 10 ms between its bytes, so 20 bytes take at least 190
  // ms. The gap after the ACK is left out of the bound, since the clock starts only after the
  // command is sent.
  EXPECT_GE(took, (line->lastFrame.size() - 1) * 10ms);
  server.slowLine(0);
  line->sendCommand(0x02, {}, 't');
  EXPECT_EQ(field(line->answer(), 5), "2");
}

}  // namespace
