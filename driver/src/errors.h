// Texts of the error codes (CP866).
#pragma once

#include <cstdint>
#include <string>

namespace kktdrv {

std::string errorText(std::int32_t code);

}  // namespace kktdrv
