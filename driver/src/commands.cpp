// The command functions of kktdrv_commands.h, one runner for all rows.
#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "kktwire.h"
#include "session.h"

#include <array>

namespace kktdrv {

namespace {

template <class... A>
std::array<Arg, sizeof...(A)> makeArgs(A... a) {
  return {a...};
}

constexpr std::uint64_t secretBits() { return 0; }
template <class... K>
constexpr std::uint64_t secretBits(ArgKind first, K... rest) {
  return (first == ArgKind::Secret ? 1u : 0u) | (secretBits(rest...) << 1);
}

int runCommand(std::uint8_t code, std::span<const Arg> args) {
  Session& s = Session::get();
  return s.lastError = s.command(code, args);
}

}  // namespace

std::uint64_t secretArgs(std::uint8_t code) {
#define KKT_INT(p) ArgKind::Int
#define KKT_BYTE(p) ArgKind::Byte
#define KKT_WORD(p) ArgKind::Word
#define KKT_TEXT(p, n) ArgKind::Text
#define KKT_SECRET(p, n) ArgKind::Secret
#define KKT_DATA(p, len) ArgKind::Data
#define KKT_COMMAND(name, code, params, args) \
  case code:                                  \
    return secretBits args;
  switch (code) {
#include "kktdrv_commands.h"
  }
  return 0;
}

}  // namespace kktdrv

#define KKT_INT(p) kktdrv::Arg::integer(p)
#define KKT_BYTE(p) kktdrv::Arg::byte(p)
#define KKT_WORD(p) kktdrv::Arg::word(p)
#define KKT_TEXT(p, n) kktdrv::Arg::text(p, n)
#define KKT_SECRET(p, n) kktdrv::Arg::secret(p, n)
#define KKT_DATA(p, len) kktdrv::Arg::binary(p, len)
#define KKT_COMMAND(name, code, params, args) \
  extern "C" int name params { return kktdrv::runCommand(code, kktdrv::makeArgs args); }
#include "kktdrv_commands.h"

extern "C" int GetLastAnswer(void) { return kktdrv::runCommand(kktwire::kCmdLastAnswer, {}); }

extern "C" int GRunCommand(int32_t code, const void* data, int32_t length) {
  if (code < 0 || code > 255 || length < 0) return kktdrv::Session::get().lastError = KKT_E_BAD_ARG;
  auto c = static_cast<std::uint8_t>(code);
  if (!data || length == 0) return kktdrv::runCommand(c, {});
  return kktdrv::runCommand(c, kktdrv::makeArgs(kktdrv::Arg::binary(data, length)));
}
