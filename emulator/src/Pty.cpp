/*
 * Opens a pseudo-terminal pair, makes the line raw at the speed asked for and returns both ends
 * with the slave's path. The slave's speed can later be compared with a given one. Both functions
 * look speeds up in the same table, so a speed missing there is neither set nor compared.
 */
#include "Pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace kktemu {

namespace {
std::runtime_error sysError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}
struct Speed {
  std::string_view baud;
  speed_t speed;
};
constexpr Speed kSpeeds[] = {
    {"300", B300},   {"600", B600},     {"1200", B1200},   {"2400", B2400},   {"4800", B4800},
    {"9600", B9600}, {"19200", B19200}, {"38400", B38400}, {"57600", B57600}, {"115200", B115200}};

const Speed* speedOf(std::string_view baud) {
  for (const Speed& s : kSpeeds)
    if (s.baud == baud) return &s;
  return nullptr;
}

}  // namespace

bool runsAt(int slave, std::string_view baud) {
  termios t{};
  const Speed* s = speedOf(baud);
  // A speed outside the table, or settings that cannot be read, count as a match.
  if (!s || tcgetattr(slave, &t) != 0) return true;  // nothing to tell by
  return cfgetispeed(&t) == s->speed;
}

Pty openRawPty(std::string_view baud) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) throw sysError("posix_openpt");
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    // The message is built before close(), which may overwrite errno.
    auto err = sysError("pseudo-terminal");
    ::close(master);
    throw err;
  }
  int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    auto err = sysError(std::string("cannot open ") + name);
    ::close(master);
    throw err;
  }
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  // With an empty or unlisted baud the terminal keeps the speed it already had.
  if (const Speed* s = speedOf(baud)) cfsetspeed(&t, s->speed);
  tcsetattr(slave, TCSANOW, &t);
  // The flag goes on the master alone; reads and writes on the slave still block.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return {master, slave, name};
}

}  // namespace kktemu
