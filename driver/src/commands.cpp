// The command functions of kktdrv_commands.h, one runner for all rows.
#include "kktdrv.h"
#include "kktdrv_answer_names.h"
#include "kktdrv_errors.h"
#include "kktwire.h"
#include "picture.h"
#include "session.h"

#include <array>
#include <charconv>
#include <ctime>

namespace kktdrv {

// Takes the arguments by value and sizes the array from their count, so an empty list gives an
// empty array. Used as a temporary in a call, the array lives until that call returns, which is
// what the span parameter of runCommand relies on.
template <class... A>
std::array<Arg, sizeof...(A)> makeArgs(A... a) {
  return {a...};
}

namespace {

constexpr std::uint64_t secretBits() { return 0; }
// Bit i stands for argument i, counted from 0: each step puts its own flag in bit 0 and shifts the
// rest up. For (Int, Secret, Text) the inner call on (Secret, Text) gives 1, so the result is 0 |
// 1 << 1 = 2.
template <class... K>
constexpr std::uint64_t secretBits(ArgKind first, K... rest) {
  return (first == ArgKind::Secret ? 1u : 0u) | (secretBits(rest...) << 1);
}

// What a command the register took changes in the connection itself.
void afterSuccess(Session& s, std::uint8_t c, std::span<const Arg> args) {
  std::string password;
  if (c == code::SetPassword && s.wireText(args[0].str, kktwire::kPasswordLength, password) == KKT_OK)
    s.setPassword(std::move(password));
}

}  // namespace

// The result is both returned and kept in lastError. Session state that depends on the command
// changes only on KKT_OK, so a refused new password leaves the old one in use.
int runCommand(std::uint8_t code, std::span<const Arg> args) {
  Session& s = Session::get();
  s.lastError = s.command(code, args);
  if (s.lastError == KKT_OK) afterSuccess(s, code, args);
  return s.lastError;
}

std::uint64_t secretArgs(std::uint8_t code) {
// In this set each row's arguments become plain kinds, and names and lengths are dropped. The same
// macros get other bodies further down, so they must be undefined between the two uses.
#define KKT_INT(p) ArgKind::Int
#define KKT_BYTE(p) ArgKind::Byte
#define KKT_WORD(p) ArgKind::Word
#define KKT_TEXT(p, n) ArgKind::Text
#define KKT_SECRET(p, n) ArgKind::Secret
#define KKT_DATA(p, len) ArgKind::Data
#define KKT_OPT_TEXT(p, n) ArgKind::OptText
// args arrives with its own parentheses, so "secretBits args" expands to a call.
#define KKT_COMMAND(name, code, params, args) bits[code] = secretBits args;
  // one entry per code, made from the rows at compile time
  static constexpr auto kSecretBits = [] {
    // A code without a row keeps 0, meaning that no argument is secret.
    std::array<std::uint64_t, 256> bits{};
#include "kktdrv_commands.h"
    return bits;
  }();
  return kSecretBits[code];
}

}  // namespace kktdrv

#define KKT_INT(p) kktdrv::Arg::integer(p)
#define KKT_BYTE(p) kktdrv::Arg::byte(p)
#define KKT_WORD(p) kktdrv::Arg::word(p)
#define KKT_TEXT(p, n) kktdrv::Arg::text(p, n)
#define KKT_SECRET(p, n) kktdrv::Arg::secret(p, n)
#define KKT_DATA(p, len) kktdrv::Arg::binary(p, len)
#define KKT_OPT_TEXT(p, n) kktdrv::Arg::optText(p, n)
#define KKT_COMMAND_BY_HAND(name, code, params, args)
// params and args both carry their parentheses, so they serve as the parameter list and as the
// call list of makeArgs.
#define KKT_COMMAND(name, code, params, args) \
  extern "C" int name params { return kktdrv::runCommand(code, kktdrv::makeArgs args); }
#include "kktdrv_commands.h"

// The computer's date "ddmmyy" and time "hhnnss".
extern "C" int SetDate(void) {
  // The clock is read once, so date and time agree even at midnight. 5 March 2024, 14:07:09 gives
  // "050324" and "140709".
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[8], time[8];
  std::strftime(date, sizeof date, "%d%m%y", &local);
  std::strftime(time, sizeof time, "%H%M%S", &local);
  return kktdrv::runCommand(kktdrv::code::SetDate,
                            kktdrv::makeArgs(kktdrv::Arg::text(date, 6), kktdrv::Arg::text(time, 6)));
}

namespace {
// Filled by GetStatusPlus and read by GetStatusNum. It holds zeros until the first success, and a
// failed command leaves the earlier bytes in place.
std::array<std::uint8_t, 6> g_statusBytes{};
}  // namespace

extern "C" int GetStatusPlus(void) {
  const int rc = kktdrv::runCommand(kktdrv::code::GetStatusPlus, {});
  if (rc != 0) return rc;
  const kktdrv::Session& s = kktdrv::Session::get();
  for (std::size_t i = 0; i < g_statusBytes.size(); ++i) {
    unsigned v = 0;
    const std::size_t at = ans::GetStatusPlus::printer1 + i;
    const std::string_view f = at < s.fieldCount() ? s.field(at) : std::string_view();
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    // The whole field must be a decimal number up to 255: "17" gives 17, while "256", "1x" and an
    // absent field all give 0.
    g_statusBytes[i] = ec == std::errc() && end == f.data() + f.size() && v <= 0xFF ? std::uint8_t(v) : 0;
  }
  return rc;
}

extern "C" int GetStatusNum(int32_t index) {
  // The index counts from 1. Outside 1 to 6 the answer is 0, the same as for a status byte that is
  // zero.
  return index >= 1 && index <= 6 ? g_statusBytes[std::size_t(index - 1)] : 0;
}

extern "C" int GetLastAnswer(void) { return kktdrv::runCommand(kktwire::kCmdLastAnswer, {}); }

extern "C" int GRunCommand(int32_t code, const void* data, int32_t length) {
  // Checked before the narrowing below, which would otherwise turn 256 into command 0.
  if (code < 0 || code > 255 || length < 0) return kktdrv::Session::get().lastError = KKT_E_BAD_ARG;
  auto c = static_cast<std::uint8_t>(code);
  if (!data || length == 0) return kktdrv::runCommand(c, {});
  return kktdrv::runCommand(c, kktdrv::makeArgs(kktdrv::Arg::binary(data, length)));
}

// The picture read and decoded here; a file that cannot be is refused before
// anything is sent.
extern "C" int DownloadGraphHeader(const char* path) {
  kktdrv::Session& s = kktdrv::Session::get();
  kktdrv::Picture picture;
  if (int rc = kktdrv::loadPicture(path, picture)) return s.fail(rc);
  // picture outlives the call that uses its dots. With at most 512 x 256 dots they take 64 * 256 =
  // 16384 bytes, so the size fits the cast.
  const std::array<kktdrv::Arg, 3> args = {
      kktdrv::Arg::word(picture.width), kktdrv::Arg::word(picture.height),
      kktdrv::Arg::binary(picture.dots.data(), std::int32_t(picture.dots.size()))};
  return kktdrv::runCommand(kktdrv::code::DownloadGraphHeader, args);
}
