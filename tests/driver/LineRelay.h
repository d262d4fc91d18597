// A line between the driver and a register on a loopback TCP port: bytes
// pass both ways, the register's side can carry noise around its ACKs and be
// paced at a line's speed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LineRelay {
public:
  // Bytes put on the register's side of the line.
  struct Noise {
    int ack = 0;  // at the ack-th ACK of the connection (1 = the opening's)
    std::string bytes;
    bool beforeAck = false;      // in front of that ACK, else behind it
    std::size_t intoAnswer = 0;  // behind it: after this many more bytes of the register's
  };

  explicit LineRelay(std::uint16_t registerPort);
  ~LineRelay();
  LineRelay(const LineRelay&) = delete;
  LineRelay& operator=(const LineRelay&) = delete;

  std::uint16_t port() const { return port_; }
  void addNoise(Noise n);
  // The register's bytes reach the driver at most this fast (0: at once).
  void pace(long baud) { baud_ = baud; }
  // After this many bytes more the register's side goes silent.
  void silenceAfter(std::size_t bytes) { silentAfter_ = bytes; }
  std::size_t relayedToDriver() const { return toDriverCount_; }

private:
  void run();
  // The register's bytes with the noise laid in.
  std::string shape(const char* data, std::size_t n);

  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t registerPort_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<long> baud_{0};
  std::atomic<std::size_t> silentAfter_{SIZE_MAX};
  std::atomic<std::size_t> toDriverCount_{0};
  std::mutex mutex_;
  std::vector<Noise> noise_;
  int acks_ = 0;
  std::thread thread_;
};
