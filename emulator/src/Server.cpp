/*
 * Serves one emulated register over TCP and a pseudo-terminal from a single background thread. The
 * thread polls the descriptors, hands received bytes to the session, which works on the shared
 * model, and sends out whatever the session has queued for each line. The public methods may run
 * on other threads: they take the same mutex, which the thread lets go only around its poll, so
 * they act between two turns of the loop. A byte written to a pipe wakes the poll when something
 * it was built from has changed. Stopping joins the thread first and then writes the state still
 * waiting to be saved.
 */
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "LineSession.h"
#include "Pty.h"
#include "RegisterModel.h"
#include "areas/ProgrammingArea.h"
#include "areas/MonitorArea.h"
#include "areas/NonFiscalArea.h"
#include "kktemu.h"

namespace kktemu {

namespace {

// A line whose peer does not take its answers is not read further.
constexpr std::size_t kMaxPendingOut = 64 * 1024;
// TCP clients served at once; one more is refused as busy at its first
// command and closed. Of those waiting for their refusal the oldest is
// closed when as many again wait.
constexpr std::size_t kMaxClients = 64;

// Reads errno at the moment of the call, so it has to come before any other system call that could
// overwrite the cause.
std::runtime_error sysError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}


// Resets the caller's variable to -1, so closing the same descriptor twice does nothing the second
// time and cannot hit a number the system has since given to something else.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

struct Server::Impl {
  // One end of the line: the TCP client or the pty master.
  struct Endpoint {
    // -1 marks a closed end. In the two client lists such an entry stays in place until
    // forgetClosed() removes it.
    int fd = -1;
    // The key under which the session keeps this line's input and output. attach() gives a new one
    // each time, so nothing left from an earlier connection can reach a later one.
    int line = 0;
    bool socket = false;
    LineSession::Clock::time_point nextByte{};  // a slow line's next byte goes then
  };

  // The pipe is the last thing set up. When it fails the destructor does not run, but at that
  // point no descriptor has been opened that would need closing.
  explicit Impl(Options o)
      : options(std::move(o)),
        model(options.password, options.stateFile, options.inspectorPassword, options.serialNumber),
        session(model, options.verbose) {
    model.setLineMs(options.lineMs);
    if (options.jumper) model.area<MonitorArea>().setJumper(true);
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) throw sysError("pipe");
  }
  ~Impl() {
    closeFd(listenFd);
    for (auto* list : {&clients, &refused})
      for (Endpoint& c : *list) closeFd(c.fd);
    closeFd(pty.fd);
    closeFd(ptySlave);
    closeFd(wake[0]);
    closeFd(wake[1]);
  }

  // The result may be ignored: the pipe does not block, and when it is full a wake-up is already
  // waiting to be read.
  void poke() {
    char b = 1;
    [[maybe_unused]] auto n = ::write(wake[1], &b, 1);
  }

  // full marks a line beyond the client limit, which the session is to refuse. An end still open
  // is dropped first, which is how a second openPty() replaces the earlier terminal.
  void attach(Endpoint& e, int fd, bool socket, bool full = false) {
    if (e.fd >= 0) drop(e);
    e.fd = fd;
    e.socket = socket;
    e.line = nextLine++;
    session.attach(e.line, full);
  }

  // Leaves the entry in its list with fd -1, because the loop may still hold a pointer to it
  // during this turn.
  void drop(Endpoint& e) {
    session.detach(e.line);
    closeFd(e.fd);
  }

  // Takes every connection waiting, each a line of its own.
  void acceptClients() {
    // Runs until accept4 fails, normally because no connection is left. The listening socket does
    // not block, so the last call returns instead of holding up the other lines.
    for (;;) {
      int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      // An answer follows its ACK at once or after a long operation: neither
      // may wait for the peer to acknowledge what went before.
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // With a limit of 64, connections 1 to 64 are served and 65 to 128 wait for their refusal;
      // number 129 pushes out the oldest of those waiting. Closed entries were removed just
      // before, so they take up no place.
      if (clients.size() < kMaxClients) {
        attach(clients.emplace_back(), fd, true);
        continue;
      }
      if (refused.size() == kMaxClients) {
        drop(refused.front());
        refused.pop_front();
      }
      attach(refused.emplace_back(), fd, true, true);
    }
  }

  // Erasing from a deque invalidates pointers into it, so this may run only when the loop is done
  // with its list of lines for the turn.
  void forgetClosed() {
    for (auto* list : {&clients, &refused})
      std::erase_if(*list, [](const Endpoint& c) { return c.fd < 0; });
  }

  void readFrom(Endpoint& e) {
    char buf[4096];
    // The limit is checked before each read, so output can pass it by what one read of up to 4096
    // bytes brings about. The rest of the input stays in the kernel until the peer takes its
    // answers.
    while (session.output(e.line).size() < kMaxPendingOut) {
      ssize_t n = ::read(e.fd, buf, sizeof buf);
      if (n > 0) {
        if (!e.socket && !runsAt(ptySlave, model.state().baud)) {
          // sent at another speed than the register's: noise, as on a real line
          if (options.verbose)
            std::cerr << "kktemu: " << n << " bytes at another line speed than "
                      << model.state().baud << ", not understood\n";
          continue;
        }
        session.feed(e.line, std::string_view(buf, std::size_t(n)), LineSession::Clock::now());
        continue;
      }
      // Nothing more to read for now. After an interrupted read the bytes are still there, and the
      // next poll reports them again.
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
      // The peer closed. A pty with no slave open reads EIO; we hold the
      // slave open, so this is a socket.
      if (e.socket) drop(e);
      return;
    }
  }

  // Sends what is queued until it is gone, the descriptor would block or a slow line's next byte
  // is not yet due. Only with the queue empty does it look at whether the session wants the line
  // closed, so a final answer goes out before the close.
  void flush(Endpoint& e) {
    // A read earlier in the same turn may have dropped this end, and its line number is then no
    // longer attached to the session.
    if (e.fd < 0) return;
    std::string& out = session.output(e.line);
    const int rate = session.faults().lineBytesPerSec;
    while (!out.empty()) {
      std::size_t size = out.size();
      if (rate > 0) {  // a slow line: one byte at a time, at its rate
        const auto now = LineSession::Clock::now();
        if (now < e.nextByte) return;
        size = 1;
        // At 100 bytes per second the next byte may go 10000 microseconds after this one. The
        // loop's timeout takes this time into account, so the poll wakes up for it.
        e.nextByte = now + std::chrono::microseconds(1000000 / rate);
      }
      ssize_t n =
          e.socket ? ::send(e.fd, out.data(), size, MSG_NOSIGNAL) : ::write(e.fd, out.data(), size);
      if (n > 0) {
        out.erase(0, std::size_t(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        return;
      } else {
        if (e.socket) drop(e);
        return;
      }
    }
    if (!session.closing(e.line)) return;
    if (e.socket) {
      char buf[4096];
      while (::read(e.fd, buf, sizeof buf) > 0) {
      }  // unread input would turn the close into a reset
      drop(e);
    } else {
      // A pseudo-terminal cannot be hung up for its user: cut the line,
      // forget what was half received, keep the device.
      session.detach(e.line);
      // The new number starts the line afresh while fd stays open, so the user's side of the
      // terminal notices no hang-up.
      e.line = nextLine++;
      session.attach(e.line);
    }
  }

  // One turn goes in a fixed order: wait, read, run timers, save, send, forget closed ends,
  // accept. Sending comes after reading and timers so that what they queue leaves in the same
  // turn.
  void loop() {
    std::unique_lock lock(mu);
    while (!stopping) {
      // Built anew each turn, since clients, the listening socket, the terminal and the amount of
      // pending output may all have changed since the last one.
      std::vector<pollfd> fds{{wake[0], POLLIN, 0}};
      if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
      std::vector<Endpoint*> lines;  // in the order of fds, after the first two
      for (auto* list : {&clients, &refused})
        for (Endpoint& c : *list) lines.push_back(&c);
      if (pty.fd >= 0) lines.push_back(&pty);
      const bool slow = session.faults().lineBytesPerSec > 0;
      std::optional<LineSession::Clock::time_point> nextByte;
      for (Endpoint* e : lines) {
        const std::string& out = session.output(e->line);
        // a slow line's bytes go by the clock, not when the socket can take them
        short events =
            (out.size() < kMaxPendingOut ? POLLIN : 0) | (out.empty() || slow ? 0 : POLLOUT);
        fds.push_back({e->fd, events, 0});
        if (slow && !out.empty()) nextByte = std::min(nextByte.value_or(e->nextByte), e->nextByte);
      }
      int timeout = -1;
      for (auto d : {session.deadline(), model.saveDeadline(), nextByte}) {
        if (!d) continue;
        // Rounded up, because rounding down would turn the last 0.3 ms into a timeout of 0 and
        // spin until the deadline. A deadline already past gives 0, and with no deadline at all
        // the timeout stays -1 and poll waits for an event.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*d - LineSession::Clock::now());
        int ms = int(std::max<long long>(0, left.count()));
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
      }
      // The only place where other threads get the mutex while the loop runs. The pointers in
      // lines stay good meanwhile, since only this thread adds to or removes from the client
      // lists.
      lock.unlock();
      ::poll(fds.data(), fds.size(), timeout);
      lock.lock();
      if (stopping) break;
      char buf[64];
      while (::read(wake[0], buf, sizeof buf) > 0) {
      }
      // The lines sit at the end of fds. With a listening socket and three lines there are 5
      // entries and the first line is at 2; without the socket it is at 1.
      const std::size_t first = fds.size() - lines.size();
      for (std::size_t i = first; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(*lines[i - first]);
      session.onTimer(LineSession::Clock::now());
      if (auto d = model.saveDeadline(); d && LineSession::Clock::now() >= *d) model.flushState();
      // Goes over every line, not just those poll found writable: an answer may have been queued a
      // moment ago, and a slow line never asks for POLLOUT.
      for (Endpoint* e : lines) flush(*e);
      forgetClosed();
      // after the reads: a client accepted now was in no poll set
      if (fds.size() > 1 && fds[1].fd == listenFd && fds[1].revents & POLLIN) acceptClients();
    }
  }

  // The order of these members matters: the model is built from options and the session from the
  // model, and members are built in the order they are declared.
  Options options;
  RegisterModel model;
  LineSession session;
  mutable std::mutex mu;
  std::thread thread;
  bool stopping = false;
  int wake[2] = {-1, -1};
  int listenFd = -1;
  std::deque<Endpoint> clients;
  std::deque<Endpoint> refused;  // beyond kMaxClients, until their refusal
  Endpoint pty;
  int ptySlave = -1;  // held open so the master never sees a hang-up
  int nextLine = 1;
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The thread must be joined before Impl goes, as it uses Impl's members and destroying a joinable
// std::thread ends the program.
Server::~Server() { stop(); }

// Returns the port really bound, so port 0 lets the system choose one and the caller learns which.
// Only the first address the name resolves to is tried. Resolving and binding happen without the
// mutex, so a slow name lookup does not hold up the lines already served.
uint16_t Server::listenTcp(uint16_t port, const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0)
    throw std::runtime_error("cannot resolve " + host + ": " + gai_strerror(rc));
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, freeaddrinfo);
  int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw sysError("socket");
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    // Built before the close, which could change errno.
    auto err = sysError("cannot listen on " + host + ":" + std::to_string(port));
    ::close(fd);
    throw err;
  }
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  uint16_t bound = ntohs(addr.ss_family == AF_INET6
                             ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                             : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  std::lock_guard lock(impl_->mu);
  // A second call replaces the earlier listening socket; clients already accepted keep their
  // connections.
  closeFd(impl_->listenFd);
  impl_->listenFd = fd;
  impl_->poke();
  return bound;
}

std::string Server::openPty() {
  std::unique_lock lock(impl_->mu);
  const std::string baud = impl_->model.state().baud;
  // The speed is copied out under the mutex, and the terminal is then opened without it so that
  // the loop can go on.
  lock.unlock();
  Pty pty = openRawPty(baud);
  lock.lock();
  impl_->attach(impl_->pty, pty.master, false);
  closeFd(impl_->ptySlave);
  impl_->ptySlave = pty.slave;
  impl_->poke();
  return pty.path;
}

// Does nothing while the thread exists. After a stop() it can be called again, which is why
// stopping is reset.
void Server::start() {
  std::lock_guard lock(impl_->mu);
  if (impl_->thread.joinable()) return;
  impl_->stopping = false;
  impl_->thread = std::thread([this] { impl_->loop(); });
}

void Server::stop() {
  {
    std::lock_guard lock(impl_->mu);
    if (!impl_->thread.joinable()) return;
    impl_->stopping = true;
    impl_->poke();
  }
  // Joined without the mutex, since the loop needs it to get out of its poll and see stopping.
  impl_->thread.join();
  std::lock_guard lock(impl_->mu);
  impl_->model.flushState();  // what waited is written before a stop returns
}

void Server::delayAnswers(int ms, int count) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().delayMs = ms;
  impl_->session.faults().delayCount = count;
}

void Server::dropAnswers(int count) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().drop = count;
}

void Server::corruptAnswers(int count) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().corrupt = count;
}

void Server::nakCommands(int count) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().nak = count;
}

void Server::refuseCommand(int nth, int errorCode) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().refuseNth = nth;
  impl_->session.faults().refuseError = unsigned(errorCode);
}

void Server::closeConnection(bool midAnswer) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().close = true;
  impl_->session.faults().closeMidAnswer = midAnswer;
}

// A time of 0 or less takes the command's entry out again.
void Server::makeLong(uint8_t code, int ms) {
  std::lock_guard lock(impl_->mu);
  auto& m = impl_->session.faults().longMs;
  if (ms > 0) m[code] = ms;
  else m.erase(code);
}

void Server::silence(bool on) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().silent = on;
}

void Server::answerDataFields(int fields, int count, int width) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().dataFields = std::max(0, fields);
  impl_->session.faults().dataFieldWidth = std::clamp(width, 1, 1000);
  impl_->session.faults().dataFieldsCount = count;
}

void Server::noiseAfterAck(const std::string& bytes, int count) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().noise = bytes;
  impl_->session.faults().noiseCount = count;
}

void Server::slowLine(int bytesPerSecond) {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults().lineBytesPerSec = std::max(0, bytesPerSecond);
  // The loop may be asleep with a timeout worked out for the old rate.
  impl_->poke();
}

void Server::clearFaults() {
  std::lock_guard lock(impl_->mu);
  impl_->session.faults() = Faults{};
}

std::vector<Executed> Server::executed(uint64_t first) const {
  std::lock_guard lock(impl_->mu);
  return impl_->session.executed().since(first);
}

uint64_t Server::executedCount() const {
  std::lock_guard lock(impl_->mu);
  return impl_->session.executed().count();
}

void Server::setLineMs(int ms) {
  std::lock_guard lock(impl_->mu);
  impl_->model.setLineMs(ms);
}

// Three zeros go back to the host's date.
void Server::setDate(int year, int month, int day) {
  std::lock_guard lock(impl_->mu);
  if (year == 0 && month == 0 && day == 0) impl_->model.clock().useHostDate();
  else impl_->model.clock().setDate(year, month, day);
}

void Server::setJumper(bool on) {
  std::lock_guard lock(impl_->mu);
  impl_->model.area<MonitorArea>().setJumper(on);
}

Snapshot Server::snapshot() const {
  std::lock_guard lock(impl_->mu);
  const RegisterState& s = impl_->model.state();
  Snapshot out;
  out.operatorName = s.operatorName;
  out.baud = s.baud;
  out.fiveWire = s.fiveWire;
  out.dateTimeInCommand = s.dateTimeInCommand;
  // -1 stands for a setting that no command has made yet.
  out.drawerEnable = s.drawerEnable.value_or(-1);
  out.sessions = s.sessions;
  out.commands = s.commands;
  out.monitorMode = s.monitorMode;
  out.longRunning = impl_->session.longRunning();
  out.shiftOpen = s.shift.open;
  out.shiftNumber = s.shift.number;
  out.cash = s.shift.drawer;
  out.documentOpen = impl_->model.receipt().open();
  out.documentState = stateName(impl_->model.receipt().state());
  out.registrations = s.fm.registrations();
  out.lastDocument = s.shift.lastDocument;
  const Programming& p = impl_->model.area<ProgrammingArea>().programming();
  out.drawerOpenings = p.drawerOpenings;
  out.display = fromCp866(p.display);
  std::copy(p.presenter.begin(), p.presenter.end(), out.presenter);
  out.group = p.group;
  out.groupOperator = fromCp866(p.groupOperator);
  out.graphWidth = p.graphHeader.width;
  out.graphHeight = p.graphHeader.height;
  out.graphDots = p.graphHeader.dots;
  return out;
}

std::vector<std::string> Server::receivedCommands() const {
  std::lock_guard lock(impl_->mu);
  const auto& received = impl_->session.received();
  return {received.begin(), received.end()};
}

std::string Server::receivedRaw() const {
  std::lock_guard lock(impl_->mu);
  return impl_->session.raw();
}

std::vector<std::string> Server::printed() const {
  std::lock_guard lock(impl_->mu);
  return impl_->model.tape().lines();
}

std::string Server::lastFreeDocument() const {
  std::lock_guard lock(impl_->mu);
  return impl_->model.area<NonFiscalArea>().lastFreeDocument();
}

std::vector<uint8_t> Server::fiscalMemory() const {
  std::lock_guard lock(impl_->mu);
  const RegisterState& s = impl_->model.state();
  return s.fm.dump(s.serialNumber);
}

}  // namespace kktemu
