/*
 * Opens a pseudo-terminal pair, sets it raw through the slave end and returns both descriptors
 * with the slave's path; the caller has to close them.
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
}  // namespace

Pty openRawPty() {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) throw sysError("posix_openpt");
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    // The error is built before close(), which may overwrite errno.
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
  tcsetattr(slave, TCSANOW, &t);
  // The present flags are read first because F_SETFL replaces the whole set.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return {master, slave, name};
}

}  // namespace kktemu
