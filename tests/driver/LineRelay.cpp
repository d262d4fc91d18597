/*
 * One worker thread serves a driver connection on a loopback port, opens a matching one to the
 * register and copies bytes both ways until either side closes. The driver's bytes pass at once;
 * the register's go through shape(), which lays in the noise, and then wait in a queue that run()
 * empties at the set pace. Tests steer it from their own thread: the pace and the silence limit
 * are atomics, the noise list and the ACK count sit behind the mutex.
 */
#include "LineRelay.h"

#include "kktwire.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// send() may take only part of the bytes, so the rest is sent again until none is left.
// MSG_NOSIGNAL turns a closed peer into a false result instead of a SIGPIPE that would end the
// test process.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

LineRelay::LineRelay(std::uint16_t registerPort) : registerPort_(registerPort) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(0);
  socklen_t len = sizeof a;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listenFd_, 4) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("relay: cannot listen");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

LineRelay::~LineRelay() {
  stop_ = true;
  // The join comes before the close, so run() does not poll a closed descriptor; its waits last 20
  // ms at most, so it sees stop_ soon.
  thread_.join();
  ::close(listenFd_);
}

void LineRelay::addNoise(Noise n) {
  std::lock_guard lock(mutex_);
  noise_.push_back(std::move(n));
}

// intoAnswer is counted down in the stored entry, so the place is found even when the answer comes
// in several reads: with ack 2 and intoAnswer 8 the bytes go in behind the eighth non-ACK byte
// after the second ACK.
std::string LineRelay::shape(const char* data, std::size_t n) {
  std::lock_guard lock(mutex_);
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const char b = data[i];
    if (b != kktwire::ACK) {
      out += b;
      for (Noise& z : noise_)
        if (z.ack > 0 && z.ack <= acks_ && !z.beforeAck && z.intoAnswer > 0 && --z.intoAnswer == 0)
          out += z.bytes;
      continue;
    }
    ++acks_;
    for (const Noise& z : noise_)
      if (z.ack == acks_ && z.beforeAck) out += z.bytes;
    out += b;
    for (const Noise& z : noise_)
      if (z.ack == acks_ && !z.beforeAck && z.intoAnswer == 0) out += z.bytes;
  }
  return out;
}

// One driver connection at a time, each with its own connection to the
// register; the register's bytes wait in a queue that the pace empties.
void LineRelay::run() {
  int driver = -1, reg = -1;
  std::string queue;
  auto nextSend = Clock::now();
  auto drop = [&] {
    if (driver >= 0) ::close(driver);
    if (reg >= 0) ::close(reg);
    driver = reg = -1;
    queue.clear();
  };
  char buf[4096];
  while (!stop_) {
    if (driver < 0) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      driver = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      reg = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a = loopback(registerPort_);
      if (driver < 0 || reg < 0 || ::connect(reg, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        drop();
        continue;
      }
      int one = 1;
      setsockopt(driver, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      setsockopt(reg, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    const long baud = baud_;
    // A byte is reckoned as 10 bits on the line: at 9600 baud a chunk is 9600 / 2000 = 4 bytes,
    // and the next one waits 4 * 10,000,000 / 9600 = 4166 microseconds.
    if (!queue.empty() && Clock::now() >= nextSend) {
      // about 5 ms of the line at a time
      std::size_t chunk = baud > 0 ? std::size_t(std::max(1L, baud / 2000)) : queue.size();
      chunk = std::min(chunk, queue.size());
      // Past the silence limit bytes leave the queue unsent and uncounted, so the driver sees an
      // open line that says nothing.
      std::size_t room = silentAfter_ > toDriverCount_ ? silentAfter_ - toDriverCount_ : 0;
      if (!sendAll(driver, std::string_view(queue).substr(0, std::min(chunk, room)))) {
        drop();
        continue;
      }
      toDriverCount_ += std::min(chunk, room);
      queue.erase(0, chunk);
      if (baud > 0) nextSend = Clock::now() + std::chrono::microseconds(chunk * 10'000'000 / baud);
    }
    int wait = 20;
    if (!queue.empty())
      wait = int(std::clamp<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(nextSend - Clock::now()).count(), 0,
          20));
    pollfd p[2] = {{driver, POLLIN, 0}, {reg, POLLIN, 0}};
    if (::poll(p, 2, wait) <= 0) continue;
    if (p[0].revents) {
      ssize_t n = ::recv(driver, buf, sizeof buf, 0);
      if (n <= 0 || !sendAll(reg, {buf, std::size_t(n)})) {
        drop();
        continue;
      }
    }
    if (p[1].revents) {
      ssize_t n = ::recv(reg, buf, sizeof buf, 0);
      if (n <= 0) {
        drop();
        continue;
      }
      if (queue.empty()) nextSend = std::max(nextSend, Clock::now());
      queue += shape(buf, std::size_t(n));
    }
  }
  drop();
}
