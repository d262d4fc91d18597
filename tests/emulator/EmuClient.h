// A raw line to an in-process emulator: sends frames and bytes, reads
// single bytes and frames through the codec.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kktemu.h"
#include "kktwire.h"

namespace emutest {

using namespace std::chrono_literals;

// Reads from an fd (socket or pty) with a time limit.
class Line {
public:
  explicit Line(int fd) : fd_(fd) {}
  ~Line() {
    if (fd_ >= 0) ::close(fd_);
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  void send(std::string_view bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void sendCommand(uint8_t code, std::vector<std::string> args = {}, char seq = '!',
                   std::string password = "KWTB") {
    send(kktwire::encodeCommand({std::move(password), seq, code, std::move(args)}));
  }

  // One byte, or nullopt when none came in time (or the peer closed).
  std::optional<char> byte(std::chrono::milliseconds wait = 2000ms) {
    if (pos_ == buf_.size() && !fill(wait)) return std::nullopt;
    return buf_[pos_++];
  }
  // The next event of the decoder (a frame, a bad frame, a control byte).
  kktwire::Decoder::Event event(std::chrono::milliseconds wait = 2000ms) {
    kktwire::Decoder d;
    for (;;) {
      auto b = byte(wait);
      if (!b) return {};
      auto e = d.push(*b);
      if (e.kind != kktwire::Decoder::Kind::None) return e;
    }
  }
  // ACK and then a good answer frame; fails the test otherwise.
  kktwire::Answer answer(std::chrono::milliseconds wait = 2000ms) {
    EXPECT_EQ(byte(wait), std::optional<char>(kktwire::ACK));
    return frameAnswer(wait);
  }
  kktwire::Answer frameAnswer(std::chrono::milliseconds wait = 2000ms) {
    auto e = event(wait);
    EXPECT_EQ(e.kind, kktwire::Decoder::Kind::Frame);
    auto a = kktwire::decodeAnswer(kktwire::bodyOf(e.frame));
    EXPECT_TRUE(a.has_value()) << e.frame;
    lastFrame = e.frame;
    return a.value_or(kktwire::Answer{});
  }
  // True when the peer closed the line (read gives 0).
  bool closedWithin(std::chrono::milliseconds wait) {
    while (pos_ < buf_.size() || fill(wait)) pos_ = buf_.size();
    return eof_;
  }
  // Everything that arrives within wait.
  std::string drain(std::chrono::milliseconds wait) {
    std::string out(buf_.substr(pos_));
    pos_ = buf_.size();
    while (fill(wait)) {
      out += buf_.substr(pos_);
      pos_ = buf_.size();
    }
    return out;
  }
  int fd() const { return fd_; }
  std::string lastFrame;

private:
  bool fill(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, int(wait.count())) <= 0) return false;
    char tmp[4096];
    ssize_t n = ::read(fd_, tmp, sizeof tmp);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    buf_.assign(buf_.substr(pos_));
    pos_ = 0;
    buf_.append(tmp, std::size_t(n));
    return true;
  }
  int fd_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

inline int connectTo(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// A started server on an ephemeral loopback port and one client line.
class EmuTest : public ::testing::Test {
protected:
  explicit EmuTest(kktemu::Options o = {}) : server(std::move(o)) {
    port = server.listenTcp(0);
    server.start();
    line = std::make_unique<Line>(connectTo(port));
  }
  void reconnect() { line = std::make_unique<Line>(connectTo(port)); }

  kktemu::Server server;
  uint16_t port = 0;
  std::unique_ptr<Line> line;
};

// A private directory for a state file, removed after the test.
class StateDirTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kktemu_state_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    file = (dir / "register.state").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string contents() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir;
  std::string file;
};

inline std::string field(const kktwire::Answer& a, std::size_t i) {
  return i < a.fields.size() ? a.fields[i] : std::string("<none>");
}

}  // namespace emutest
