// The driver against a bare round trip of the same bytes, side by side:
// StartSeans through the driver to the in-process emulator, and a bare peer
// that frames nothing but does the same reads and writes (the request in one
// write, the ACK and answer in one write, reads of 4096 bytes after a poll),
// for answers of about 20 bytes, 2 KB and 20 KB, over loopback TCP and over a
// pseudo-terminal.
#include "Measure.h"
#include "kktdrv.h"
#include "kktemu.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kChunk = 4096;

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// Waits for input, then reads one chunk; false at the end of the stream.
bool readSome(int fd, std::string& into) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) <= 0) return false;
  char buf[kChunk];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  into.append(buf, std::size_t(n));
  return true;
}

bool readBytes(int fd, std::string& into, std::size_t n) {
  into.clear();
  while (into.size() < n)
    if (!readSome(fd, into)) return false;
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 5000);
    } else {
      return false;
    }
  }
  return true;
}

void rawMode(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) fail("tcgetattr");
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

void noDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// The bare peer on its own thread: takes request bytes, sends answer bytes.
class BarePeer {
public:
  BarePeer(bool tcp, std::size_t request, std::size_t answer)
      : request_(request), answer_(answer, 'A') {
    if (tcp) openTcp();
    else openPty();
    thread_ = std::thread([this] {
      std::string in;
      while (readBytes(serverFd_, in, request_) && writeAll(serverFd_, answer_)) {
      }
    });
  }
  // Closing the client side ends the peer's read (end of stream on TCP, a
  // hang-up on the pty master once its only slave is closed).
  ~BarePeer() {
    ::shutdown(clientFd_, SHUT_RDWR);
    ::close(clientFd_);
    thread_.join();
    ::close(serverFd_);
  }

  void roundTrip() {
    if (!writeAll(clientFd_, out_) || !readBytes(clientFd_, in_, answer_.size())) fail("bare peer");
  }

private:
  void openTcp() {
    int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ls, 1) != 0 ||
        getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      fail("bench: listen");
    clientFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(clientFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) fail("bench: connect");
    serverFd_ = ::accept(ls, nullptr, nullptr);
    ::close(ls);
    noDelay(clientFd_);
    noDelay(serverFd_);
    out_.assign(request_, 'R');
  }
  void openPty() {
    serverFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (serverFd_ < 0 || grantpt(serverFd_) != 0 || unlockpt(serverFd_) != 0 ||
        ptsname_r(serverFd_, name, sizeof name) != 0)
      fail("bench: pseudo-terminal");
    clientFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (clientFd_ < 0) fail("bench: pty slave");
    rawMode(clientFd_);
    out_.assign(request_, 'R');
  }

  std::size_t request_;
  std::string answer_;
  std::string out_, in_;
  int clientFd_ = -1, serverFd_ = -1;
  std::thread thread_;
};

void driverCall() {
  if (int rc = StartSeans()) {
    std::fprintf(stderr, "bench: StartSeans failed: %d\n", rc);
    std::exit(1);
  }
}

// Long answers are report-like: fields of 100 bytes; the last size has
// one-byte fields, the splitter's worst case.
struct Size {
  const char* name;
  int dataFields;  // 0: the command's own answer
  int width;
  double goal;
};
constexpr Size kSizes[] = {
    {"20b", 0, 0, 1.5}, {"2kb", 20, 100, 2}, {"20kb", 200, 100, 2}, {"20kb_1b_fields", 10000, 1, 2}};

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  kktemu::Server emu;
  uint16_t port = emu.listenTcp();
  std::string pty = emu.openPty();
  emu.start();
  setenv("KKTDRV_BENCHPTY", pty.c_str(), 1);

  for (bool tcp : {true, false}) {
    const char* link = tcp ? "tcp" : "pty";
    int rc = tcp ? OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 0)
                 : OpenDLLPlus("Bench", "KWTB", "BENCHPTY", "9600", 0);
    if (rc) {
      std::fprintf(stderr, "bench: opening the %s link failed: %d\n", link, rc);
      return 1;
    }
    for (const Size& s : kSizes) {
      std::string name = std::string(link) + "_" + s.name;
      if (!o.wants(name)) continue;
      if (s.dataFields) emu.answerDataFields(s.dataFields, INT_MAX, s.width);
      else emu.answerDataFields(0, 0);
      driverCall();
      static char buf[60000];
      GetCommand(buf, sizeof buf);
      std::size_t request = std::string(buf).size();
      std::size_t answer = std::string(GetAnswer(buf, sizeof buf)).size() + 1;  // and the ACK
      BarePeer bare(tcp, request, answer);
      auto p = bench::alternate(driverCall, [&] { bare.roundTrip(); }, o);
      std::printf("%s: request %zu bytes, answer %zu bytes\n", name.c_str(), request, answer);
      bench::printSide("driver StartSeans", p.a);
      bench::printSide(tcp ? "bare TCP round trip" : "bare pty round trip", p.b);
      bench::printRatio(name, p.ratio(), s.goal);
    }
    CloseDLL();
  }
  emu.stop();
  return 0;
}
