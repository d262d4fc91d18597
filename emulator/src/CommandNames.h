// Names made from the command rows (the driver's kktdrv_commands.h and the
// emulator's own kktemu_commands.h): Code::<Function> is a row's code and
// arg::<Function>::<parameter> the position of that argument in Args, so a
// handler reads a[arg::ItemReceiptEx::quantity].
#pragma once

#include <cstddef>
#include <cstdint>

#include "kktdrv.h"

namespace kktemu {

#define KKT_INT(p) p
#define KKT_BYTE(p) p
#define KKT_WORD(p) p
#define KKT_TEXT(p, n) p
#define KKT_SECRET(p, n) p
#define KKT_DATA(p, len) p
#define KKT_OPTIONAL(kind) kind
#define KKT_ARG_NAMES(...) __VA_ARGS__
#define KKT_COMMAND(name, code, params, args) name = code,
#define KKT_EMU_COMMAND(name, code, args) name = code,
enum class Code : uint8_t {
#include "kktdrv_commands.h"
#define KKT_INT(p) p
#define KKT_BYTE(p) p
#define KKT_WORD(p) p
#define KKT_TEXT(p, n) p
#define KKT_SECRET(p, n) p
#define KKT_DATA(p, len) p
#define KKT_OPTIONAL(kind) kind
#include "kktemu_commands.h"
};

namespace arg {
#define KKT_INT(p) p
#define KKT_BYTE(p) p
#define KKT_WORD(p) p
#define KKT_TEXT(p, n) p
#define KKT_SECRET(p, n) p
#define KKT_DATA(p, len) p
#define KKT_COMMAND(name, code, params, args) \
  struct name {                               \
    enum : std::size_t { KKT_ARG_NAMES args }; \
  };
#include "kktdrv_commands.h"
#define KKT_INT(p) p
#define KKT_BYTE(p) p
#define KKT_WORD(p) p
#define KKT_TEXT(p, n) p
#define KKT_SECRET(p, n) p
#define KKT_DATA(p, len) p
#define KKT_OPTIONAL(kind) kind
#define KKT_EMU_COMMAND(name, code, args) \
  struct name {                           \
    enum : std::size_t { KKT_ARG_NAMES args }; \
  };
#include "kktemu_commands.h"
}  // namespace arg

// Every code is one row's: an emulator row never shadows a driver row, and
// no two driver rows share a code.
namespace rowcheck {
#define KKT_COMMAND(name, code, params, args) code,
constexpr uint8_t kDriverCodes[] = {
#include "kktdrv_commands.h"
};
constexpr int driverRows(unsigned code) {
  int n = 0;
  for (uint8_t c : kDriverCodes) n += c == code ? 1 : 0;
  return n;
}
#define KKT_COMMAND(name, code, params, args) \
  static_assert(driverRows(code) == 1, "two driver rows share the code of " #name);
#include "kktdrv_commands.h"
#define KKT_EMU_COMMAND(name, code, args) \
  static_assert(driverRows(code) == 0, "the emulator's row " #name " has the code of a driver row");
#include "kktemu_commands.h"
}  // namespace rowcheck

#undef KKT_ARG_NAMES

}  // namespace kktemu
