// The driver through its C API against a scripted peer.
#include "DriverTexts.h"
#include "ScriptedPeer.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kktwire::Command;
using Io = ScriptedPeer::Io;
using namespace drvtext;

namespace {

// Each test gets its own peer on its own port, while the driver behind the C API keeps one link
// for the whole process. TearDown therefore closes the link, so that no test starts with the one
// before it still open, and does so while the peer is still alive.
class PeerTest : public ::testing::Test {
protected:
  // The answer time-out is 400 ms and the send time-out 300 ms, short enough for the tests that
  // run into them several times.
  void SetUp() override { ASSERT_EQ(SetCommTimeoutMs(400, 300), 0); }
  void TearDown() override { CloseDLL(); }
  int open(const char* psw = "KWTB", int32_t flagOem = 0) {
    return OpenTCPDLL("Oper", psw, "127.0.0.1", peer.port(), flagOem);
  }
  ScriptedPeer peer;
};

}  // namespace

// The check is the 16-bit sum of all bytes from STX to ETX, written as four hex digits with the
// low byte first. The empty body gives 02h + 03h = 0005h, so "0500"; "0123" gives C6h + 5 = 00CBh,
// so "CB00". 300 bytes of FFh sum to 76505, which wraps to 10969 = 2AD9h, so "D92A".
TEST(CheckCharacters, TableOfFrames) {
  struct Case {
    std::string body;
    const char* check;
  } cases[] = {
      {"0123", "CB00"},
      {"", "0500"},
      {"KWTB 02", "BF01"},
      {std::string(300, '\xFF'), "D92A"},
      {std::string("A\x1C" "B\x1C\x10\x42"), "1201"},
  };
  for (const auto& c : cases) {
    std::string f = kktwire::frame(c.body);
    EXPECT_EQ(f.substr(f.size() - 4), c.check) << c.body.substr(0, 10);
    EXPECT_TRUE(kktwire::checkOk(f));
  }
}

TEST_F(PeerTest, FramesOnTheWireCarryTheirCheckAndPassword) {
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(StartSeans(), 0);
  ASSERT_EQ(CashDriverEnable(-5), 0);
  // 300 is 12Ch, and its low byte 2Ch is the 44 expected on the wire.
  ASSERT_EQ(SetInterfaceParam("19200", 300, 1), 0);
  auto cmds = peer.commands();
  // The opening is a command of its own, so three calls after it make four frames.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].code, 0x01);
  EXPECT_EQ(cmds[0].args, std::vector<std::string>{"Oper"});
  EXPECT_EQ(cmds[1].code, 0x02);
  EXPECT_TRUE(cmds[1].args.empty());
  EXPECT_EQ(cmds[2].args, std::vector<std::string>{"-5"});
  EXPECT_EQ(cmds[3].args, (std::vector<std::string>{"19200", "44", "1"}));  // byte: low 8 bits
  for (const auto& c : cmds) EXPECT_EQ(c.password, "KWTB");
  EXPECT_EQ(peer.badFrames(), 0);
}

TEST_F(PeerTest, ShortPasswordIsPaddedWithBlanks) {
  ASSERT_EQ(open("AB"), 0);
  EXPECT_EQ(peer.commands().at(0).password, "AB  ");
}

TEST_F(PeerTest, SequenceRunsFrom20hTo7EhAndWraps) {
  ASSERT_EQ(open(), 0);
  // 20h to 7Eh are 95 values, so 101 frames with the opening's pass the wrap at least once,
  // whatever number the driver starts from.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(StartSeans(), 0);
  auto cmds = peer.commands();
  ASSERT_EQ(cmds.size(), 101u);
  for (std::size_t i = 1; i < cmds.size(); ++i) {
    // Going through unsigned char keeps the comparison with 20h and 7Eh right whether char is
    // signed or not.
    int prev = static_cast<unsigned char>(cmds[i - 1].seq);
    int cur = static_cast<unsigned char>(cmds[i].seq);
    EXPECT_GE(cur, 0x20);
    EXPECT_LE(cur, 0x7E);
    EXPECT_EQ(cur, prev == 0x7E ? 0x20 : prev + 1);
  }
}

TEST(Connection, RefusedOrUnknownHost) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Binding to port 0 makes the system hand out a free port. The socket never listens and is
  // closed before use, so a connection to that number is refused.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
  int port = ntohs(a.sin_port);
  ::close(s);  // nobody listens there now

  SetCommTimeoutMs(400, 300);
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTB", "127.0.0.1", port, 0), KKT_E_REFUSED);
  EXPECT_EQ(GetLastDllError(), KKT_E_REFUSED);
  // the text names the server the user gave
  const std::string server = " (127.0.0.1:" + std::to_string(port) + ": ";
  // Only the text up to the server's name is compared, because the reason behind it is the
  // system's own wording.
  EXPECT_EQ(message().substr(0, messageNo(KKT_E_REFUSED).size() + server.size()),
            messageNo(KKT_E_REFUSED) + server);
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTB", "no-such-host.invalid", 5000, 0), KKT_E_REFUSED);
  // 28 is the length of the expected piece: a blank and a bracket, 20 characters of host name, a
  // colon, four digits and a colon.
  EXPECT_EQ(message().substr(messageNo(KKT_E_REFUSED).size(), 28), " (no-such-host.invalid:5000:");
  // 0 and 70000 lie outside the TCP port range of 1 to 65535, so they are bad arguments and not
  // refused connections.
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTB", "127.0.0.1", 0, 0), KKT_E_BAD_ARG);
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTB", "127.0.0.1", 70000, 0), KKT_E_BAD_ARG);
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
  EXPECT_EQ(GetLastAnswer(), KKT_E_NOT_OPEN);
  EXPECT_EQ(DllComWrite("\x15", 1), KKT_E_NOT_OPEN);
  // WriteComm returns a byte count, so its failure is -1 and the reason has to be read from
  // GetLastDllError.
  EXPECT_EQ(WriteComm("\x10\x30", 2), -1);
  EXPECT_EQ(GetLastDllError(), KKT_E_NOT_OPEN);
}

TEST_F(PeerTest, WrongPasswordRefusalClosesTheLink) {
  peer.on(0x01, [](Io& io, const Command& c) { io.answer(c, {}, KKT_R_PASSWORD); });
  EXPECT_EQ(open("XXXX"), KKT_R_PASSWORD);
  EXPECT_EQ(GetLastDllError(), KKT_R_PASSWORD);
  EXPECT_EQ(message(), messageNo(KKT_R_PASSWORD));
  // A refusal by the register ends the link, unlike an opening that got no frame at all, which
  // leaves the port open for raw calls.
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
}

TEST_F(PeerTest, ASessionAnsweredByNoFrameLeavesThePortOpenForTheRawCalls) {
  // a register in monitor mode (its jumper set) echoes the frame as text,
  // or says nothing
  struct Case {
    const char* name;
    ScriptedPeer::Step step;
    int expected;
  } cases[] = {
      {"text", [](Io& io, const Command&) { io.send("\r\nERROR: BAD COMMAND\r\n->"); },
       KKT_E_NO_ANSWER},
      {"silence", [](Io&, const Command&) {}, KKT_E_NO_ANSWER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on(0x01, c.step);
    EXPECT_EQ(open(), c.expected);
    EXPECT_EQ(WriteComm("HC", 2), 2);
    // WriteComm returns when the bytes are handed over, not when the peer has read them. The loop
    // gives the peer's thread up to 200 * 5 ms = 1 s.
    for (int i = 0; i < 200 && peer.raw().find("HC") == std::string::npos; ++i)
      std::this_thread::sleep_for(5ms);
    EXPECT_NE(peer.raw().find("HC"), std::string::npos);
    CloseDLL();
  }
}

TEST_F(PeerTest, OpenAgainClosesThePreviousLink) {
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(StartSeans(), 0);
  // Two accepted connections and two 01h commands show that the second opening made a new link and
  // a new session rather than using the first again.
  EXPECT_EQ(peer.accepted(), 2);
  EXPECT_EQ(peer.commands(0x01).size(), 2u);
}

// A peer that never gives a good answer makes the command fail within its
// time-outs (answer 400 ms, send 300 ms, at most 3 repeats of each).
struct HostileCase {
  const char* name;
  ScriptedPeer::Step step;
  int expected;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostilePeerTest : public PeerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePeerTest, FailsWithinItsTimeOut) {
  ASSERT_EQ(open(), 0);
  // The script is set after the opening, which still gets its good answer, so only the 02h command
  // meets the hostile peer.
  peer.on(0x02, GetParam().step);
  auto start = Clock::now();
  EXPECT_EQ(StartSeans(), GetParam().expected);
  auto took = Clock::now() - start;
  // Four sends of 300 ms and four answer waits of 400 ms add up to 2.8 s, so 4 s leaves room for a
  // slow machine but still catches a wait that unwanted bytes keep extending.
  EXPECT_LT(took, 4s);
  EXPECT_EQ(GetLastDllError(), GetParam().expected);
  EXPECT_EQ(GetFldsCount(), 0);
  // A frame with a right check is kept as the answer even if its body makes no sense, so only that
  // case may leave text behind.
  if (GetParam().expected != KKT_E_BAD_ANSWER) {
    EXPECT_EQ(answer(), "");
  }
  EXPECT_EQ(message(), messageNo(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HostilePeerTest,
    ::testing::Values(
        HostileCase{"Silent", [](Io&, const Command&) {}, KKT_E_NO_ANSWER},
        HostileCase{"Garbage", [](Io& io, const Command&) { io.flood("garbage\x7F\x01\xFF", 1ms); },
                    KKT_E_NO_ANSWER},
        HostileCase{"OneByteAtATime", [](Io& io, const Command&) { io.flood("x", 2ms); },
                    KKT_E_NO_ANSWER},
        HostileCase{"FrameThatNeverEnds",
                    [](Io& io, const Command&) {
                      // STX opens a frame and the endless "A" bytes bring no ETX to close it, so
                      // the driver must give up by time or size and not wait for the end.
                      io.send("\x02");
                      io.flood(std::string(8192, 'A'), 0ms);
                    },
                    KKT_E_NO_ANSWER},
        HostileCase{"AckThenNothing", [](Io& io, const Command&) { io.send("\x06"); },
                    KKT_STILL_RUNNING},
        HostileCase{"AckFlood", [](Io& io, const Command&) { io.flood("\x06", 5ms); },
                    KKT_STILL_RUNNING},
        HostileCase{"NakForever", [](Io& io, const Command&) { io.send("\x15"); }, KKT_E_NO_ANSWER},
        HostileCase{"BadCheckForever",
                    [](Io& io, const Command& c) {
                      std::string f = ScriptedPeer::answerFrame(c);
                      // The last check digit changes to another valid hex digit, so the frame
                      // stays well formed and only the sum is wrong.
                      f.back() = f.back() == '0' ? '1' : '0';
                      io.flood(f, 20ms);
                    },
                    KKT_E_BAD_CHECK},
        HostileCase{"AnswerFromAnotherCommand",
                    [](Io& io, const Command& c) {
                      Command other = c;
                      // The number is certain to differ from the command's: 20h becomes 21h and
                      // everything else becomes 20h. The check is right, so only the sequence
                      // tells that the answer belongs elsewhere.
                      other.seq = c.seq == 0x20 ? 0x21 : 0x20;
                      io.flood(ScriptedPeer::answerFrame(other), 20ms);
                    },
                    KKT_E_NO_ANSWER},
        HostileCase{"AnswerNotAnAnswer",
                    [](Io& io, const Command&) { io.send(kktwire::frame("nonsense")); },
                    KKT_E_BAD_ANSWER}),
    [](const auto& info) { return std::string(info.param.name); });

// Only ACK or a frame's STX switch to the answer time-out: a DLE that
// makes no frame leaves the command to fail within the send time-out.
TEST_F(PeerTest, StrayDleDoesNotStartTheAnswerWait) {
  ASSERT_EQ(open(), 0);
  // The two time-outs are set far apart on purpose. Four sends of 300 ms end after about 1.2 s,
  // under the 2 s limit below; one answer wait of 5 s would break it.
  ASSERT_EQ(SetCommTimeoutMs(5000, 300), 0);
  peer.on(0x02, [](Io& io, const Command&) { io.send("\x10\x41\x10"); });
  auto start = Clock::now();
  EXPECT_EQ(StartSeans(), KKT_E_NO_ANSWER);
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST_F(PeerTest, NakRepeatsTheSameFrameAtMostThreeTimes) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command&) { io.send("\x15"); });
  EXPECT_EQ(StartSeans(), KKT_E_NO_ANSWER);
  auto sent = peer.commands(0x02);
  ASSERT_EQ(sent.size(), 4u);  // the frame and 3 repeats
  // The repeats keep the sequence character, since a new one would make each of them a new
  // command.
  for (const auto& c : sent) EXPECT_EQ(c.seq, sent[0].seq);
}

TEST_F(PeerTest, NakThenGoodAnswer) {
  ASSERT_EQ(open(), 0);
  int n = 0;
  // n counts the 02h frames: the first gets a NAK, and the repeat gets the good answer.
  peer.on(0x02, [&n](Io& io, const Command& c) {
    if (n++ == 0) io.send("\x15");
    else io.answer(c, {"done"});
  });
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(peer.commands(0x02).size(), 2u);
  EXPECT_EQ(field(5), "done");
}

TEST_F(PeerTest, CorruptedAnswerThenGoodAfterNak) {
  ASSERT_EQ(open(), 0);
  // The NAK script is not given the command, so the 02h script keeps it here for the second answer
  // to carry the right sequence and code.
  Command last;
  int naks = 0;
  peer.on(0x02, [&last](Io& io, const Command& c) {
    last = c;
    std::string bad = ScriptedPeer::answerFrame(c, {"first"});
    bad[6] ^= 1;  // a body byte: the check no longer fits
    io.send("\x06");
    io.send(bad);
  });
  peer.onNak([&](Io& io) {
    ++naks;
    io.answer(last, {"again"});
  });
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "again");
  EXPECT_EQ(naks, 1);
  EXPECT_EQ(peer.badFrames(), 0);
}

TEST_F(PeerTest, StaleAnswerIsSkipped) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) {
    Command old = c;
    // This is the number before the command's own, wrapping from 20h back to 7Eh, as an answer
    // that came too late would have it. It also carries error 4, so taking it by mistake would
    // change the result as well as the field.
    old.seq = c.seq == 0x20 ? 0x7E : static_cast<char>(c.seq - 1);
    io.send(ScriptedPeer::answerFrame(old, {"stale"}, 4));
    io.answer(c, {"fresh"});
  });
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "fresh");
}

TEST_F(PeerTest, ClosedMidAnswer) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) {
    std::string f = ScriptedPeer::answerFrame(c, {"half of it"});
    // Half a frame starts the answer wait, then the line closes. The driver must report the closed
    // line at once as such, not as a time-out, and drop the link, which the second StartSeans
    // shows.
    io.send(f.substr(0, f.size() / 2));
    io.close();
  });
  EXPECT_EQ(StartSeans(), KKT_E_CLOSED);
  EXPECT_EQ(GetLastDllError(), KKT_E_CLOSED);
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
}

TEST_F(PeerTest, RegisterRefusalIsTheResult) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) { io.answer(c, {}, KKT_R_MODE); });
  EXPECT_EQ(StartSeans(), KKT_R_MODE);
  EXPECT_EQ(GetLastDllError(), KKT_R_MODE);
  // Field 3 of the answer holds the register's error code, and the driver returns that same number
  // as the call's result.
  EXPECT_EQ(GetFldWord(3), KKT_R_MODE);
  EXPECT_EQ(messageNo(KKT_R_MODE), messageNo(7));
}

TEST_F(PeerTest, AnswerFields) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) { io.answer(c, {"A", "123", "70000", "-1", "", "255", "256"}); });
  ASSERT_EQ(StartSeans(), 0);
  // Seven data fields follow the five leading ones, so the count is 12 and the valid indexes run
  // from 0 to 11.
  EXPECT_EQ(GetFldsCount(), 12);
  EXPECT_EQ(answer(), ScriptedPeer::answerFrame(peer.commands(0x02).at(0),
                                                {"A", "123", "70000", "-1", "", "255", "256"}));
  // value is compared for words and bytes, text for strings. A number that cannot be read comes
  // back as 0, just like a real 0, so error is what tells them apart: a word holds no 70000 or -1,
  // a byte takes 255 but not 256, and an empty field is no number.
  struct Read {
    int32_t index;
    char kind;  // 'w' word, 'b' byte, 's' text
    long value;
    const char* text;
    int32_t error;
  } reads[] = {
      {5, 's', 0, "A", 0},
      {5, 'w', 0, nullptr, KKT_E_BAD_FIELD},
      {6, 'w', 123, nullptr, 0},
      {7, 'w', 0, nullptr, KKT_E_BAD_FIELD},
      {7, 's', 0, "70000", 0},
      {8, 'w', 0, nullptr, KKT_E_BAD_FIELD},
      {9, 'b', 0, nullptr, KKT_E_BAD_FIELD},
      {9, 's', 0, "", 0},
      {10, 'b', 255, nullptr, 0},
      {11, 'b', 0, nullptr, KKT_E_BAD_FIELD},
      {11, 'w', 256, nullptr, 0},
      {12, 'w', 0, nullptr, KKT_E_NO_FIELD},
      {12, 'b', 0, nullptr, KKT_E_NO_FIELD},
      {12, 's', 0, "", KKT_E_NO_FIELD},
      {-1, 's', 0, "", KKT_E_NO_FIELD},
      {3, 'w', 0, nullptr, 0},
      {1, 'b', 1, nullptr, 0},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(testing::Message() << "field " << r.index << " as " << r.kind);
    switch (r.kind) {
      case 'w': EXPECT_EQ(GetFldWord(r.index), r.value); break;
      case 'b': EXPECT_EQ(GetFldByte(r.index), r.value); break;
      default: EXPECT_EQ(field(r.index), r.text); break;
    }
    // A good read sets the error back to 0, so each row shows its own result even straight after a
    // failing one.
    EXPECT_EQ(GetLastDllError(), r.error);
  }
}

TEST_F(PeerTest, TextArgumentsRefusedBeforeSending) {
  ASSERT_EQ(open(), 0);
  struct Case {
    const char* baud;
    int expected;
  } cases[] = {
      {"1234567", KKT_E_TEXT_TOO_LONG},  // the row allows 6
      {"12\x01", KKT_E_BAD_TEXT},
      {"\x1C", KKT_E_BAD_TEXT},          // a separator would change the frame
      {"\t", KKT_E_BAD_TEXT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeBaudrate(c.baud), c.expected);
    EXPECT_EQ(GetLastDllError(), c.expected);
    EXPECT_EQ(message(), messageNo(c.expected));
    // The refused call also clears the text of the command before it, so a protocol cannot show an
    // old frame for a call that sent nothing.
    EXPECT_EQ(command(), "");  // nothing was sent
    // The speed text of SetInterfaceParam is held to the same rules, and no 05h frame may reach
    // the peer.
    EXPECT_EQ(SetInterfaceParam(c.baud, 0, 0), c.expected);
  }
  // Six characters are exactly the limit, so this one must pass.
  EXPECT_EQ(ChangeBaudrate("115200"), 0);
  EXPECT_EQ(ChangeBaudrate(nullptr), 0);  // null: an empty field
  auto sent = peer.commands(0x04);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].args, std::vector<std::string>{"115200"});
  EXPECT_EQ(sent[1].args, std::vector<std::string>{""});
  EXPECT_TRUE(peer.commands(0x05).empty());
}

TEST_F(PeerTest, OpeningArgumentsRefusedBeforeConnecting) {
  // One character over the limit is refused here, and the last call of the test shows that exactly
  // KKT_MAX_TEXT_ARG characters pass.
  std::string longName(KKT_MAX_TEXT_ARG + 1, 'a');
  EXPECT_EQ(OpenTCPDLL(longName.c_str(), "KWTB", "127.0.0.1", peer.port(), 0), KKT_E_TEXT_TOO_LONG);
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTBX", "127.0.0.1", peer.port(), 0), KKT_E_TEXT_TOO_LONG);
  EXPECT_EQ(OpenTCPDLL("Op\ner", "KWTB", "127.0.0.1", peer.port(), 0), KKT_E_BAD_TEXT);
  EXPECT_EQ(OpenTCPDLL("Oper", "KWTB", "127.0.0.1", peer.port(), 2), KKT_E_BAD_ARG);
  // No accepted connection proves that the arguments are checked before the driver connects.
  EXPECT_EQ(peer.accepted(), 0);
  std::string longest(KKT_MAX_TEXT_ARG, 'a');
  EXPECT_EQ(OpenTCPDLL(longest.c_str(), "KWTB", "127.0.0.1", peer.port(), 0), 0);
}

// The frame text shows what went on the wire with the password and secret
// arguments hidden: its check characters are the ones sent, so the protocol
// agrees with a line analyser and with the command file.
TEST_F(PeerTest, GetCommandMasksThePasswordAndKeepsTheCheckSent) {
  ASSERT_EQ(open("S3CR"), 0);
  // The peer's copy is the frame as sent, so masking its characters 1 to 4 by hand gives the text
  // the driver should show, with the check left alone.
  const std::string wire = peer.frames().at(0);
  EXPECT_EQ(command(), std::string(wire).replace(1, 4, "****"));
  EXPECT_EQ(peer.commands().at(0).password, "S3CR");

  const std::string good = kktwire::frame(std::string("S3CR") + char(0x40) + "02");
  std::string badCheck = good;
  badCheck.back() = badCheck.back() == '0' ? '1' : '0';
  // The literals are split after \x1C and \x03 because a hex escape would swallow the digits that
  // follow. In the secret case the five letters of NEWPW show as four stars, while the check is
  // still that of the real frame: it starts at 17, after STX, password, sequence, code, separator,
  // NEWPW, separator, x and ETX (1 + 4 + 1 + 2 + 1 + 5 + 1 + 1 + 1).
  struct Case {
    const char* name;
    std::string sent;
    std::string shown;
  } cases[] = {
      {"a good frame", good, std::string(good).replace(1, 4, "****")},
      {"a wrong check", badCheck, std::string(badCheck).replace(1, 4, "****")},
      {"field 0 that is no command's head",
       "\x02S3CR\x1C"
       "26\x03"
       "C101",
       "\x02****\x1C"
       "26\x03"
       "C101"},
      {"field 0 shorter than a password",
       "\x02S3\x1C"
       "26\x03"
       "0000",
       "\x02**\x1C"
       "26\x03"
       "0000"},
      {"secret arguments",
       kktwire::frame(std::string("S3CR") + char(0x41) +
                      "35\x1C"
                      "NEWPW\x1C"
                      "x"),
       std::string("\x02****") + char(0x41) + "35\x1C****\x1Cx\x03" +
           kktwire::frame(std::string("S3CR") + char(0x41) +
                          "35\x1C"
                          "NEWPW\x1C"
                          "x")
               .substr(17)},
      {"bytes after the check", good + "\x15", std::string(good).replace(1, 4, "****") + "\x15"},
      {"no frame", "\x15", "\x15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is left unread because several of these byte strings are no valid command and get
    // no good answer; the test is about the text kept of what was sent.
    DllComWrite(c.sent.data(), static_cast<int32_t>(c.sent.size()));
    EXPECT_EQ(command(), c.shown);
    EXPECT_EQ(command().find("S3CR"), std::string::npos);
    EXPECT_EQ(peer.raw().find(c.sent) != std::string::npos, true);  // the wire had the real one
  }
}

TEST_F(PeerTest, ExchangeTextsDoNotChangeTheLastError) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) { io.answer(c, {}, KKT_R_BUSY); });
  ASSERT_EQ(StartSeans(), KKT_R_BUSY);
  char buf[300];
  // A program reads these texts after a failed call to log it, so none of them may replace the
  // error, even where the buffer or the code asked for would give another result.
  EXPECT_NE(GetCommand(buf, sizeof buf), 0);
  GetAnswer(buf, sizeof buf);
  GetErrorMessage(buf, sizeof buf);
  GetErrorMessageNo(buf, sizeof buf, 0);
  GetFldsCount();
  EXPECT_EQ(GetLastDllError(), KKT_R_BUSY);
}

TEST_F(PeerTest, BuffersAreCheckedAndAlwaysTerminated) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) { io.answer(c, {"0123456789"}); });
  ASSERT_EQ(StartSeans(), 0);
  char small[5];
  // The fill with "z" leaves no zero byte in the buffer, so a terminator found later must have
  // been written by the call. Five bytes hold four characters and the terminator, hence "0123" and
  // the lengths of 4.
  std::memset(small, 'z', sizeof small);
  EXPECT_STREQ(GetFldStr(5, small, sizeof small), "0123");
  EXPECT_EQ(GetLastDllError(), KKT_E_BUFFER);
  EXPECT_EQ(GetFldStr(5, nullptr, 10), nullptr);
  EXPECT_EQ(GetLastDllError(), KKT_E_BUFFER);
  EXPECT_EQ(GetErrorMessage(nullptr, 201), KKT_E_BUFFER);
  // A size of 0 leaves no room even for the terminator, so it is refused like a null buffer.
  EXPECT_EQ(GetErrorMessageNo(small, 0, 1), KKT_E_BUFFER);
  EXPECT_EQ(GetErrorMessageNo(small, sizeof small, KKT_E_NO_ANSWER), KKT_E_BUFFER);
  EXPECT_EQ(std::strlen(small), 4u);
  std::memset(small, 'z', sizeof small);
  // A frame text that was cut still counts as success here, unlike the error texts above, which
  // report the short buffer.
  EXPECT_NE(GetCommand(small, sizeof small), 0);
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_EQ(GetCommand(nullptr, 100), 0);
  std::memset(small, 'z', sizeof small);
  EXPECT_EQ(std::strlen(GetAnswer(small, sizeof small)), 4u);
  EXPECT_EQ(GetAnswer(nullptr, 10), nullptr);
  EXPECT_EQ(ReadComm(nullptr, 10), -1);
  EXPECT_EQ(GetLastDllError(), KKT_E_BUFFER);
}

TEST(ErrorTexts, EveryCodeHasAShortText) {
  const int32_t codes[] = {0,     1,     2,     3,     4,     5,     6,     7,     64600,
                           64601, 64602, 64603, 64604, 64605, 64606, 64607, 64608, 64609,
                           64610, 64611, 64612, 64613, 64614, 64615, 64616, 64617};
  // The text for an unknown code ends in the number. Cutting the five digits of 12345 leaves the
  // common wording, and a listed code whose text starts with it has no text of its own.
  const std::string unknown = messageNo(12345);
  EXPECT_NE(unknown.find("12345"), std::string::npos);
  std::set<std::string> seen;
  for (int32_t code : codes) {
    std::string text = messageNo(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_LT(text.size(), 100u) << code;
    EXPECT_NE(text.substr(0, unknown.size() - 5), unknown.substr(0, unknown.size() - 5)) << code;
    // insert() returns false in second when the text is already in the set, which finds two codes
    // that share one text.
    EXPECT_TRUE(seen.insert(text).second) << "same text twice: " << code;
  }
}

TEST_F(PeerTest, CodePageConversionWithWinFlag) {
  const std::string win = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет", CP1251
  const std::string dos = "\x8F\xE0\xA8\xA2\xA5\xE2";  // the same in CP866
  // The peer sends the argument back as data, so one call shows both directions of the conversion.
  // The speed field serves as the carrier, since the six letters just fit its limit of 6.
  peer.on(0x04, [&](Io& io, const Command& c) { io.answer(c, {c.args.at(0)}); });
  ASSERT_EQ(open("KWTB", 1), 0);
  ASSERT_EQ(ChangeBaudrate(win.c_str()), 0);
  EXPECT_EQ(peer.commands(0x04).at(0).args.at(0), dos);  // CP866 on the wire
  EXPECT_EQ(field(5), win);
  EXPECT_NE(command().find(win), std::string::npos);
  EXPECT_NE(answer().find(win), std::string::npos);
  EXPECT_EQ(message(), "\xCE\xF8\xE8\xE1\xEE\xEA \xED\xE5\xF2");  // "Ошибок нет", CP1251

  // The flag belongs to the opening, so the link is opened again with 0; now the bytes pass
  // unchanged both ways and the error text comes in CP866.
  ASSERT_EQ(open("KWTB", 0), 0);
  ASSERT_EQ(ChangeBaudrate(dos.c_str()), 0);
  // The peer is the same for both openings and its list goes on, so the second 04h command is at
  // index 1.
  EXPECT_EQ(peer.commands(0x04).at(1).args.at(0), dos);  // unchanged
  EXPECT_EQ(field(5), dos);
  EXPECT_NE(answer().find(dos), std::string::npos);
  EXPECT_EQ(message(), "\x8E\xE8\xA8\xA1\xAE\xAA \xAD\xA5\xE2");  // "Ошибок нет", CP866
}

TEST_F(PeerTest, GetLastAnswerTakesAnySequence) {
  ASSERT_EQ(open(), 0);
  Command first;
  peer.on(0x02, [&](Io& io, const Command& c) {
    first = c;
    io.send("\x06");  // and no answer: still running
  });
  ASSERT_EQ(StartSeans(), KKT_STILL_RUNNING);
  // The answer is built from the first command, so its sequence is not that of the 00h request. An
  // ordinary command would skip such an answer as stale, but GetLastAnswer must take it. The error
  // in it becomes the result.
  peer.on(0x00, [&](Io& io, const Command&) { io.answer(first, {"late"}, KKT_R_INTERRUPTED); });
  EXPECT_EQ(GetLastAnswer(), KKT_R_INTERRUPTED);
  EXPECT_EQ(GetLastDllError(), KKT_R_INTERRUPTED);
  EXPECT_EQ(field(5), "late");
  auto asked = peer.commands(0x00);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].args.empty());
  // The request has a number of its own, which proves that the accepted answer did not match it by
  // chance.
  EXPECT_NE(asked[0].seq, first.seq);
}

TEST_F(PeerTest, DllComWriteSendsTheCallersBytes) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) {
    Command other = c;
    // "!" is 21h while the frame below carries 55h, so the answer is taken without comparing the
    // sequence: the driver did not number this frame.
    other.seq = '!';
    io.answer(other, {"any seq"});
  });
  std::string own = kktwire::frame(std::string("KWTB") + char(0x55) + "02");
  ASSERT_EQ(DllComWrite(own.data(), static_cast<int32_t>(own.size())), 0);
  EXPECT_EQ(peer.frames().back(), own);
  EXPECT_EQ(field(5), "any seq");
  const std::string first = answer();
  // a lone NAK brings the register's last answer again
  ASSERT_EQ(DllComWrite("\x15", 1), 0);
  EXPECT_EQ(answer(), first);
  EXPECT_EQ(command(), "\x15");
  EXPECT_EQ(DllComWrite(nullptr, 3), KKT_E_BAD_ARG);
  EXPECT_EQ(DllComWrite("x", 0), KKT_E_BAD_ARG);
}

TEST_F(PeerTest, GRunCommandEscapesItsDataIntoOneField) {
  ASSERT_EQ(open(), 0);
  // 02h, 10h and 1Ch have a meaning inside a frame and 00h would end a C string, so all of them
  // must arrive as data through the escapes and the explicit length.
  const char data[] = {0x00, 0x02, 0x10, 0x1C, 'A', static_cast<char>(0xFF)};
  ASSERT_EQ(GRunCommand(0x93, data, sizeof data), 0);
  // Null data, even with a length of 5, and a length of 0 both send the command without a data
  // field.
  ASSERT_EQ(GRunCommand(0x0A, nullptr, 5), 0);
  ASSERT_EQ(GRunCommand(0x0B, data, 0), 0);
  EXPECT_EQ(GRunCommand(256, data, 1), KKT_E_BAD_ARG);
  EXPECT_EQ(GRunCommand(-1, data, 1), KKT_E_BAD_ARG);
  EXPECT_EQ(GRunCommand(0x0A, data, -1), KKT_E_BAD_ARG);
  std::string huge(40000, '\x01');  // escaped it outgrows a frame
  EXPECT_EQ(GRunCommand(0x0A, huge.data(), static_cast<int32_t>(huge.size())), KKT_E_BAD_ARG);
  auto cmds = peer.commands();
  // The opening and the three good calls make four commands, so none of the refused calls has put
  // a frame on the wire.
  ASSERT_EQ(cmds.size(), 4u);
  ASSERT_EQ(cmds[1].args.size(), 1u);
  EXPECT_EQ(kktwire::unescape(cmds[1].args[0]), std::string(data, sizeof data));
  EXPECT_TRUE(cmds[2].args.empty());
  EXPECT_TRUE(cmds[3].args.empty());
  EXPECT_EQ(peer.badFrames(), 0);
}

TEST_F(PeerTest, RawPort) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) {
    io.answer(c);
    io.send("\x30\x30\x38");  // bytes after the answer stay for ReadComm
  });
  ASSERT_EQ(StartSeans(), 0);
  EXPECT_EQ(WriteComm("\x10\x30", 2), 2);
  EXPECT_EQ(WriteComm("", 0), 0);
  int32_t in = 0, out = -1;
  // The extra bytes may arrive after StartSeans has returned, so they are awaited for up to 1 s.
  // Exactly 3 then shows that nothing of the answer itself was left in the input.
  for (int i = 0; i < 200 && in < 3; ++i) {
    ASSERT_EQ(GetCommStatus(&in, &out), 0);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(in, 3);
  EXPECT_GE(out, 0);
  char buf[8] = {};
  EXPECT_EQ(ReadComm(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "00");
  // Eight bytes are asked for and one is left: ReadComm returns what is there and does not wait
  // for more.
  EXPECT_EQ(ReadComm(buf, 8), 1);
  EXPECT_EQ(buf[0], '\x38');
  EXPECT_EQ(ReadComm(buf, 8), 0);  // nothing waiting: no wait either
  for (int i = 0; i < 200 && peer.raw().find("\x10\x30") == std::string::npos; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_NE(peer.raw().find("\x10\x30"), std::string::npos);
}

// A zero answer time-out, a negative send time-out and anything tried above 3600000 ms are
// refused. The good calls at the end show that a refusal does not block later settings.
TEST(TimeOuts, RangeIsChecked) {
  EXPECT_EQ(SetCommTimeout(0, 2), KKT_E_BAD_ARG);
  EXPECT_EQ(SetCommTimeout(5, -1), KKT_E_BAD_ARG);
  EXPECT_EQ(SetCommTimeoutMs(0, 100), KKT_E_BAD_ARG);
  EXPECT_EQ(SetCommTimeoutMs(100, 3600001), KKT_E_BAD_ARG);
  EXPECT_EQ(SetCommTimeout(5, 2), 0);
  EXPECT_EQ(SetCommTimeoutMs(5000, 2000), 0);
}

// Serial links, with the test's own pseudo-terminal as the port.
class SerialTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetCommTimeoutMs(400, 300);
    // The driver finds the device of port MYPT in the variable KKTDRV_MYPT. The path of a
    // pseudo-terminal is known only at run time, so it is set here for each test and removed in
    // TearDown.
    setenv("KKTDRV_MYPT", peer.ptyPath().c_str(), 1);
  }
  void TearDown() override {
    CloseDLL();
    unsetenv("KKTDRV_MYPT");
  }
  ScriptedPeer peer{ScriptedPeer::Line::Pty};
};

TEST_F(SerialTest, PseudoTerminalThroughTheVariable) {
  ASSERT_EQ(OpenDLLPlus("Oper", "KWTB", "MYPT", "115200", 0), 0);
  ASSERT_EQ(StartSeans(), 0);
  ASSERT_EQ(peer.commands().size(), 2u);
  EXPECT_EQ(peer.commands()[0].args, std::vector<std::string>{"Oper"});
  // raw mode: bytes pass unchanged both ways
  const std::string all = std::string("\x10\x30\r\n\x11\x13\x7F\xFF", 8);
  // A terminal not in raw mode could change CR and LF, take 11h and 13h as flow control and 7Fh as
  // an erase key. The length is given because the bytes are not treated as text.
  EXPECT_EQ(WriteComm(all.data(), static_cast<int32_t>(all.size())), 8);
  for (int i = 0; i < 200 && peer.raw().find(all) == std::string::npos; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_NE(peer.raw().find(all), std::string::npos);
}

// A port that does not open is named in the error's text with its device,
// so the user knows what to fix; a speed is not a port's fault.
TEST_F(SerialTest, PortAndSpeedErrors) {
  struct Case {
    const char* port;
    const char* baud;
    int expected;
    const char* named;  // what the text adds after the code's own
  } cases[] = {
      {"MYPT", "14400", KKT_E_BAD_BAUD, ""},
      {"MYPT", "9600 ", KKT_E_BAD_BAUD, ""},
      {"MYPT", "", KKT_E_BAD_BAUD, ""},
      {"MY-PT", "9600", KKT_E_NO_PORT, " (MY-PT: "},  // no variable for such a name
      {"COM250", "9600", KKT_E_NO_PORT, " (COM250: /dev/ttyS249)"},
      {"NOSUCH", "9600", KKT_E_NO_PORT, " (NOSUCH: "},
      {"../etc", "9600", KKT_E_NO_PORT, " (../etc: "},
      {"MISSING", "9600", KKT_E_NO_PORT, " (MISSING: /dev/no-such-device)"},
      {"PLAINFILE", "9600", KKT_E_NO_PORT, " (PLAINFILE: /proc/self/status - "},  // not a terminal
  };
  setenv("KKTDRV_MISSING", "/dev/no-such-device", 1);
  setenv("KKTDRV_PLAINFILE", "/proc/self/status", 1);
  // Only as many characters as named holds are compared, since a system reason may follow. An
  // empty piece would match anything, so those rows compare the whole text instead. COM250 shows
  // the numbering: COM ports count from 1 and ttyS devices from 0, so it is ttyS249.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.port << " " << c.baud);
    EXPECT_EQ(OpenDLLPlus("Oper", "KWTB", c.port, c.baud, 0), c.expected);
    const std::string shown = message();
    EXPECT_EQ(shown.substr(0, messageNo(c.expected).size()), messageNo(c.expected));
    EXPECT_EQ(shown.substr(messageNo(c.expected).size(), std::strlen(c.named)), c.named);
    if (!*c.named) {
      EXPECT_EQ(shown, messageNo(c.expected));
    }
    EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
    EXPECT_EQ(message(), messageNo(KKT_E_NOT_OPEN));  // the port's name went with its error
  }
  unsetenv("KKTDRV_MISSING");
  unsetenv("KKTDRV_PLAINFILE");
  // Every speed the driver knows opens the port; each opening first closes the link of the one
  // before, or the port would be busy.
  for (const char* baud : {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"})
    EXPECT_EQ(OpenDLLPlus("Oper", "KWTB", "MYPT", baud, 0), 0) << baud;
}

TEST_F(SerialTest, PortHeldByAnotherProgramIsBusy) {
  int fd = ::open(peer.ptyPath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open descriptor, not to the process, so the driver's own attempt
  // fails here just as it would against another program. Closing the descriptor frees the port for
  // the last opening.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(OpenDLLPlus("Oper", "KWTB", "MYPT", "9600", 0), KKT_E_PORT_BUSY);
  // 8 is the length of " (MYPT: ", the piece between the error's text and the device path.
  EXPECT_EQ(message().substr(0, messageNo(KKT_E_PORT_BUSY).size() + 8 + peer.ptyPath().size()),
            messageNo(KKT_E_PORT_BUSY) + " (MYPT: " + peer.ptyPath());
  ::close(fd);
  EXPECT_EQ(OpenDLLPlus("Oper", "KWTB", "MYPT", "9600", 0), 0);
}

// A device the user may not open is a refusal of its own, naming the group
// that may; as root the opening runs in a child under another user.
TEST(SerialPort, DeviceTheUserMayNotOpenIsRefusedAsSuch) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  // Mode 0 shuts out even the owner, which is enough for an ordinary user. Root passes the
  // permission bits, so it keeps the device at 0600 and tries as another user; with no rights for
  // the group, the groups the child still has do not help it.
  ASSERT_EQ(::chmod(name, geteuid() == 0 ? 0600 : 0), 0);
  struct stat st {};
  ASSERT_EQ(::stat(name, &st), 0);
  const group* g = getgrgid(st.st_gid);
  ASSERT_NE(g, nullptr);
  const std::string expected = messageNo(KKT_E_PORT_DENIED) + " (MYPT: " + name + ", ";
  const std::string groupName = g->gr_name;
  setenv("KKTDRV_MYPT", name, 1);
  // The steps are numbered rather than checked with EXPECT, because a failure noted in the child
  // would be lost to the parent; an exit status gets across.
  auto attempt = [&] {
    if (OpenDLLPlus("Oper", "KWTB", "MYPT", "9600", 0) != KKT_E_PORT_DENIED) return 1;
    const std::string shown = message();
    if (shown.substr(0, expected.size()) != expected) return 2;
    if (shown.find(groupName + ")") == std::string::npos) return 3;
    return 0;
  };
  int outcome = -1;
  if (geteuid() != 0) {
    outcome = attempt();
  } else {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit leaves the child at once, without running the test program's exit handlers or writing
    // its buffered output a second time.
    if (child == 0) _exit(setuid(65534) == 0 ? attempt() : 4);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    outcome = WEXITSTATUS(status);
  }
  EXPECT_EQ(outcome, 0) << "1 another code, 2 the port not named, 3 no group, 4 no other user";
  unsetenv("KKTDRV_MYPT");
  ::close(slave);
  ::close(master);
}

TEST_F(SerialTest, HangUpClosesTheLink) {
  ASSERT_EQ(OpenDLLPlus("Oper", "KWTB", "MYPT", "9600", 0), 0);
  // Closing the peer's side of the pseudo-terminal hangs up the line. The driver must report it as
  // closed, as with TCP, and drop the link.
  peer.on(0x02, [](Io& io, const Command&) { io.close(); });
  EXPECT_EQ(StartSeans(), KKT_E_CLOSED);
  EXPECT_EQ(StartSeans(), KKT_E_NOT_OPEN);
}

TEST_F(PeerTest, AnswerArrivingOneByteAtATime) {
  ASSERT_EQ(open(), 0);
  peer.on(0x02, [](Io& io, const Command& c) {
    // No ACK goes ahead of the frame, so its STX alone starts the answer wait, and the driver has
    // to join the frame from many one-byte reads.
    io.trickle(ScriptedPeer::answerFrame(c, {"slow"}), 2ms);
  });
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "slow");
}

TEST_F(PeerTest, OversizedFrameIsNakedThenGoodAnswer) {
  ASSERT_EQ(open(), 0);
  Command last;
  peer.on(0x02, [&last](Io& io, const Command& c) {
    last = c;
    // The check of this frame is right, so it is refused for its size alone. The driver asks again
    // with a NAK, and the short answer to that is taken.
    io.send(kktwire::frame(std::string(60000, 'A')));
  });
  peer.onNak([&last](Io& io) { io.answer(last, {"fits"}); });
  EXPECT_EQ(StartSeans(), 0);
  EXPECT_EQ(field(5), "fits");
}
