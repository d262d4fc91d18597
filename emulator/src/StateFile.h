// The register's state between runs: "key=value" lines, bytes below 20h and
// '%' written as %XX. The link password is never stored.
#pragma once

#include <string>

#include "RegisterModel.h"

namespace kktemu {

// Leaves state untouched when the file does not exist; throws
// std::runtime_error naming the file and line when it cannot be read.
void loadState(const std::string& path, RegisterState& state);
// Writes a temporary file beside path and renames it; throws on failure.
void saveState(const std::string& path, const RegisterState& state);

}  // namespace kktemu
