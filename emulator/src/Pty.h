// A pseudo-terminal in raw mode for a device the emulator serves.
#pragma once

#include <string>
#include <string_view>

namespace kktemu {

struct Pty {
  int master = -1;  // non-blocking
  int slave = -1;   // to be held open, so the master never sees a hang-up
  std::string path;
};

// Throws std::runtime_error when it cannot be opened. baud, when given (one
// of the register's speeds), is the line speed the terminal starts with.
Pty openRawPty(std::string_view baud = {});
// Whether the terminal's side (slave, as its user set it) runs at baud.
bool runsAt(int slave, std::string_view baud);

}  // namespace kktemu
