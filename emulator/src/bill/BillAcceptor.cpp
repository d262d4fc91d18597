// The bill acceptor's line: the register's frames (docs/wire-protocol.md)
// on a pseudo-terminal, each good frame ACKed and answered at once.
#include "kktbill.h"

#include "BillModel.h"
#include "Pty.h"
#include "kktwire.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kktemu {

namespace {

// Beyond this many the oldest command is dropped.
constexpr std::size_t kKeptCommands = 1000;

// Reads errno, so call it straight after the failed call.
std::runtime_error sysError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// The line's thread runs loop(), which holds mu while it works on the model, decoder, last and
// received; callers on other threads take mu as well.
struct BillAcceptor::Impl {
  ~Impl() {
    // The thread must be joined before the descriptors close, since it polls and reads them.
    stop();
    for (int fd : {master, slave, wake[0], wake[1]})
      if (fd >= 0) ::close(fd);
  }

  void stop() {
    {
      // Released before join(): the loop takes mu to see stopping, so joining under the lock would
      // deadlock. Without a running thread, as on a second call, this returns at once.
      std::lock_guard lock(mu);
      if (!thread.joinable()) return;
      stopping = true;
    }
    char b = 1;
    // poll() waits without a time limit, so this byte is what gets the loop to look at stopping on
    // a quiet line.
    [[maybe_unused]] auto n = ::write(wake[1], &b, 1);
    thread.join();
  }

  // What the bytes received ask for, answers appended to out.
  void take(std::string_view in, std::string& out) {
    while (!in.empty()) {
      auto ev = decoder.next(in);
      switch (ev.kind) {
        case kktwire::Decoder::Kind::Control:
          // Resends the last answer without running the command again; before the first answer
          // last is empty and nothing goes out.
          if (!ev.poll && ev.control == kktwire::NAK) out += last;
          break;
        case kktwire::Decoder::Kind::BadFrame:
        case kktwire::Decoder::Kind::Overrun:
          out += kktwire::NAK;
          break;
        case kktwire::Decoder::Kind::Frame: {
          std::string_view body = kktwire::bodyOf(ev.frame);
          // Stored before decoding, so commands that fail to decode are kept too.
          received.emplace_back(body);
          if (received.size() > kKeptCommands) received.pop_front();
          out += kktwire::ACK;
          auto cmd = kktwire::decodeCommand(body);
          if (!cmd) {
            // There is no sequence number or code to echo, so '?' and 0 stand in.
            last = kktwire::encodeAnswer('?', 0, unsigned(model.state()), 0, 1, 0, {});
          } else {
            // Runs first, so that the state in the answer is the one after the command.
            Reply r = model.run(cmd->code, cmd->args, BillModel::Clock::now());
            last = kktwire::encodeAnswer(cmd->seq, cmd->code, unsigned(model.state()), 0,
                                         r.error, 0, r.data);
          }
          out += last;
          break;
        }
        case kktwire::Decoder::Kind::None:
          break;
      }
    }
  }

  void loop() {
    std::string out;
    for (;;) {
      // POLLOUT is asked for only with output left over, or poll() would keep returning at once on
      // a writable line.
      pollfd fds[2] = {{wake[0], POLLIN, 0}, {master, short(POLLIN | (out.empty() ? 0 : POLLOUT)), 0}};
      ::poll(fds, 2, -1);
      // Taken after poll(), so offer() and snapshot() need not wait for traffic.
      std::lock_guard lock(mu);
      if (stopping) return;
      char buf[4096];
      for (;;) {
        // Reads until nothing is left, which relies on a non-blocking master: a blocking read
        // would wait with mu held.
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        take(std::string_view(buf, std::size_t(n)), out);
      }
      while (!out.empty()) {
        ssize_t n = ::write(master, out.data(), out.size());
        // What could not be written stays in out for the next round.
        if (n <= 0) break;
        out.erase(0, std::size_t(n));
      }
    }
  }

  mutable std::mutex mu;
  BillModel model;
  kktwire::Decoder decoder;
  std::string last;  // the last answer frame, for a NAK
  std::deque<std::string> received;
  std::thread thread;
  bool stopping = false;
  int master = -1;
  int slave = -1;  // held open so the master never sees a hang-up
  int wake[2] = {-1, -1};
};

BillAcceptor::BillAcceptor() : impl_(std::make_unique<Impl>()) {
  if (pipe2(impl_->wake, O_NONBLOCK | O_CLOEXEC) != 0) throw sysError("pipe");
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
BillAcceptor::~BillAcceptor() = default;

std::string BillAcceptor::openPty() {
  // stop() leaves master set, so a stopped acceptor cannot be opened again.
  if (impl_->master >= 0) throw std::runtime_error("the bill acceptor serves already");
  Pty pty = openRawPty();
  impl_->master = pty.master;
  impl_->slave = pty.slave;
  // Started last, because the loop reads master without a lock in its first poll().
  impl_->thread = std::thread([this] { impl_->loop(); });
  return pty.path;
}

void BillAcceptor::stop() { impl_->stop(); }

void BillAcceptor::offer(int code) {
  std::lock_guard lock(impl_->mu);
  impl_->model.offer(code);
}

BillSnapshot BillAcceptor::snapshot() const {
  // One lock over all the reads, so the values belong to the same moment.
  std::lock_guard lock(impl_->mu);
  const BillModel& m = impl_->model;
  return {m.changeMode(), m.mask(), m.limit(), m.taken(), m.state(), m.billCode(), m.offered()};
}

std::vector<std::string> BillAcceptor::receivedCommands() const {
  std::lock_guard lock(impl_->mu);
  return {impl_->received.begin(), impl_->received.end()};
}

}  // namespace kktemu
