// libFuzzer target: the driver's code page conversions. Single-byte
// conversions keep the length; CP866 to UTF-8 and back gives the bytes
// again; a character CP1251 and CP866 both have survives the trip there and
// back; UTF-8 of any bytes gives at most one byte per byte.
#include "FuzzCheck.h"
#include "codepage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  const std::string to866 = kktdrv::cp1251ToCp866(in);
  const std::string to1251 = kktdrv::cp866ToCp1251(in);
  check(to866.size() == in.size() && to1251.size() == in.size(), "a single-byte conversion keeps the length");
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '?') continue;
    // a byte that became '?' has no counterpart; any other comes back
    if (to866[i] != '?') check(kktdrv::cp866ToCp1251(std::string_view(&to866[i], 1))[0] == in[i], "CP1251 there and back");
    if (to1251[i] != '?') check(kktdrv::cp1251ToCp866(std::string_view(&to1251[i], 1))[0] == in[i], "CP866 there and back");
  }

  check(kktdrv::utf8ToCp866(kktdrv::cp866ToUtf8(in)) == in, "CP866 through UTF-8 and back");
  check(kktdrv::utf8ToCp866(in).size() <= in.size(), "UTF-8 gives at most a byte per byte");
  return 0;
}
