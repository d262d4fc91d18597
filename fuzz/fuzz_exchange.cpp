// libFuzzer target: the driver's exchange with a register that answers from
// a script the input gives (raw bytes, ACKs, answers to the frame received,
// pauses, a close), over a loopback connection. Every call ends with a
// result code (the one GetLastDllError gives) within its time-outs; no
// read of the answer goes past a buffer.
#include "FuzzCheck.h"
#include "kktdrv.h"
#include "kktwire.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using fuzzcheck::check;
using fuzzcheck::Input;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback port the peer listens on, for the whole run.
int listener(std::uint16_t& port) {
  static std::uint16_t bound = 0;
  static const int fd = [] {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      std::abort();
    bound = ntohs(a.sin_port);
    return s;
  }();
  port = bound;
  return fd;
}

bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

void sendAll(int fd, const std::string& bytes) {
  if (!bytes.empty()) [[maybe_unused]] auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// The register's side: at most 32 steps of the script.
void peer(int listenFd, Input script) {
  if (!readable(listenFd, 1000)) return;
  int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  kktwire::Decoder decoder;
  std::string got;
  for (int step = 0; step < 32 && !script.empty(); ++step) {
    const std::uint8_t op = script.byte() % 5;
    if (op == 4) break;  // the line goes dead
    if (op == 0) sendAll(fd, script.bytes(script.byte() % 64));
    if (op == 1) sendAll(fd, std::string(1, kktwire::ACK));
    if (op == 2) std::this_thread::sleep_for(std::chrono::milliseconds(script.byte() % 8));
    if (op != 3) continue;
    // an answer to the next frame received within 20 ms
    kktwire::Decoder::Event e;
    for (auto end = Clock::now() + std::chrono::milliseconds(20);
         e.kind != kktwire::Decoder::Kind::Frame && Clock::now() < end;) {
      char buf[512];
      if (!readable(fd, 5)) continue;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, std::size_t(n));
      std::string_view rest(got);
      while (!rest.empty() && e.kind != kktwire::Decoder::Kind::Frame) e = decoder.next(rest);
      got = std::string(rest);
    }
    const auto c = kktwire::decodeCommand(kktwire::bodyOf(e.frame));
    std::vector<std::string> fields;
    for (int n = script.byte() % 6; n > 0; --n) fields.push_back(script.bytes(script.byte() % 8));
    const std::uint8_t error = script.byte();
    sendAll(fd, std::string(1, kktwire::ACK) +
                    kktwire::encodeAnswer(c ? c->seq : char(script.byte()), c ? c->code : script.byte(),
                                          script.byte() % 8, script.byte(), error % 4 ? error : 0, 0, fields));
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

// The call ends within its time-outs (a repeat after NAK or a bad answer
// waits a send time-out more, three of each at most) with the code
// GetLastDllError gives.
template <typename Call>
int timed(int answerMs, int sendMs, Call call) {
  const auto start = Clock::now();
  const int rc = call();
  const auto limit = std::chrono::milliseconds(2 * answerMs + 8 * sendMs + 500);
  check(Clock::now() - start < limit, "a call ends within its time-outs");
  check(rc >= 0 && rc == GetLastDllError(), "a call gives its result code");
  return rc;
}

// Every read of the answer, inside it and past it, into buffers of any size.
void readAnswer(std::uint8_t sizeByte) {
  const int32_t count = GetFldsCount();
  check(count >= 0, "the field count is not negative");
  const int32_t size = 1 + sizeByte % 40;
  std::vector<char> buf(std::size_t(size) + 1, '\x7F');
  for (int32_t i = -1; i <= count + 1; ++i) {
    GetFldStr(i, buf.data(), size);
    check(buf[std::size_t(size)] == '\x7F', "a field is not written past its buffer");
    GetFldWord(i);
    GetFldByte(i);
  }
  GetCommand(buf.data(), size);
  GetAnswer(buf.data(), size);
  GetErrorMessage(buf.data(), size);
  check(buf[std::size_t(size)] == '\x7F', "a text is not written past its buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint16_t port = 0;
  const int listenFd = listener(port);
  const int answerMs = 1 + data[0] % 8, sendMs = 1 + data[1] % 8;
  const std::uint8_t sizeByte = data[2];
  const int flagOem = data[3] % 2;
  std::thread register_(peer, listenFd, Input(data + 4, size - 4));
  check(SetCommTimeoutMs(answerMs, sendMs) == 0, "the time-outs are taken");
  const int open = timed(answerMs, sendMs, [&] {
    return OpenTCPDLL("Fuzz", "KWTB", "127.0.0.1", port, flagOem);
  });
  readAnswer(sizeByte);
  if (open == 0) {
    static const char frame[] = "\x02KWTB!02\x03";
    const std::vector<int (*)()> calls = {
        [] { return StartSeans(); }, [] { return GetMony(); }, [] { return GetLastAnswer(); },
        [] { return DllComWrite(frame, int32_t(sizeof frame - 1)); },
        [] { return GRunCommand(0x26, "\x01\x02", 2); }};
    for (auto call : calls) {
      timed(answerMs, sendMs, call);
      readAnswer(sizeByte);
    }
  }
  CloseDLL();
  register_.join();
  return 0;
}
