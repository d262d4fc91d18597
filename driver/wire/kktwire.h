// Frame codec shared by the driver and the emulator (docs/wire-protocol.md).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kktwire {

inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ACK = 0x06;
inline constexpr char DLE = 0x10;
inline constexpr char NAK = 0x15;
inline constexpr char ESC = 0x1B;
inline constexpr char FS = 0x1C;

inline constexpr std::size_t kMaxFrame = 50000;  // STX .. last check character
inline constexpr std::size_t kPasswordLength = 4;

inline constexpr char kPollFirst = 0x10;
inline constexpr char kPollStatus = 0x30;      // 10h 30h: "are you done?"
inline constexpr char kPollAfterEsc = 0x36;    // 10h 36h: after an interrupt
inline constexpr char kStatusBusy = 0x30;
inline constexpr char kStatusDone = 0x38;      // bit 08h set

inline constexpr std::uint8_t kCmdLastAnswer = 0x00;
inline constexpr std::uint8_t kCmdConnect = 0x01;

// Sum of the bytes from STX up to and including the first ETX (mod 65536).
std::uint16_t checkSum(std::string_view bytes);
// Four upper-case hex digits: low byte first.
std::string checkChars(std::uint16_t sum);

// STX body ETX and the four check characters.
std::string frame(std::string_view body);

// Escapes binary data for a field (bytes below 20h as DLE, byte + 40h).
std::string escape(std::string_view data);
// Reverses escape(); nullopt for a DLE not followed by 40h..5Fh.
std::optional<std::string> unescape(std::string_view field);

// The fields of a body split at FS, as views into it; out keeps its capacity.
void fieldViews(std::string_view body, std::vector<std::string_view>& out);
std::vector<std::string> splitFields(std::string_view body);
std::string joinFields(const std::vector<std::string>& fields);

// Incremental frame reader. Feed bytes as they arrive; it reports frames,
// single control bytes outside frames, and frames whose check failed.
class Decoder {
public:
  enum class Kind { None, Frame, BadFrame, Overrun, Control };
  struct Event {
    Kind kind = Kind::None;
    std::string frame;  // whole frame for Frame and BadFrame
    char control = 0;   // ACK, NAK, ESC or the second byte of a 10h xx poll
    bool poll = false;  // control came as 10h xx
  };

  // Takes bytes from the front of in up to and including the first one that
  // completes an event, and returns that event (Kind::None when in ran out
  // first). The body of a frame is taken in runs, not byte by byte.
  Event next(std::string_view& in);
  // Takes one byte; returns the event it completes, if any.
  Event push(char byte) {
    std::string_view one(&byte, 1);
    return next(one);
  }
  void reset();
  // Between a frame's STX and its last check character (a lone DLE is not).
  bool inFrame() const { return state_ == State::Body || state_ == State::Check; }
  // In a frame that may still become one (not past kMaxFrame).
  bool receiving() const { return inFrame() && !overrun_; }

private:
  enum class State { Idle, Body, Check, Dle };
  Event step(char byte);
  void takeRun(std::string_view run);
  State state_ = State::Idle;
  std::string buf_;
  int checkLeft_ = 0;
  bool overrun_ = false;
};

// Body of a frame (between STX and ETX); empty view when it is not a frame.
std::string_view bodyOf(std::string_view frame);
bool checkOk(std::string_view frame);

struct Command {
  std::string password;  // 4 bytes
  char seq = ' ';
  std::uint8_t code = 0;
  std::vector<std::string> args;  // raw field texts (escaped data left as is)
};
std::string encodeCommand(const Command& c);
std::optional<Command> decodeCommand(std::string_view body);

struct Answer {
  char seq = '?';
  std::uint8_t code = 0;
  std::vector<std::string> fields;  // index 0 is "SEQ CMD", 1..4 header, 5.. data
};
// Fields that follow the data: count fields of width copies of fill, made in
// the frame itself (no string for each).
struct Padding {
  std::size_t count = 0;
  std::size_t width = 0;
  char fill = '0';
};
std::string encodeAnswer(char seq, std::uint8_t code, unsigned status, unsigned flags,
                         unsigned error, unsigned printer, const std::vector<std::string>& data,
                         Padding padding = {});
std::optional<Answer> decodeAnswer(std::string_view body);
// The same checks, the fields kept as where each ends in body (a's buffer
// is reused) and read as views into it; false when the body is not an
// answer. Views are made when asked for: 4 bytes a field, not 16.
class AnswerView {
public:
  char seq = '?';
  std::uint8_t code = 0;
  std::size_t size() const { return count_; }
  std::string_view field(std::size_t i) const;  // i < size()
  // Room for the fields of a body of this many bytes, made at once.
  void reserve(std::size_t bodyBytes) { ends_.resize(std::max(ends_.size(), bodyBytes + 1)); }
  void clear() {
    count_ = 0;
    body_ = {};
  }

private:
  friend bool viewAnswer(std::string_view body, AnswerView& a);
  std::string_view body_;
  std::vector<std::uint32_t> ends_;
  std::size_t count_ = 0;
};
bool viewAnswer(std::string_view body, AnswerView& a);

std::string hex2(std::uint8_t v);
std::optional<std::uint8_t> parseHex2(std::string_view s);

}  // namespace kktwire
