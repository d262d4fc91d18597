// Single-byte code page conversions (iconv).
#pragma once

#include <string>
#include <string_view>

namespace kktdrv {

// Byte for byte: a character with no counterpart becomes '?'.
std::string cp1251ToCp866(std::string_view text);
std::string cp866ToCp1251(std::string_view text);
// UTF-8 source texts into CP866.
std::string utf8ToCp866(std::string_view text);
// CP866 texts into UTF-8 (the emulator's tape).
std::string cp866ToUtf8(std::string_view text);

}  // namespace kktdrv
