// The line to the register: a TCP stream or a serial device.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kktdrv {

using Clock = std::chrono::steady_clock;

class Link {
public:
  enum class Read { Data, Timeout, Closed };

  // Both return a driver error code and set link on success; a port or
  // server that cannot be reached is named in why ("COM9: /dev/ttyS8",
  // "10.0.0.5:8080: адрес не найден", UTF-8).
  static int openTcp(const std::string& host, std::int32_t port, Clock::duration timeout,
                     std::unique_ptr<Link>& link, std::string& why);
  static int openSerial(const std::string& name, const std::string& baud,
                        std::unique_ptr<Link>& link, std::string& why);
  // Device path for a port name; empty when the name maps to none.
  static std::string devicePath(const std::string& name);

  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Writes all bytes before the deadline: 0, KKT_E_WRITE or KKT_E_CLOSED.
  int write(std::string_view bytes, Clock::time_point deadline);
  // Waits until bytes arrive (appended to pending()) or the deadline passes.
  Read fill(Clock::time_point deadline);
  // Drops everything received so far; false when the peer has closed.
  bool drain();
  // Bytes received and not yet taken.
  std::string& pending() { return pending_; }
  // Reads what has arrived, without waiting, until want bytes are pending;
  // false when the peer has closed.
  bool poll(std::size_t want);
  std::size_t waitingIn();
  std::size_t waitingOut();
  // The time one byte takes on the line (10 bits); a TCP stream is taken
  // as 9600 baud, the speed of a register behind a network adapter.
  Clock::duration byteTime() const { return byteTime_; }

private:
  Link(int fd, bool socket, long baud = 9600)
      : fd_(fd), socket_(socket), byteTime_(std::chrono::microseconds(10'000'000 / baud)) {}
  // Non-blocking read into pending_: >0 bytes, 0 none, -1 closed.
  long readNow();

  int fd_;
  bool socket_;
  Clock::duration byteTime_;
  std::string pending_;
};

}  // namespace kktdrv
