// kktemu: serves the register emulator on a loopback port and, on request, a
// pseudo-terminal, until SIGINT or SIGTERM.
#include <getopt.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "kktemu.h"

namespace {

const char kUsage[] =
    "usage: kktemu [options]\n"
    "  --host ADDR        address to listen on (default 127.0.0.1)\n"
    "  --port N           TCP port, 0 = any free port (default 7777)\n"
    "  --pty              also serve a pseudo-terminal; its path is printed\n"
    "  --password PSW     link password, up to 4 characters (default KWTB)\n"
    "  --password-file F  read the link password from the first line of F\n"
    "  --state FILE       keep the register's state in FILE between runs\n"
    "  --long CODE:MS     command CODE (hex, e.g. 02) runs MS milliseconds;\n"
    "                     repeatable\n"
    "  --line-ms N        print time of a report or free document line in ms\n"
    "                     (default 100)\n"
    "  --insp-password P  factory inspector password (default 0)\n"
    "  --insp-password-file F\n"
    "                     read the inspector password from the first line of F\n"
    "  --fm-dump FILE     write the fiscal memory image to FILE on exit\n"
    "  --verbose          log every exchange to stderr\n"
    "  --port-file FILE   write the bound port number to FILE\n"
    "  --jumper           the fiscal board's jumper is set: the register starts\n"
    "                     in monitor mode and may reinitialise its control memory\n"
    "  --help             show this text\n"
    "The command line is visible to other users of the machine: give passwords\n"
    "in a file readable by you alone, or in the environment variables\n"
    "KKTEMU_PASSWORD and KKTEMU_INSP_PASSWORD (an option wins over them).\n";

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "kktemu: " << message << '\n';
  std::exit(2);
}

template <typename T>
bool parseNumber(std::string_view s, T& out, int base = 10) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The first line of a file, without its line end.
std::string firstLine(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  if (!f || (!std::getline(f, line) && !f.eof())) fail("cannot read " + path);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void fromEnvironment(const char* name, std::string& value) {
  if (const char* v = std::getenv(name)) value = v;
}

std::pair<uint8_t, int> parseLong(const std::string& arg) {
  auto colon = arg.find(':');
  uint8_t code = 0;
  int ms = 0;
  if (colon == std::string::npos ||
      !parseNumber(std::string_view(arg).substr(0, colon), code, 16) ||
      !parseNumber(std::string_view(arg).substr(colon + 1), ms) || ms < 0)
    fail("--long wants CODE:MS with a hex code and milliseconds, not \"" + arg + "\"");
  return {code, ms};
}

}  // namespace

int main(int argc, char** argv) {
  enum {
    kHost = 1, kPort, kPty, kPassword, kPasswordFile, kState, kLong, kLineMs, kInspPassword,
    kInspPasswordFile, kFmDump, kVerbose, kPortFile, kJumper, kHelp
  };
  const option longOptions[] = {
      {"host", required_argument, nullptr, kHost},
      {"port", required_argument, nullptr, kPort},
      {"pty", no_argument, nullptr, kPty},
      {"password", required_argument, nullptr, kPassword},
      {"password-file", required_argument, nullptr, kPasswordFile},
      {"state", required_argument, nullptr, kState},
      {"long", required_argument, nullptr, kLong},
      {"line-ms", required_argument, nullptr, kLineMs},
      {"insp-password", required_argument, nullptr, kInspPassword},
      {"insp-password-file", required_argument, nullptr, kInspPasswordFile},
      {"fm-dump", required_argument, nullptr, kFmDump},
      {"verbose", no_argument, nullptr, kVerbose},
      {"port-file", required_argument, nullptr, kPortFile},
      {"jumper", no_argument, nullptr, kJumper},
      {"help", no_argument, nullptr, kHelp},
      {nullptr, 0, nullptr, 0},
  };
  kktemu::Options options;
  fromEnvironment("KKTEMU_PASSWORD", options.password);
  fromEnvironment("KKTEMU_INSP_PASSWORD", options.inspectorPassword);
  std::string host = "127.0.0.1";
  uint16_t port = 7777;
  bool withPty = false;
  std::string portFile;
  std::string fmDump;
  std::vector<std::pair<uint8_t, int>> longCodes;
  for (int opt; (opt = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
    switch (opt) {
      case kHost: host = optarg; break;
      case kPort:
        if (!parseNumber(std::string_view(optarg), port)) fail(std::string("bad port \"") + optarg + "\"");
        break;
      case kPty: withPty = true; break;
      case kPassword: options.password = optarg; break;
      case kPasswordFile: options.password = firstLine(optarg); break;
      case kState: options.stateFile = optarg; break;
      case kLong: longCodes.push_back(parseLong(optarg)); break;
      case kLineMs:
        if (!parseNumber(std::string_view(optarg), options.lineMs) || options.lineMs < 0)
          fail(std::string("--line-ms wants milliseconds, not \"") + optarg + "\"");
        break;
      case kInspPassword: options.inspectorPassword = optarg; break;
      case kInspPasswordFile: options.inspectorPassword = firstLine(optarg); break;
      case kFmDump: fmDump = optarg; break;
      case kVerbose: options.verbose = true; break;
      case kPortFile: portFile = optarg; break;
      case kJumper: options.jumper = true; break;
      case kHelp: std::cout << kUsage; return 0;
      default: std::cerr << kUsage; return 2;
    }
  }
  if (optind < argc) fail(std::string("unexpected argument \"") + argv[optind] + "\"");

  // The serving thread inherits the blocked signals; this thread waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    kktemu::Server server(options);
    for (auto [code, ms] : longCodes) server.makeLong(code, ms);
    uint16_t bound = server.listenTcp(port, host);
    std::cout << "kktemu: listening on " << host << ':' << bound << std::endl;
    if (!portFile.empty()) {
      // renamed into place, so that a script never reads half a number
      std::string tmp = portFile + ".tmp";
      std::ofstream f(tmp, std::ios::trunc);
      f << bound << '\n';
      if (!f.flush() || std::rename(tmp.c_str(), portFile.c_str()) != 0)
        fail("cannot write " + portFile);
    }
    if (withPty) std::cout << "kktemu: pty " << server.openPty() << std::endl;
    server.start();
    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
    if (!fmDump.empty()) {
      auto image = server.fiscalMemory();
      std::ofstream f(fmDump, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
      if (!f.flush()) fail("cannot write " + fmDump);
    }
  } catch (const std::exception& e) {
    fail(e.what());
  }
  return 0;
}
