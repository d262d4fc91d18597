// libFuzzer target: the bill acceptor's line as the program reads it. An
// acceptor on a pseudo-terminal (the program's COM3) answers each frame the
// driver sends as the input says: noise, an ACK alone, a NAK, an answer of
// any fields, or nothing. Every call ends within its time-outs with the code
// GetLastDllError gives; no read of the answer goes past a buffer; the poll
// word reads as a state and a bill whose value is one of the bills' or 0.
#include "Bills.h"
#include "FuzzCheck.h"
#include "kktdrv.h"
#include "kktwire.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using fuzzcheck::check;
using fuzzcheck::Input;
using Clock = std::chrono::steady_clock;

namespace {

// The acceptor's end of the line, for the whole run; COM3 is its other end.
int acceptorEnd() {
  static const int fd = [] {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0)
      std::abort();
    // held open, so the acceptor's end never sees a hang-up
    static const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (slave < 0 || tcgetattr(slave, &t) != 0) std::abort();
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    setenv("KKTDRV_COM3", name, 1);
    return master;
  }();
  return fd;
}

void put(int fd, const std::string& bytes) {
  if (!bytes.empty()) [[maybe_unused]]
    auto n = ::write(fd, bytes.data(), bytes.size());
}

// Answers the frames received until done, each as the script says.
void acceptor(int fd, Input script, const std::atomic<bool>& done) {
  kktwire::Decoder decoder;
  while (!done) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) continue;
    std::string_view rest(buf, std::size_t(n));
    while (!rest.empty()) {
      const auto e = decoder.next(rest);
      if (e.kind != kktwire::Decoder::Kind::Frame || script.empty()) continue;
      const auto c = kktwire::decodeCommand(kktwire::bodyOf(e.frame));
      switch (script.byte() % 5) {
        case 0:
          put(fd, script.bytes(script.byte() % 32));
          break;  // noise
        case 1:
          put(fd, std::string(1, kktwire::ACK));
          break;  // the answer never comes
        case 2:
          put(fd, std::string(1, kktwire::NAK));
          break;
        case 3:
          break;  // nothing
        default: {
          std::vector<std::string> fields;
          // the poll word as a number, or any bytes
          if (script.byte() % 2)
            fields.push_back(
                std::to_string(script.byte() | script.byte() << 8 | script.byte() << 16));
          for (int k = script.byte() % 4; k > 0; --k)
            fields.push_back(script.bytes(script.byte() % 12));
          const std::uint8_t error = script.byte();
          put(fd, std::string(1, kktwire::ACK) +
                      kktwire::encodeAnswer(c ? c->seq : char(script.byte()),
                                            c ? c->code : script.byte(), 0, 0,
                                            error % 4 ? error : 0, 0, fields));
        }
      }
    }
  }
}

// The call ends within its time-outs with the code GetLastDllError gives.
template <typename Call>
int timed(int answerMs, int sendMs, Call call) {
  const auto start = Clock::now();
  const int rc = call();
  check(Clock::now() - start < std::chrono::milliseconds(2 * answerMs + 8 * sendMs + 500),
        "a call ends within its time-outs");
  check(rc >= 0 && rc == GetLastDllError(), "a call gives its result code");
  return rc;
}

// What the program reads of an answer: every field into a buffer of the
// size given, the poll word as a state and a bill.
void readAnswer(std::uint8_t sizeByte) {
  const std::int32_t size = 1 + sizeByte % 40;
  std::vector<char> buf(std::size_t(size) + 1, '\x7F');
  for (std::int32_t i = -1; i <= GetFldsCount() + 1; ++i) {
    GetFldStr(i, buf.data(), size);
    check(buf[std::size_t(size)] == '\x7F', "a field is not written past its buffer");
  }
  const std::uint16_t word = GetFldWord(5);
  const int value = BillValue(word >> 8);
  check(value == 0 || value == 10 || value == 50 || value == 100 || value == 500 || value == 1000 ||
            value == 5000,
        "a bill is worth one of the bills' values or nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int fd = acceptorEnd();
  char stale[512];
  while (::read(fd, stale, sizeof stale) > 0) {}
  const int answerMs = 1 + data[0] % 8, sendMs = 1 + data[1] % 8;
  const std::uint8_t sizeByte = data[2];
  static constexpr std::uint8_t kCommands[] = {0, 1, 3, 5, 6, 7, 8, 10, 11};
  const std::uint8_t command = kCommands[data[3] % std::size(kCommands)];
  std::atomic<bool> done = false;
  std::thread line(acceptor, fd, Input(data + 4, size - 4), std::cref(done));
  check(SetCommTimeoutMs(answerMs, sendMs) == 0, "the time-outs are taken");
  timed(answerMs, sendMs, [] { return SetBillAcceptor(1, 0); });
  readAnswer(sizeByte);
  for (auto call : {+[](std::uint8_t) { return SetBillType(0xFF, 5000); },
                    +[](std::uint8_t c) { return RunBillAcceptor(c); },
                    +[](std::uint8_t) { return RunBillAcceptor(3); },
                    +[](std::uint8_t) { return SetBillAcceptor(0, 0); }}) {
    timed(answerMs, sendMs, [&] { return call(command); });
    readAnswer(sizeByte);
  }
  CloseDLL();
  done = true;
  line.join();
  return 0;
}
