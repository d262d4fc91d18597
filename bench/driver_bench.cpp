// Commands per second through the driver against the in-process emulator,
// beside a bare loopback TCP round trip of the same request and answer sizes.
#include "kktdrv.h"
#include "kktemu.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kRunTime = std::chrono::seconds(2);

void noDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool readExactly(int fd, char* buf, std::size_t n) {
  while (n > 0) {
    ssize_t got = ::read(fd, buf, n);
    if (got <= 0) return false;
    buf += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const char* buf, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::send(fd, buf, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    buf += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Round trips per second: request bytes out, answer bytes back.
double bareRate(std::size_t request, std::size_t answer) {
  int ls = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ls, 1) != 0 ||
      getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    std::perror("bench: listen");
    std::exit(1);
  }
  std::thread server([&] {
    int c = ::accept(ls, nullptr, nullptr);
    noDelay(c);
    std::string in(request, '\0'), out(answer, 'A');
    while (readExactly(c, in.data(), request) && writeAll(c, out.data(), answer)) {
    }
    ::close(c);
  });
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    std::perror("bench: connect");
    std::exit(1);
  }
  noDelay(s);
  std::string out(request, 'R'), in(answer, '\0');
  long n = 0;
  auto start = Clock::now();
  while (Clock::now() - start < kRunTime) {
    if (!writeAll(s, out.data(), request) || !readExactly(s, in.data(), answer)) break;
    ++n;
  }
  double secs = std::chrono::duration<double>(Clock::now() - start).count();
  ::close(s);
  server.join();
  ::close(ls);
  return n / secs;
}

}  // namespace

int main() {
  kktemu::Server emu;
  uint16_t port = emu.listenTcp();
  emu.start();
  if (int rc = OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 0)) {
    std::fprintf(stderr, "bench: OpenTCPDLL failed: %d\n", rc);
    return 1;
  }
  // sizes of one StartSeans exchange: the command frame; ACK and the answer
  if (int rc = StartSeans()) {
    std::fprintf(stderr, "bench: StartSeans failed: %d\n", rc);
    return 1;
  }
  static char buf[60000];
  GetCommand(buf, sizeof buf);
  std::size_t request = std::string(buf).size();
  std::size_t answer = std::string(GetAnswer(buf, sizeof buf)).size() + 1;

  long n = 0;
  auto start = Clock::now();
  while (Clock::now() - start < kRunTime) {
    if (int rc = StartSeans()) {
      std::fprintf(stderr, "bench: StartSeans failed: %d\n", rc);
      return 1;
    }
    ++n;
  }
  double driver = n / std::chrono::duration<double>(Clock::now() - start).count();
  CloseDLL();
  emu.stop();

  double bare = bareRate(request, answer);
  std::printf("request %zu bytes, answer %zu bytes\n", request, answer);
  std::printf("driver StartSeans:   %10.0f commands/s\n", driver);
  std::printf("bare TCP round trip: %10.0f round trips/s\n", bare);
  std::printf("ratio bare/driver:   %10.2f (target at most 2)\n", bare / driver);
  return 0;
}
