/*
 * Opens a serial device or a TCP connection and moves bytes over it without blocking longer than a
 * caller's deadline. Both openers end in a Link that owns one non-blocking descriptor, so the
 * later code treats the two kinds almost alike. Received bytes gather in pending_, from which the
 * caller takes them. fill waits for input with ppoll and then reads, while poll and drain take
 * only what has already arrived.
 */
#include "link.h"

#include "kktdrv_errors.h"

#include <fcntl.h>
#include <grp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace kktdrv {

namespace {

constexpr std::size_t kReadChunk = 4096;

struct BaudRate {
  std::string_view text;
  speed_t speed;
  long baud;
};
// The text must match exactly, so "09600" is refused. speed sets the terminal and baud gives the
// byte time, 10,000,000 / 9600 = 1041 microseconds for 9600, so the columns of a row must agree.
constexpr BaudRate kBauds[] = {
    {"300", B300, 300},          {"600", B600, 600},       {"1200", B1200, 1200},
    {"2400", B2400, 2400},       {"4800", B4800, 4800},    {"9600", B9600, 9600},
    {"19200", B19200, 19200},    {"38400", B38400, 38400}, {"57600", B57600, 57600},
    {"115200", B115200, 115200},
};

// Time left until the deadline, for ppoll (zero when past).
timespec remaining(Clock::time_point deadline) {
  auto left = deadline - Clock::now();
  // ppoll rejects a negative time with EINVAL, which waitFd would report as an event instead of a
  // time-out.
  if (left < Clock::duration::zero()) left = Clock::duration::zero();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Waits for events on fd; false on time-out.
bool waitFd(int fd, short events, Clock::time_point deadline, short& revents) {
  for (;;) {
    pollfd p{fd, events, 0};
    // Worked out anew in each round, so signals that interrupt the wait do not extend the
    // deadline.
    timespec ts = remaining(deadline);
    int rc = ppoll(&p, 1, &ts, nullptr);
    if (rc > 0) {
      revents = p.revents;
      return true;
    }
    if (rc == 0) return false;
    if (errno != EINTR) {
      // A failed wait is reported as an event, so that the caller goes on to its own system call
      // and gets the error there.
      revents = POLLERR;
      return true;
    }
  }
}

bool validVariableName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

const char* envDevice(const std::string& name) {
  if (!validVariableName(name)) return nullptr;
  // The name as given comes first, then its upper-case form: "com1" tries KKTDRV_com1, then
  // KKTDRV_COM1. An empty value counts as not set.
  if (const char* v = std::getenv(("KKTDRV_" + name).c_str()); v && *v) return v;
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (const char* v = std::getenv(("KKTDRV_" + upper).c_str()); v && *v) return v;
  return nullptr;
}

}  // namespace

std::string Link::devicePath(const std::string& name) {
  // The environment wins over the COMn rule, so a COM name can be pointed at another device.
  if (const char* dev = envDevice(name)) return dev;
  // COMn: /dev/ttyS(n-1)
  if (name.size() > 3 && name.size() <= 6 && strncasecmp(name.c_str(), "COM", 3) == 0 &&
      std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // The length limit leaves at most three digits, so atoi cannot overflow. COM10 gives
    // /dev/ttyS9, and COM0 gives no path.
    int n = std::atoi(name.c_str() + 3);
    if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
  }
  return {};
}

namespace {

// A name or path for a message: printable ASCII, at most 80 bytes.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, 80));
  for (char& c : out)
    if (c < 0x20 || c > 0x7E) c = '?';
  return out;
}

// What the user is to fix: the port, its device, and for a device the user
// may not open, the group that may.
std::string portDetail(const std::string& rawName, const std::string& rawPath, int err) {
  const std::string name = printable(rawName), path = printable(rawPath);
  if (path.empty()) return name + ": не COMn и нет переменной KKTDRV_" + name;
  std::string why = name + ": " + path;
  struct stat st {};
  if ((err == EACCES || err == EPERM) && ::stat(path.c_str(), &st) == 0) {
    char buf[1024];
    group g{};
    group* found = nullptr;
    // found stays null when the group id has no entry, and the message then goes without a group.
    // The name lies in buf, so it is copied into why here.
    if (getgrgid_r(st.st_gid, &g, buf, sizeof buf, &found) == 0 && found)
      why += std::string(", группа ") + found->gr_name;
  }
  if (err == ENOTTY) why += " - не последовательный порт";
  if (err == EWOULDBLOCK) why += " - открыт другой программой";
  return why;
}

}  // namespace

int Link::openSerial(const std::string& name, const std::string& baud, std::unique_ptr<Link>& link,
                     std::string& why) {
  auto rate = std::find_if(std::begin(kBauds), std::end(kBauds),
                           [&](const BaudRate& b) { return b.text == baud; });
  if (rate == std::end(kBauds)) return KKT_E_BAD_BAUD;
  std::string path = devicePath(name);
  // The error number is passed in because close may overwrite errno. An fd of -1 means there is
  // nothing to close.
  auto refuse = [&](int fd, int rc, int err) {
    if (fd >= 0) ::close(fd);
    why = portDetail(name, path, err);
    return rc;
  };
  if (path.empty()) return refuse(-1, KKT_E_NO_PORT, ENOENT);
  // O_NONBLOCK keeps open from waiting for a carrier signal and stays on for later reads and
  // writes. O_NOCTTY keeps the port from becoming the controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENODEV || err == ENXIO || err == ENOTDIR)
      return refuse(fd, KKT_E_NO_PORT, err);
    return refuse(fd, err == EACCES || err == EPERM ? KKT_E_PORT_DENIED : KKT_E_PORT_BUSY, err);
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return refuse(fd, KKT_E_NO_PORT, ENOTTY);
  // Locked before any setting is changed, so a port in use by another program that takes this lock
  // is not disturbed. The lock goes when the descriptor is closed.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0)  // another program holds the port
    return refuse(fd, KKT_E_PORT_BUSY, EWOULDBLOCK);
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  // With software flow control on, data bytes equal to XON or XOFF would be swallowed by the
  // terminal driver.
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN when empty, 0 only on hang-up
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, rate->speed);
  cfsetospeed(&tio, rate->speed);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return refuse(fd, KKT_E_PORT_BUSY, errno);
  tcflush(fd, TCIOFLUSH);
  // Reached only on success, so a failed open leaves the caller's link as it was.
  link.reset(new Link(fd, false, rate->baud));
  return KKT_OK;
}

int Link::openTcp(const std::string& host, std::int32_t port, Clock::duration timeout,
                  std::unique_ptr<Link>& link, std::string& why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string server = printable(host) + ":" + std::to_string(port);
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) {
    why = server + ": адрес не найден";
    return KKT_E_REFUSED;
  }
  // One deadline for all addresses, counted from after the name lookup, so a long address list
  // does not multiply the timeout.
  const auto deadline = Clock::now() + timeout;
  int fd = -1;
  for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
      short rev = 0;
      int err = 0;
      socklen_t len = sizeof err;
      // A pending connect makes the socket writable when it ends, whether it succeeded or failed;
      // SO_ERROR tells which.
      ok = waitFd(fd, POLLOUT, deadline, rev) &&
           getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    if (!ok) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(list);
  if (fd < 0) {
    why = server + ": отказ или нет ответа";
    return KKT_E_REFUSED;
  }
  int one = 1;
  // Sends short commands at once instead of holding them back to merge with later data.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  link.reset(new Link(fd, true));
  return KKT_OK;
}

Link::~Link() { ::close(fd_); }

int Link::write(std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it SIGPIPE would by
    // default end the whole program.
    ssize_t n = socket_ ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                        : ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return (errno == EPIPE || errno == ECONNRESET || errno == EIO)
                                              ? KKT_E_CLOSED
                                              : KKT_E_WRITE;
    short rev = 0;
    // On a time-out part of the data may already have been sent, so KKT_E_WRITE does not mean that
    // nothing went out.
    if (!waitFd(fd_, POLLOUT, deadline, rev)) return KKT_E_WRITE;
  }
  return KKT_OK;
}

// Reads straight onto the end of pending_, without a copy.
long Link::readNow() {
  for (;;) {
    std::size_t had = pending_.size();
    pending_.resize(had + kReadChunk);
    ssize_t n = ::read(fd_, pending_.data() + had, kReadChunk);
    // Cuts the buffer back to the bytes that really came; after an error or end of stream it has
    // its old length again.
    pending_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;
    return -1;  // end of stream, reset, or a hung-up terminal (EIO)
  }
}

Link::Read Link::fill(Clock::time_point deadline) {
  for (;;) {
    if (Clock::now() >= deadline) return Read::Timeout;  // also while bytes keep coming
    short rev = 0;
    if (!waitFd(fd_, POLLIN, deadline, rev)) return Read::Timeout;
    // POLLHUP and POLLERR are not treated as closed here: the read below first fetches bytes that
    // arrived before the hang-up.
    if (rev & POLLNVAL) return Read::Closed;
    long n = readNow();
    if (n > 0) return Read::Data;
    if (n < 0) return Read::Closed;
  }
}

bool Link::drain() {
  if (!socket_) tcflush(fd_, TCIFLUSH);
  long n;
  do {
    // Cleared in each round so that a long backlog does not pile up in memory.
    pending_.clear();
    n = readNow();
  } while (n > 0);
  pending_.clear();
  return n == 0;
}

bool Link::poll(std::size_t want) {
  // Starting at 1 makes the result true when enough bytes are already pending and nothing is read.
  // Reads come in chunks, so more than want may end up pending: with 4 pending, want 10 and 20
  // arriving, it ends at 24.
  long n = 1;
  while (pending_.size() < want && (n = readNow()) > 0) {
  }
  return n >= 0;
}

std::size_t Link::waitingIn() {
  int n = 0;
  if (ioctl(fd_, FIONREAD, &n) != 0 || n < 0) n = 0;
  // Adds the bytes already read to those still in the kernel; if the kernel cannot tell, its part
  // counts as 0.
  return pending_.size() + static_cast<std::size_t>(n);
}

std::size_t Link::waitingOut() {
  int n = 0;
  if (ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0) n = 0;
  return static_cast<std::size_t>(n);
}

}  // namespace kktdrv
