// A register stand-in for driver tests: answers each command frame by a
// script, over a loopback TCP listener or the master side of a pty.
#pragma once

#include "kktwire.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class ScriptedPeer {
public:
  enum class Line { Tcp, Pty };

  // What a script step may do on the line.
  class Io {
  public:
    void send(std::string_view bytes);
    // One byte per gap; stops when the peer stops or the line closes.
    void trickle(std::string_view bytes, std::chrono::milliseconds gap);
    // The same chunk again and again until the peer stops or the line closes.
    void flood(std::string_view chunk, std::chrono::milliseconds gap);
    void close();
    // A good answer to cmd with data fields (sent and kept for a NAK).
    void answer(const kktwire::Command& cmd, const std::vector<std::string>& data = {},
                unsigned error = 0);
    bool stopping() const;

  private:
    friend class ScriptedPeer;
    explicit Io(ScriptedPeer& p) : peer_(p) {}
    bool sendOk(std::string_view bytes);
    ScriptedPeer& peer_;
  };

  using Step = std::function<void(Io&, const kktwire::Command&)>;

  explicit ScriptedPeer(Line line = Line::Tcp);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  std::uint16_t port() const { return port_; }
  const std::string& ptyPath() const { return ptyPath_; }

  // Script for a command code (default: a good answer with no data).
  void on(std::uint8_t code, Step step);
  // Script for a lone NAK (default: the last answer again).
  void onNak(std::function<void(Io&)> step);

  std::vector<std::string> frames() const;              // frames received
  std::vector<kktwire::Command> commands() const;       // decoded command frames
  std::vector<kktwire::Command> commands(std::uint8_t code) const;
  std::string raw() const;                              // every byte received
  int badFrames() const { return badFrames_; }          // frames with bad checks
  int accepted() const { return accepted_; }            // connections accepted

  static std::string answerFrame(const kktwire::Command& cmd, const std::vector<std::string>& data = {},
                                 unsigned error = 0);

private:
  void run();
  void handle(const kktwire::Decoder::Event& ev);
  void dropConnection();

  Line line_;
  int listenFd_ = -1;
  int conn_ = -1;
  int ptyMaster_ = -1;
  int ptySlaveKeep_ = -1;
  std::uint16_t port_ = 0;
  std::string ptyPath_;
  std::atomic<bool> stop_{false};
  std::atomic<int> badFrames_{0};
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::map<std::uint8_t, Step> steps_;
  std::function<void(Io&)> nakStep_;
  std::vector<std::string> frames_;
  std::string raw_;
  std::string lastAnswer_;
  kktwire::Decoder decoder_;
  std::thread thread_;
};
