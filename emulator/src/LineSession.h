// The register's side of the line protocol: frames, ACK/NAK, the last
// answer, long operations and their polls, and fault injection; in monitor
// mode (RegisterModel::inText()) the text path instead: every byte echoed,
// the text handed to the model, its answer followed by the prompt "->".
// Lines are numbered by the server; the session keeps each line's decoder,
// text and output.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExecutedLog.h"
#include "RegisterModel.h"
#include "kktwire.h"

namespace kktemu {

struct Faults {
  int delayMs = 0;
  int delayCount = 0;
  int drop = 0;
  int corrupt = 0;
  int nak = 0;
  int refuseNth = 0;  // counts down on every command frame but 00h
  unsigned refuseError = 0;
  bool close = false;
  bool closeMidAnswer = false;
  std::map<uint8_t, int> longMs;  // code -> run time
  bool silent = false;
  int dataFields = 0;  // successful answers carry exactly this many data fields
  int dataFieldsCount = 0;
  int dataFieldWidth = 1;  // padding fields are this many "0"
  std::string noise;       // sent between an ACK and its answer
  int noiseCount = 0;
  int lineBytesPerSec = 0;  // the line's speed out (0: as fast as it takes them)
};

class LineSession {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::string_view kPrompt = "->";

  LineSession(RegisterModel& model, bool verbose) : model_(model), verbose_(verbose) {}

  // full: a line beyond those served; each command frame it sends is
  // refused as busy, unexecuted, and the line then closes.
  void attach(int line, bool full = false);
  void detach(int line);
  void feed(int line, std::string_view bytes, Clock::time_point now);
  // Ends a long operation whose time has come.
  void onTimer(Clock::time_point now);
  std::optional<Clock::time_point> deadline() const;

  // Bytes waiting to go out on a line (the server takes them from here).
  std::string& output(int line) { return lines_[line].out; }
  // The line is to be closed once its output has gone.
  bool closing(int line) const;

  Faults& faults() { return faults_; }
  bool longRunning() const { return long_.has_value(); }
  // The latest kMaxReceived frame bodies and kMaxRaw bytes outside frames.
  static constexpr std::size_t kMaxReceived = 1000;
  static constexpr std::size_t kMaxRaw = 64 * 1024;
  const std::deque<std::string>& received() const { return received_; }
  const std::string& raw() const { return raw_; }
  const ExecutedLog& executed() const { return executed_; }

private:
  struct Line {
    kktwire::Decoder decoder;
    std::string text;  // monitor mode: received, not yet a whole command
    std::string out;
    bool closing = false;
    bool full = false;
  };
  // A command made long runs at its end; a command that prints has run and
  // holds its answer until the printing ends.
  struct LongOp {
    int line;
    kktwire::Command command;
    Clock::time_point end;
    bool polled = false;
    std::optional<std::string> answer;
  };

  void onFrame(int id, Line& l, const std::string& frame, Clock::time_point now);
  // A line beyond those served: its bytes reach neither the register nor its
  // last answer.
  void onFullLine(Line& l, const kktwire::Decoder::Event& e);
  void onControl(Line& l, const kktwire::Decoder::Event& e);
  void onText(Line& l, char b, bool more);
  // Sends an answer frame, subject to the answer faults; a command answer
  // also to drop and close-mid-answer.
  void send(Line& l, std::string frame, bool commandAnswer);
  void ack(Line& l);                       // ACK, then the noise fault's bytes
  void reply(Line& l, std::string frame);  // ACK, then the answer; kept as the last answer
  void finishLong();
  // Runs a checked command, subject to the answer-fields fault.
  Reply execute(const kktwire::Command& c);
  void log(std::string_view what, std::string_view bytes = {}) const;

  RegisterModel& model_;
  bool verbose_;
  Faults faults_;
  std::map<int, Line> lines_;
  std::optional<LongOp> long_;
  std::string lastAnswer_;
  std::deque<std::string> received_;
  std::string raw_;
  ExecutedLog executed_;
};

}  // namespace kktemu
