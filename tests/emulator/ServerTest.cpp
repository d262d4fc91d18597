/*
 * Checks how the server handles the link itself: framing, repeats, long operations, limits on
 * clients and records, and what it logs. A test sends framed commands or bare control bytes
 * through a Line, reads the ACK, NAK, status byte or answer, and then compares the server's
 * snapshot and records with what should have run. The server keeps its last answer, and many tests
 * lean on that: a lone NAK or the last-answer command brings it back without running anything
 * again.
 */
#include <thread>

#include "EmuClient.h"
#include "kktdrv_errors.h"

using namespace emutest;
using kktwire::Decoder;

namespace {

class ServerTest : public EmuTest {
protected:
  // Starts StartSeans as a long operation and polls it once (busy).
  void startPolledLong(int ms, char seq) {
    // Has to come before the command, which then runs for ms milliseconds. The poll must reach the
    // server within that time to see it busy, and it also changes how the operation ends: the
    // answer is kept until it is asked for.
    server.makeLong(0x02, ms);
    line->sendCommand(0x02, {}, seq);
    EXPECT_EQ(line->byte(), std::optional<char>(kktwire::ACK));
    line->send("\x10\x30");
    EXPECT_EQ(line->byte(), std::optional<char>(kktwire::kStatusBusy));
    EXPECT_TRUE(server.snapshot().longRunning);
  }
};

TEST_F(ServerTest, CommandGetsAckAndAnswerWithItsSeqAndCode) {
  line->sendCommand(0x02, {}, 'A');
  auto a = line->answer();
  EXPECT_EQ(a.seq, 'A');
  EXPECT_EQ(a.code, 0x02);
  // Field 1 is the mode, field 3 the error code, and a command's own data begins at field 5. The
  // size is asserted first, so the fields read below exist.
  ASSERT_EQ(a.fields.size(), 6u);
  EXPECT_EQ(field(a, 1), "0");  // shift closed
  EXPECT_EQ(field(a, 3), "0");
  EXPECT_EQ(field(a, 4), "0");
  EXPECT_EQ(field(a, 5), "1");  // session number

  line->sendCommand(0x02, {}, 'B');
  EXPECT_EQ(field(line->answer(), 5), "2");
  EXPECT_EQ(server.snapshot().sessions, 2u);
  EXPECT_EQ(server.snapshot().commands, 2u);
}

TEST_F(ServerTest, HandshakeStoresOperatorName) {
  line->sendCommand(kktwire::kCmdConnect, {"Иванов"});
  EXPECT_EQ(field(line->answer(), 3), "0");
  EXPECT_EQ(server.snapshot().operatorName, "Иванов");
}

TEST_F(ServerTest, CommandsStoreTheirSettings) {
  line->sendCommand(0x03, {"1"});
  EXPECT_EQ(field(line->answer(), 3), "0");
  EXPECT_EQ(server.snapshot().drawerEnable, 1);
  line->sendCommand(0x02);
  EXPECT_EQ(field(line->answer(), 2), "4");  // drawer enabled bit

  for (const char* baud : {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400",
                           "57600", "115200"}) {
    line->sendCommand(0x04, {baud});
    EXPECT_EQ(field(line->answer(), 3), "0") << baud;
    EXPECT_EQ(server.snapshot().baud, baud);
  }

  line->sendCommand(0x05, {"4800", "1", "1"});
  EXPECT_EQ(field(line->answer(), 3), "0");
  auto s = server.snapshot();
  EXPECT_EQ(s.baud, "4800");
  EXPECT_TRUE(s.fiveWire);
  EXPECT_TRUE(s.dateTimeInCommand);
  // Both flags are switched back, so a server that could only set them would fail here.
  line->sendCommand(0x05, {"9600", "0", "0"});
  line->answer();
  EXPECT_FALSE(server.snapshot().fiveWire);
  EXPECT_FALSE(server.snapshot().dateTimeInCommand);
}

TEST_F(ServerTest, BrokenFramesGetNakAndAreNotExecuted) {
  std::string bad = kktwire::encodeCommand({"KWTB", '!', 0x02, {}});
  // Changes the last check digit to one that surely differs: 0 becomes 1 and anything else becomes
  // 0. The body stays well formed, so only the check can reject the frame.
  bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
  line->send(bad);
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));

  line->send(std::string("\x02KWTB!02\x01", 9));  // control byte inside a body
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));

  std::string overrun(1, kktwire::STX);
  // The body alone already has kMaxFrame bytes, so the frame is too long whatever its check digits
  // are.
  overrun += std::string(kktwire::kMaxFrame, 'x') + kktwire::ETX + "0000";
  line->send(overrun);
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::NAK));
  EXPECT_EQ(server.snapshot().sessions, 0u);
}

TEST_F(ServerTest, LoneNakResendsLastAnswer) {
  line->sendCommand(0x02, {}, 'C');
  line->answer();
  std::string first = line->lastFrame;
  line->send(std::string(1, kktwire::NAK));
  auto again = line->frameAnswer();
  // The repeat is the same frame byte for byte, and the session count stays at 1 because the
  // command is not run again.
  EXPECT_EQ(line->lastFrame, first);
  EXPECT_EQ(again.seq, 'C');
  EXPECT_EQ(server.snapshot().sessions, 1u);
}

TEST_F(ServerTest, RawLinesOutsideMonitorModeAreIgnored) {
  // what a command file writes to the port between its frames
  line->send("\rHELLO 1\r\x0d");
  EXPECT_EQ(line->byte(200ms), std::nullopt);  // no echo, no prompt, no NAK
  line->sendCommand(0x02, {}, 'D');
  EXPECT_EQ(field(line->answer(), 3), "0");
  // Only bytes outside frames are recorded here; the command sent after them is not among them.
  EXPECT_EQ(server.receivedRaw(), "\rHELLO 1\r\r");
  EXPECT_EQ(server.snapshot().sessions, 1u);
}

TEST_F(ServerTest, LastAnswerCommandResendsItWithItsSeqAndCode) {
  line->sendCommand(0x02, {}, 'D');
  line->answer();
  std::string first = line->lastFrame;
  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'E');
  line->answer();
  // The resent answer still carries 'D' and code 02h. The request's own 'E' appears nowhere in it.
  EXPECT_EQ(line->lastFrame, first);
}

TEST_F(ServerTest, WrongPasswordIsRefusedForEveryCode) {
  for (uint8_t code : {0x00, 0x01, 0x02, 0x04}) {
    std::vector<std::string> args;
    // Codes 01h and 04h get arguments they would accept, so the password is the only ground for
    // refusing them.
    if (code == 0x01) args = {"oper"};
    if (code == 0x04) args = {"9600"};
    line->sendCommand(code, args, 'P', "KWTA");
    auto a = line->answer();
    EXPECT_EQ(a.seq, 'P');
    EXPECT_EQ(a.code, code);
    EXPECT_EQ(field(a, 3), std::to_string(KKT_R_PASSWORD)) << int(code);
  }
  EXPECT_EQ(server.snapshot().operatorName, "");
}

TEST_F(ServerTest, UnknownCodeIsRefused) {
  line->sendCommand(0xEE, {}, 'U');
  auto a = line->answer();
  EXPECT_EQ(a.code, 0xEE);
  EXPECT_EQ(field(a, 3), std::to_string(KKT_R_UNKNOWN));
}

TEST_F(ServerTest, BodyThatIsNotACommandIsRefusedAsFormat) {
  // The frames themselves are sound, so they get an answer and not a NAK. The bodies are too
  // short, have a code that is not two upper-case hex digits, or are empty. With no command to
  // refer to, the answer uses '?' and code 0.
  for (const char* body : {"KWT", "KWTB!0G", "KWTB!0a", "KWTB!002", ""}) {
    line->send(kktwire::frame(body));
    auto a = line->answer();
    EXPECT_EQ(a.seq, '?') << body;
    EXPECT_EQ(a.code, 0) << body;
    EXPECT_EQ(field(a, 3), std::to_string(KKT_R_FORMAT)) << body;
  }
}

struct BadArgs {
  uint8_t code;
  std::vector<std::string> args;
};

TEST_F(ServerTest, BadArgumentsAreRefusedAndChangeNothing) {
  // Several values sit just past a limit: 2147483648 is one more than a 32-bit int holds, and 256
  // would turn into an acceptable 0 if it were cut to 8 bits. Signs, blanks and trailing letters
  // are refused too, not skipped.
  const BadArgs cases[] = {
      {0x01, {}},                      // handshake without operator
      {0x01, {"a", "b"}},
      {0x01, {std::string(304, 'x')}},  // longer than a text argument
      {0x02, {"1"}},                   // StartSeans takes none
      {0x03, {}},
      {0x03, {""}},
      {0x03, {"abc"}},
      {0x03, {"1x"}},
      {0x03, {"+1"}},
      {0x03, {"2147483648"}},
      {0x03, {"1", "2"}},
      {0x04, {}},
      {0x04, {"1234"}},
      {0x04, {""}},
      {0x04, {"1152000"}},  // longer than 6
      {0x04, {"9600 "}},
      {0x05, {"9600", "0"}},
      {0x05, {"9600", "2", "0"}},
      {0x05, {"9600", "0", "256"}},
      {0x05, {"9600", "-1", "0"}},
      {0x05, {"19201", "0", "0"}},
      {0x05, {"9600", "0", "0", "0"}},
      {0x00, {"1"}},
  };
  for (const auto& c : cases) {
    line->sendCommand(c.code, c.args, 'Q');
    auto a = line->answer();
    EXPECT_EQ(a.code, c.code);
    EXPECT_EQ(field(a, 3), std::to_string(KKT_R_PARAM))
        << "code " << int(c.code) << " args " << kktwire::joinFields(c.args);
  }
  // These are the values of a fresh server, with -1 for a drawer setting never given. A command
  // refused for its arguments is not counted either.
  auto s = server.snapshot();
  EXPECT_EQ(s.baud, "9600");
  EXPECT_EQ(s.drawerEnable, -1);
  EXPECT_EQ(s.sessions, 0u);
  EXPECT_EQ(s.commands, 0u);
}

TEST_F(ServerTest, NegativeIntegerIsAnArgument) {
  line->sendCommand(0x03, {"-5"});
  EXPECT_EQ(field(line->answer(), 3), "0");
  EXPECT_EQ(server.snapshot().drawerEnable, -5);
}

TEST_F(ServerTest, LongOperationPolledBusyThenDone) {
  startPolledLong(300, 'L');

  // Poll until done; the answer is kept, not sent, since a poll came.
  std::optional<char> status;
  // Allows 50 polls 20 ms apart, at least a second for an operation of 300 ms, so a server that
  // never finishes fails the test and does not hang it.
  for (int i = 0; i < 50 && status != kktwire::kStatusDone; ++i) {
    std::this_thread::sleep_for(20ms);
    line->send("\x10\x30");
    status = line->byte();
  }
  EXPECT_EQ(status, std::optional<char>(kktwire::kStatusDone));
  EXPECT_EQ(line->drain(50ms), "");

  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'M');
  auto a = line->answer();
  // The kept answer comes back under the operation's own 'L', not under the 'M' of the request for
  // it.
  EXPECT_EQ(a.seq, 'L');
  EXPECT_EQ(a.code, 0x02);
  EXPECT_EQ(field(a, 3), "0");
  EXPECT_EQ(field(a, 5), "1");
  EXPECT_EQ(server.receivedRaw().substr(0, 2), "\x10\x30");
}

TEST_F(ServerTest, LongOperationNotPolledSendsAnswerAtOnce) {
  server.makeLong(0x02, 100);
  line->sendCommand(0x02, {}, 'N');
  auto a = line->answer();
  EXPECT_EQ(a.seq, 'N');
  EXPECT_EQ(field(a, 1), "0");  // the mode after the operation
  EXPECT_EQ(field(a, 5), "1");
  // A time of 0 makes the command immediate again.
  server.makeLong(0x02, 0);
  line->sendCommand(0x02, {}, 'O');
  EXPECT_EQ(field(line->answer(), 5), "2");
}

TEST_F(ServerTest, CommandsDuringLongOperationAreBusy) {
  startPolledLong(300, 'L');

  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'M');
  auto busy = line->answer();
  EXPECT_EQ(field(busy, 3), std::to_string(KKT_R_BUSY));
  EXPECT_EQ(field(busy, 1), "4");  // long operation mode
  line->sendCommand(0x03, {"1"}, 'N');
  auto busy2 = line->answer();
  EXPECT_EQ(busy2.seq, 'N');
  EXPECT_EQ(field(busy2, 3), std::to_string(KKT_R_BUSY));

  // Waits up to about two seconds through snapshot() and not by polling the line, so nothing more
  // is sent before the request below.
  for (int i = 0; i < 100 && server.snapshot().longRunning; ++i) std::this_thread::sleep_for(20ms);
  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'P');
  auto done = line->answer();
  // The busy answers did not replace the last answer: it is still the one of the long operation.
  // The refused 03h was dropped and not put off, since drawerEnable stays -1.
  EXPECT_EQ(done.seq, 'L');
  EXPECT_EQ(field(done, 3), "0");
  EXPECT_EQ(field(done, 5), "1");
  EXPECT_EQ(server.snapshot().drawerEnable, -1);
}

TEST_F(ServerTest, InterruptAbandonsLongOperation) {
  startPolledLong(300, 'I');
  line->send("\x1B");
  EXPECT_EQ(line->drain(100ms), "");  // no reply to the interrupt
  line->send("\x10\x36");
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::kStatusDone));

  // Interrupting leaves an answer of its own, under the operation's seq and code, for the
  // last-answer command to fetch.
  line->sendCommand(kktwire::kCmdLastAnswer, {}, 'J');
  auto a = line->answer();
  EXPECT_EQ(a.seq, 'I');
  EXPECT_EQ(a.code, 0x02);
  EXPECT_EQ(field(a, 3), std::to_string(KKT_R_INTERRUPTED));
  // Waits longer than the 300 ms the operation would have taken, so a late answer would be seen.
  EXPECT_EQ(line->drain(400ms), "");  // the abandoned operation never answers
  EXPECT_EQ(server.snapshot().sessions, 0u);
  EXPECT_EQ(server.receivedRaw(), std::string("\x10\x30\x1B\x10\x36"));
}

TEST_F(ServerTest, PollWithoutLongOperationIsDone) {
  line->send("\x10\x30");
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::kStatusDone));
}

TEST_F(ServerTest, LoneDleBeforeAFrameIsRawAndTheFrameCounts) {
  // 10h followed by the start of a frame is no poll. It goes to the raw record by itself, and the
  // frame after it is read as usual.
  line->send("\x10" + kktwire::encodeCommand({"KWTB", 'S', 0x02, {}}));
  EXPECT_EQ(line->answer().seq, 'S');
  EXPECT_EQ(server.receivedRaw(), "\x10");
}

TEST_F(ServerTest, AClientBeyondTheLimitIsRefusedAsBusyAndClosed) {
  std::vector<std::unique_ptr<Line>> others;
  // With the fixture's own line these make 64. The last one is made to exchange a command first,
  // so it has surely been accepted before the 65th connects.
  for (int i = 0; i < 63; ++i) others.push_back(std::make_unique<Line>(connectTo(port)));
  others.back()->sendCommand(0x02);
  EXPECT_EQ(field(others.back()->answer(), 5), "1");
  // the 65th: its command is answered busy, not run, and the line closes
  Line extra(connectTo(port));
  extra.sendCommand(0x02, {}, 'x');
  const auto a = extra.answer();
  EXPECT_EQ(a.seq, 'x');
  EXPECT_EQ(field(a, 3), std::to_string(KKT_R_BUSY));
  EXPECT_TRUE(extra.closedWithin(1000ms));
  EXPECT_EQ(server.snapshot().sessions, 1u);
  // the 64 are all still served, and the last answer is theirs
  EXPECT_FALSE(line->closedWithin(100ms));
  // Code 00h fetches the last answer, which still holds session 1: the busy answer to the 65th
  // client did not take its place.
  line->sendCommand(0x00, {}, 'y');
  EXPECT_EQ(field(line->answer(), 5), "1");
  line->sendCommand(0x02);
  EXPECT_EQ(field(line->answer(), 5), "2");
  // once one of them leaves, a new client is served
  others.front().reset();
  bool served = false;
  // The server may notice the closed line a little later, so the attempt is repeated, each time
  // with a new connection because a refused one is closed.
  for (int i = 0; i < 100 && !served; ++i) {
    Line next(connectTo(port));
    next.sendCommand(0x02);
    served = field(next.answer(), 3) == "0";
    if (!served) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(served);
}

TEST_F(ServerTest, ABurstOfConnectionsIsAcceptedAtOnceAndEachAnswered) {
  // all connect before any is served: more than a short listen queue holds
  constexpr int kBurst = 50;
  std::vector<std::unique_ptr<Line>> burst;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kBurst; ++i) burst.push_back(std::make_unique<Line>(connectTo(port)));
  // The seq runs over 40 printable characters from '0' to 'W', so an answer sent to the wrong line
  // would mostly show a different one.
  for (int i = 0; i < kBurst; ++i) burst[std::size_t(i)]->sendCommand(0x02, {}, char('0' + i % 40));
  for (int i = 0; i < kBurst; ++i) {
    auto a = burst[std::size_t(i)]->answer();
    EXPECT_EQ(a.seq, char('0' + i % 40)) << i;
    EXPECT_EQ(field(a, 3), "0") << i;
  }
  EXPECT_EQ(server.snapshot().sessions, unsigned(kBurst));
  // a lost SYN is sent again after a second
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
}

TEST_F(ServerTest, ReceivedCommandsHidePassword) {
  line->sendCommand(0x04, {"9600"}, 'R');
  line->answer();
  ASSERT_EQ(server.receivedCommands().size(), 1u);
  // The record is the mask, the seq, the code, the separator 1Ch and the argument. The literal is
  // split because 9600 would otherwise be read as more digits of the hex escape.
  EXPECT_EQ(server.receivedCommands()[0], "****R04\x1C" "9600");
}

TEST_F(ServerTest, RecordsKeepTheLatestOnly) {
  for (int i = 0; i < 1005; ++i) {
    line->sendCommand(0x04, {std::to_string(i)}, 'r');
    line->answer();
  }
  auto bodies = server.receivedCommands();
  ASSERT_EQ(bodies.size(), 1000u);
  // 1005 bodies less the 1000 kept: numbers 0 to 4 are gone. Bodies are recorded even if the
  // command is refused, as 5 is no speed the register takes.
  EXPECT_EQ(bodies.front(), "****r04\x1C" "5");
  EXPECT_EQ(bodies.back(), "****r04\x1C" "1004");

  // 70002 bytes go in and the last 65536 stay. The reply to the poll at the end tells that all the
  // bytes before it have been taken in.
  line->send(std::string(70000, 'z') + "\x10\x30");
  EXPECT_EQ(line->byte(), std::optional<char>(kktwire::kStatusDone));
  std::string raw = server.receivedRaw();
  EXPECT_EQ(raw.size(), 64u * 1024);
  EXPECT_EQ(raw.substr(raw.size() - 3), "z\x10\x30");
}

TEST(ServerOptions, LongPasswordIsRejected) {
  kktemu::Options o;
  o.password = "TOOLONG";
  EXPECT_THROW(kktemu::Server{o}, std::invalid_argument);
}

TEST(ServerOptions, ShortPasswordIsPaddedWithBlanks) {
  kktemu::Options o;
  o.password = "AB";
  kktemu::Server server(o);
  auto port = server.listenTcp(0);
  server.start();
  Line line(connectTo(port));
  // The password is sent here as the full four characters, with two blanks at the end.
  line.sendCommand(0x02, {}, '!', "AB  ");
  EXPECT_EQ(field(line.answer(), 3), "0");
}

TEST(ServerOptions, StopIsCleanAndRepeatable) {
  kktemu::Server server;
  auto port = server.listenTcp(0);
  server.start();
  server.stop();
  server.stop();
  // The port obtained before the first start still serves after the stop and the second start.
  server.start();
  Line line(connectTo(port));
  line.sendCommand(0x02);
  EXPECT_EQ(field(line.answer(), 5), "1");
}

}  // namespace

namespace {

// Runs a verbose server with link password psw, lets talk use a line to it
// and returns what the server logged.
template <typename Talk>
std::string verboseLog(const std::string& psw, Talk talk) {
  kktemu::Options o;
  o.password = psw;
  o.verbose = true;
  // Capturing begins before the server exists and ends after the inner block has destroyed the
  // line and then the server, so the log holds everything from start to shutdown.
  testing::internal::CaptureStderr();
  {
    kktemu::Server server(o);
    auto port = server.listenTcp(0);
    server.start();
    Line line(connectTo(port));
    talk(server, line);
  }
  return testing::internal::GetCapturedStderr();
}

TEST(ServerVerbose, LogShowsExchangesWithoutThePassword) {
  std::string log = verboseLog("QZXW", [](kktemu::Server&, Line& line) {
    line.sendCommand(0x04, {"19200"}, 'v', "QZXW");
    EXPECT_EQ(field(line.answer(), 3), "0");
  });
  // Control bytes show in the log as hex in angle brackets, here the separator as <1C>.
  EXPECT_NE(log.find("****v04<1C>19200"), std::string::npos) << log;
  EXPECT_EQ(log.find("QZXW"), std::string::npos) << log;
}

TEST(ServerVerbose, SecretsShowAsAFixedMaskWhateverTheirLength) {
  std::string log = verboseLog("AB", [](kktemu::Server& server, Line& line) {
    // SetPassword's argument is a secret; the link password is two characters
    line.sendCommand(0x35, {"Z"}, 'p', "AB  ");
    line.answer();
    // Sent under the password that the command before has just set, padded with blanks to four
    // characters.
    line.sendCommand(0x35, {"QWERTY1234567"}, 'q', "Z   ");
    line.answer();
    EXPECT_EQ(server.receivedCommands(),
              (std::vector<std::string>{"****p35\x1C****", "****q35\x1C****"}));
  });
  EXPECT_NE(log.find("****p35<1C>****\n"), std::string::npos) << log;
  EXPECT_NE(log.find("****q35<1C>****\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("QWERTY"), std::string::npos) << log;
  // No run of five asterisks means that the 13-character argument gets the same four as the
  // argument of one character, so the log does not tell their lengths.
  EXPECT_EQ(log.find("*****"), std::string::npos) << log;
}

}  // namespace
