/*
 * Plays the register's side of the line for driver tests, over loopback TCP or the master of a
 * pseudo-terminal. A thread started by the constructor reads bytes, pushes them through the frame
 * decoder and passes the events to handle, which records a frame and runs the script set for its
 * command code, or sends a plain good answer. Scripts run on that same thread and write through
 * Io, so a long step holds back reading. The mutex guards the scripts and recorded traffic shared
 * with the test's thread; the connection belongs to the peer's thread until the destructor has
 * joined it.
 */
#include "ScriptedPeer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

using namespace std::chrono_literals;

std::string ScriptedPeer::answerFrame(const kktwire::Command& cmd,
                                      const std::vector<std::string>& data, unsigned error) {
  return kktwire::encodeAnswer(cmd.seq, cmd.code, 1, 0, error, 0, data);
}

ScriptedPeer::ScriptedPeer(Line line) : line_(line) {
  if (line == Line::Tcp) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is left 0, so the system picks a free one at bind and getsockname reads it back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      throw std::runtime_error("scripted peer: cannot listen");
    port_ = ntohs(a.sin_port);
  } else {
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // The slave descriptor is kept open too, so the master does not see a hang-up while the driver
    // has the port closed.
    if (openpty(&ptyMaster_, &ptySlaveKeep_, name, &raw, nullptr) != 0)
      throw std::runtime_error("scripted peer: no pty");
    ptyPath_ = name;
    conn_ = ptyMaster_;
    // Without blocking, a full line gives EAGAIN and sendOk can look at stop_ again.
    fcntl(ptyMaster_, F_SETFL, fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
  }
  // Started last, because run() uses the descriptors set above.
  thread_ = std::thread([this] { run(); });
}

ScriptedPeer::~ScriptedPeer() {
  stop_ = true;
  thread_.join();
  // On a pty conn_ is the same descriptor as ptyMaster_, which is closed below; closing it here as
  // well would close it twice.
  if (line_ == Line::Tcp && conn_ >= 0) ::close(conn_);
  if (listenFd_ >= 0) ::close(listenFd_);
  if (ptyMaster_ >= 0) ::close(ptyMaster_);
  if (ptySlaveKeep_ >= 0) ::close(ptySlaveKeep_);
}

void ScriptedPeer::on(std::uint8_t code, Step step) {
  std::lock_guard lock(mutex_);
  steps_[code] = std::move(step);
}

void ScriptedPeer::onNak(std::function<void(Io&)> step) {
  std::lock_guard lock(mutex_);
  nakStep_ = std::move(step);
}

std::vector<std::string> ScriptedPeer::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

// frames() returns a copy made under the lock, so decoding runs without it. Frames that do not
// decode are left out, so the result can be shorter than frames().
std::vector<kktwire::Command> ScriptedPeer::commands() const {
  std::vector<kktwire::Command> out;
  for (const auto& f : frames())
    if (auto c = kktwire::decodeCommand(kktwire::bodyOf(f))) out.push_back(*c);
  return out;
}

std::vector<kktwire::Command> ScriptedPeer::commands(std::uint8_t code) const {
  std::vector<kktwire::Command> out;
  for (auto& c : commands())
    if (c.code == code) out.push_back(c);
  return out;
}

std::string ScriptedPeer::raw() const {
  std::lock_guard lock(mutex_);
  return raw_;
}

void ScriptedPeer::dropConnection() {
  if (line_ == Line::Tcp) {
    if (conn_ >= 0) ::close(conn_);
    conn_ = -1;
  } else {
    // closing both sides of the pty hangs up the driver's end
    if (ptySlaveKeep_ >= 0) ::close(ptySlaveKeep_);
    ptySlaveKeep_ = -1;
    if (ptyMaster_ >= 0) ::close(ptyMaster_);
    ptyMaster_ = conn_ = -1;
  }
}

void ScriptedPeer::run() {
  char buf[4096];
  while (!stop_) {
    if (conn_ < 0) {
      if (line_ == Line::Pty) {
        std::this_thread::sleep_for(10ms);
        continue;
      }
      pollfd p{listenFd_, POLLIN, 0};
      // The 20 ms limit bounds how long the destructor waits for the thread to notice stop_.
      if (::poll(&p, 1, 20) > 0) {
        conn_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        int one = 1;
        setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Half a frame from the previous connection must not run into the first bytes of this one.
        decoder_.reset();
        ++accepted_;
      }
      continue;
    }
    pollfd p{conn_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::read(conn_, buf, sizeof buf);
    if (n <= 0) {
      if (line_ == Line::Tcp) dropConnection();
      else std::this_thread::sleep_for(10ms);  // no slave open at the moment
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      raw_.append(buf, static_cast<std::size_t>(n));
    }
    // A step may close the connection, so conn_ is tested for each byte and the rest of the buffer
    // is then dropped.
    for (ssize_t i = 0; i < n && conn_ >= 0 && !stop_; ++i) handle(decoder_.push(buf[i]));
  }
}

// Steps are copied under the lock and called after it is released, so a step may itself call on()
// or frames() without a deadlock.
void ScriptedPeer::handle(const kktwire::Decoder::Event& ev) {
  Io io(*this);
  using Kind = kktwire::Decoder::Kind;
  if (ev.kind == Kind::BadFrame || ev.kind == Kind::Overrun) ++badFrames_;
  if (ev.kind == Kind::Control && !ev.poll && ev.control == kktwire::NAK) {
    std::function<void(Io&)> step;
    {
      std::lock_guard lock(mutex_);
      step = nakStep_;
    }
    if (step) step(io);
    else io.send(lastAnswer_);
    return;
  }
  if (ev.kind != Kind::Frame) return;
  Step step;
  {
    std::lock_guard lock(mutex_);
    frames_.push_back(ev.frame);
  }
  auto cmd = kktwire::decodeCommand(kktwire::bodyOf(ev.frame));
  if (!cmd) return;
  {
    std::lock_guard lock(mutex_);
    if (auto it = steps_.find(cmd->code); it != steps_.end()) step = it->second;
  }
  if (step) step(io, *cmd);
  else io.answer(*cmd);
}

bool ScriptedPeer::Io::stopping() const { return peer_.stop_ || peer_.conn_ < 0; }

bool ScriptedPeer::Io::sendOk(std::string_view bytes) {
  while (!bytes.empty() && peer_.conn_ >= 0 && !peer_.stop_) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
    ssize_t n = peer_.line_ == Line::Tcp
                    ? ::send(peer_.conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                    : ::write(peer_.conn_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // Waits up to 20 ms for room, then the loop tests stop_ and conn_ again.
      pollfd p{peer_.conn_, POLLOUT, 0};
      ::poll(&p, 1, 20);
      continue;
    }
    return false;
  }
  return bytes.empty();
}

void ScriptedPeer::Io::send(std::string_view bytes) { sendOk(bytes); }

void ScriptedPeer::Io::trickle(std::string_view bytes, std::chrono::milliseconds gap) {
  for (char c : bytes) {
    if (stopping() || !sendOk(std::string_view(&c, 1))) return;
    std::this_thread::sleep_for(gap);
  }
}

void ScriptedPeer::Io::flood(std::string_view chunk, std::chrono::milliseconds gap) {
  while (!stopping() && sendOk(chunk)) std::this_thread::sleep_for(gap);
}

void ScriptedPeer::Io::close() { peer_.dropConnection(); }

void ScriptedPeer::Io::answer(const kktwire::Command& cmd, const std::vector<std::string>& data,
                              unsigned error) {
  // Kept so that the default reply to a NAK can repeat it; bytes sent through send, trickle or
  // flood alone are not kept.
  peer_.lastAnswer_ = answerFrame(cmd, data, error);
  send(peer_.lastAnswer_);
}
