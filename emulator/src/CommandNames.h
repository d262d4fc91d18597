// Names made from the command rows (kktemu_commands.h: the emulator's own
// and the driver's): Code::<Function> is a row's code and
// arg::<Function>::<parameter> the position of that argument in Args, so a
// handler reads a[arg::ItemReceiptEx::quantity].
#pragma once

#include <cstddef>
#include <cstdint>

#include "kktdrv.h"

namespace kktemu {

#define KKT_COMMAND(name, code, params, args) name = (code),
#define KKT_EMU_COMMAND(name, code, args) name = (code),
enum class Code : uint8_t {
#include "kktemu_commands.h"
};

namespace arg {
#define KKT_INT(p) p
#define KKT_BYTE(p) p
#define KKT_WORD(p) p
#define KKT_TEXT(p, n) p
#define KKT_SECRET(p, n) p
#define KKT_DATA(p, len) p
#define KKT_OPTIONAL(kind) kind
#define KKT_ARG_NAMES(...) __VA_ARGS__
#define KKT_ARG_STRUCT(name, args)                   \
  struct name {                                      \
    enum Index : std::size_t { KKT_ARG_NAMES args }; \
  };
#define KKT_EMU_COMMAND(name, code, args) KKT_ARG_STRUCT(name, args)
#define KKT_COMMAND(name, code, params, args) KKT_ARG_STRUCT(name, args)
#include "kktemu_commands.h"
#undef KKT_ARG_STRUCT
#undef KKT_ARG_NAMES
}  // namespace arg

// Every code is one row's: an emulator row never shadows a driver row, and
// no two driver rows share a code.
namespace rowcheck {
#define KKT_EMU_COMMAND(name, code, args)
#define KKT_COMMAND(name, code, params, args) code,
constexpr uint8_t kDriverCodes[] = {
#include "kktemu_commands.h"
};
constexpr int driverRows(unsigned code) {
  int n = 0;
  for (uint8_t c : kDriverCodes) n += c == code ? 1 : 0;
  return n;
}
#define KKT_EMU_COMMAND(name, code, args) \
  static_assert(driverRows(code) == 0, "the emulator's row " #name " shadows a driver row");
#define KKT_COMMAND(name, code, params, args) \
  static_assert(driverRows(code) == 1, "two driver rows share the code of " #name);
#include "kktemu_commands.h"

// Every row of the answer table (kktdrv_answers.h) is a command row's.
#define KKT_ANSWER(name, fields) static_assert(Code::name == Code::name);
#define KKT_ANSWER_AS(name, other) static_assert(Code::name == Code::name);
#include "kktdrv_answers.h"
}  // namespace rowcheck

}  // namespace kktemu
