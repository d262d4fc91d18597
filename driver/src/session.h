// The driver's one connection: link, exchange engine, last command and answer.
#pragma once

#include "kktwire.h"
#include "link.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kktdrv {

enum class ArgKind { Int, Byte, Word, Text, OptText, Secret, Data };

// One argument of a command function, as the caller passed it.
struct Arg {
  ArgKind kind = ArgKind::Int;
  std::int32_t number = 0;
  const char* str = nullptr;
  std::size_t limit = 0;
  const void* data = nullptr;

  static Arg integer(std::int32_t v) { return {ArgKind::Int, v}; }
  static Arg byte(std::int32_t v) { return {ArgKind::Byte, v}; }
  static Arg word(std::int32_t v) { return {ArgKind::Word, v}; }
  static Arg text(const char* p, std::size_t n) { return {ArgKind::Text, 0, p, n, nullptr}; }
  static Arg optText(const char* p, std::size_t n) { return {ArgKind::OptText, 0, p, n, nullptr}; }
  static Arg secret(const char* p, std::size_t n) { return {ArgKind::Secret, 0, p, n}; }
  static Arg binary(const void* p, std::int32_t len) { return {ArgKind::Data, len, nullptr, 0, p}; }
};

// Command codes by function name.
namespace code {
#define KKT_COMMAND(name, c, params, args) inline constexpr std::uint8_t name = c;
#include "kktdrv_commands.h"
}  // namespace code

// Runs a command on the connection and keeps its result as the last error.
int runCommand(std::uint8_t code, std::span<const Arg> args);

// Positions (bit i = argument i) of the secret arguments of a command code.
std::uint64_t secretArgs(std::uint8_t code);

// The frame text with the password (field 0's first four bytes) and the
// secret arguments replaced by '*', its check characters as they were sent.
std::string maskFrame(std::string_view sent);

class Session {
public:
  static Session& get();

  int openTcp(const char* oper, const char* psw, const char* server, std::int32_t port,
              std::int32_t flagOem);
  int openSerial(const char* oper, const char* psw, const char* port, const char* baud,
                 std::int32_t flagOem);
  void close();

  int setTimeouts(std::int64_t answerMs, std::int64_t sendMs);

  // A command with its arguments; code 00h accepts an answer with any SEQ.
  int command(std::uint8_t code, std::span<const Arg> args);
  // Bytes prepared by the caller, answered with any SEQ.
  int sendRaw(const void* bytes, std::int32_t length);

  // The bill acceptor's line (COM3 or COM4 by index 0 or 1), a device of its
  // own: opened when not open on that port, its commands answered as the
  // register's are; CloseDLL closes it too.
  int openBill(std::int32_t portIndex);
  void closeBill() { billLink_.reset(); }
  int billCommand(std::uint8_t code, std::span<const Arg> args);

  int writeRaw(const void* bytes, std::int32_t count, std::int32_t& written);
  int readRaw(void* buffer, std::int32_t count, std::int32_t& got);
  int status(std::int32_t* inQueue, std::int32_t* outQueue);

  // Answer fields (CP866 as received), views into the answer text.
  std::size_t fieldCount() const { return answerView_.size(); }
  std::string_view field(std::size_t i) const { return answerView_.field(i); }
  bool hasCommand() const { return hasCommand_; }
  const std::string& commandText() const { return command_; }
  const std::string& answerText() const { return answer_; }

  // Texts between the caller's code page and the wire's CP866.
  std::string toCaller(std::string_view cp866) const;
  std::string fromCaller(std::string_view text) const;

  std::int32_t lastError = 0;
  // What the last error is about (the port a failed opening names), in the
  // wire's code page; empty when the error carries none.
  std::string errorDetail() const { return detailCode_ == lastError ? detail_ : std::string(); }

  // A call that fails before anything is sent: no frame, no answer.
  int fail(int rc) {
    beginCall();
    return lastError = rc;
  }
  // The password of the following commands (a register that took a new one).
  void setPassword(std::string password) { password_ = std::move(password); }
  // A text argument in the wire's code page, checked as a command's are.
  int wireText(const char* p, std::size_t limit, std::string& out) const {
    return takeText(p, limit, out);
  }

private:
  // Room for the longest answer's fields, made once.
  Session() { answerView_.reserve(kktwire::kMaxFrame); }
  Session(const Session&) = delete;  // the answer's fields view its own text
  Session& operator=(const Session&) = delete;
  void beginCall();
  // Checks a zero-terminated text against its limit and converts it.
  int takeText(const char* p, std::size_t limit, std::string& out) const;
  // Common part of the two openings: arguments, the link, the handshake.
  int openWith(const char* oper, const char* psw, std::int32_t flagOem,
               const std::function<int()>& connect);
  int handshake(const char* oper);
  // The frame of a command; fails on an argument it cannot carry.
  int encode(std::uint8_t code, std::span<const Arg> args, const std::string& password,
             std::string& frame);
  int exchange(std::unique_ptr<Link>& line, const std::string& bytes, bool anySeq, char seq);
  char nextSeq();

  std::unique_ptr<Link> link_;
  std::unique_ptr<Link> billLink_;
  std::int32_t billPort_ = -1;
  int openPort(const char* name, const char* baud, std::unique_ptr<Link>& link);
  // rc, with what it is about kept for the last error's text.
  int withDetail(int rc, const std::string& why);

  std::string password_ = "    ";
  bool oem_ = false;  // the caller's texts are CP1251
  char seq_ = 0x20;
  Clock::duration answerTimeout_ = std::chrono::milliseconds(5000);
  Clock::duration sendTimeout_ = std::chrono::milliseconds(2000);
  bool hasCommand_ = false;
  std::string command_;  // masked
  std::string answer_;
  std::string detail_;
  std::int32_t detailCode_ = 0;
  kktwire::AnswerView answerView_;  // fields are views into answer_
};

}  // namespace kktdrv
