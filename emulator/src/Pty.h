// A pseudo-terminal in raw mode for a device the emulator serves.
#pragma once

#include <string>

namespace kktemu {

struct Pty {
  int master = -1;  // non-blocking
  int slave = -1;   // to be held open, so the master never sees a hang-up
  std::string path;
};

// Throws std::runtime_error when it cannot be opened.
Pty openRawPty();

}  // namespace kktemu
