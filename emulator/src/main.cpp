// kktemu: serves the register emulator on a loopback port and, on request, a
// pseudo-terminal, until SIGINT or SIGTERM.
#include <getopt.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kktbill.h"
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
    "  --bill-pty         also serve a bill acceptor on a pseudo-terminal of its\n"
    "                     own (the program's COM3 or COM4); its path is printed\n"
    "  --bills CODES      bills offered at its slot, one after another: codes 2\n"
    "                     (10) to 7 (5000) separated by commas, e.g. 4,4,7\n"
    "faults, counted from the first command frame received:\n"
    "  --delay MS[:COUNT] the next COUNT (1) commands answer MS ms late\n"
    "  --drop COUNT       the next COUNT command answers are never sent\n"
    "  --corrupt COUNT    the next COUNT answers carry bad check characters\n"
    "  --nak COUNT        the next COUNT commands are answered NAK\n"
    "  --refuse N:CODE    the Nth command is refused with error CODE\n"
    "  --close            the link is dropped on the first command\n"
    "  --close-mid-answer the link is dropped halfway through the first answer\n"
    "  --silence          nothing is ever answered\n"
    "  --verbose          log every exchange to stderr\n"
    "  --port-file FILE   write the bound port number to FILE\n"
    "  --serial S         the serial number it comes with (default 00000012345;\n"
    "                     empty: not certified)\n"
    "  --jumper           the fiscal board's jumper is set: the register starts\n"
    "                     in monitor mode and may reinitialise its control memory\n"
    "  --help             show this text\n"
    "The command line is visible to other users of the machine: give passwords\n"
    "in a file readable by you alone, or in the environment variables\n"
    "KKTEMU_PASSWORD and KKTEMU_INSP_PASSWORD (an option wins over them).\n";

// Ends the process with status 2, as an unknown option does. It does not return, so callers may
// use their parsed values right after the check.
[[noreturn]] void fail(const std::string& message) {
  std::cerr << "kktemu: " << message << '\n';
  std::exit(2);
}

// The whole text must be the number: from_chars skips no blanks and stops at the first foreign
// character, so " 5" and "12x" are refused. The type of out sets the range, so 65536 fails for a
// uint16_t. A minus sign passes for signed types; callers check the sign themselves.
template <typename T>
bool parseNumber(std::string_view s, T& out, int base = 10) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// "A:B" into two decimal numbers; B is optional when def is given; form
// names them in the message ("N:CODE").
std::pair<int, int> parsePair(const char* option, const char* form, const std::string& arg,
                              std::optional<int> def) {
  const auto colon = arg.find(':');
  int a = 0, b = def.value_or(0);
  // "250:3" gives {250, 3}; plain "250" gives {250, def}, or fails without a def. "250:" fails
  // either way, because an empty second half is no number. With no colon, substr(0, npos) takes
  // the whole text.
  const bool ok = parseNumber(std::string_view(arg).substr(0, colon), a) &&
                  (colon == std::string::npos ? def.has_value()
                                              : parseNumber(std::string_view(arg).substr(colon + 1), b));
  if (!ok || a < 0 || b < 0)
    fail(std::string("--") + option + " wants " + form + " in whole numbers, not \"" + arg + "\"");
  return {a, b};
}

int parseCount(const char* option, const char* arg) {
  int n = 0;
  if (!parseNumber(std::string_view(arg), n) || n < 1)
    fail(std::string("--") + option + " wants a count of 1 or more, not \"" + arg + "\"");
  return n;
}

// The first line of a file, without its line end.
std::string firstLine(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  // An empty file sets eof and yields an empty line, which is accepted; a failure without reaching
  // the end is an error.
  if (!f || (!std::getline(f, line) && !f.eof())) fail("cannot read " + path);
  // getline strips the '\n' alone; a file with CRLF line ends would otherwise leave '\r' as part
  // of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// An unset variable leaves the default in place; one set to nothing replaces it with an empty
// string.
void fromEnvironment(const char* name, std::string& value) {
  if (const char* v = std::getenv(name)) value = v;
}

std::pair<uint8_t, int> parseLong(const std::string& arg) {
  auto colon = arg.find(':');
  uint8_t code = 0;
  int ms = 0;
  // "02:1500" gives {0x02, 1500}. The code must fit a byte, so "100" is out of range, and "0x02"
  // is refused because from_chars takes no prefix and stops at the x.
  if (colon == std::string::npos ||
      !parseNumber(std::string_view(arg).substr(0, colon), code, 16) ||
      !parseNumber(std::string_view(arg).substr(colon + 1), ms) || ms < 0)
    fail("--long wants CODE:MS with a hex code and milliseconds, not \"" + arg + "\"");
  return {code, ms};
}

// "4,4,7": bill codes 0..255.
std::vector<int> parseBills(const std::string& arg) {
  std::vector<int> codes;
  std::size_t from = 0;
  for (;;) {
    const auto comma = arg.find(',', from);
    int code = 0;
    // On the last item comma is npos, and substr cuts the huge length down to what is left. After
    // a trailing comma, as in "4,", from equals the size: substr then gives an empty piece, which
    // parseNumber refuses.
    if (!parseNumber(std::string_view(arg).substr(from, comma - from), code) || code < 0 || code > 255)
      fail("--bills wants bill codes separated by commas, not \"" + arg + "\"");
    codes.push_back(code);
    if (comma == std::string::npos) return codes;
    from = comma + 1;
  }
}

}  // namespace

// Options are gathered first and the server is built from them afterwards, so their order on the
// command line does not matter except where one setting is given twice: there the later one wins.
// Returns 0 after a signal or --help; errors end with 2.
int main(int argc, char** argv) {
  // The values are what getopt_long returns. They start at 1 and stay below '?' (63), its answer
  // to a bad option, which falls to the default case. kDrop, kCorrupt and kNak must stay
  // consecutive: they index a table below.
  enum {
    kHost = 1, kPort, kPty, kPassword, kPasswordFile, kState, kLong, kLineMs, kInspPassword,
    kInspPasswordFile, kFmDump, kVerbose, kPortFile, kHelp, kDelay, kDrop, kCorrupt, kNak, kRefuse,
    kClose, kCloseMid, kSilence, kJumper, kSerial, kBillPty, kBills
  };
  // required_argument guarantees that optarg is set in the cases that read it. The row of zeros
  // ends the table for getopt_long.
  const option longOptions[] = {
      {"host", required_argument, nullptr, kHost},
      {"port", required_argument, nullptr, kPort},
      {"pty", no_argument, nullptr, kPty},
      {"bill-pty", no_argument, nullptr, kBillPty},
      {"bills", required_argument, nullptr, kBills},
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
      {"serial", required_argument, nullptr, kSerial},
      {"help", no_argument, nullptr, kHelp},
      {"delay", required_argument, nullptr, kDelay},
      {"drop", required_argument, nullptr, kDrop},
      {"corrupt", required_argument, nullptr, kCorrupt},
      {"nak", required_argument, nullptr, kNak},
      {"refuse", required_argument, nullptr, kRefuse},
      {"close", no_argument, nullptr, kClose},
      {"close-mid-answer", no_argument, nullptr, kCloseMid},
      {"silence", no_argument, nullptr, kSilence},
      {nullptr, 0, nullptr, 0},
  };
  kktemu::Options options;
  // Read before the options, so that an option given on the command line overwrites the variable.
  fromEnvironment("KKTEMU_PASSWORD", options.password);
  fromEnvironment("KKTEMU_INSP_PASSWORD", options.inspectorPassword);
  std::string host = "127.0.0.1";
  uint16_t port = 7777;
  bool withPty = false;
  bool withBillPty = false;
  std::vector<int> bills;
  std::string portFile;
  std::string fmDump;
  // Kept aside because makeLong() needs the server, which is built once all options are known.
  std::vector<std::pair<uint8_t, int>> longCodes;
  // the faults asked for, applied to the server before it serves
  std::vector<std::function<void(kktemu::Server&)>> faults;
  for (int opt; (opt = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
    switch (opt) {
      case kHost: host = optarg; break;
      case kPort:
        // Port 0 is accepted and asks for any free port; anything above 65535 fails to parse.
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
      case kSerial: options.serialNumber = optarg; break;
      case kHelp: std::cout << kUsage; return 0;
      case kDelay: {
        const auto delay = parsePair("delay", "MS[:COUNT]", optarg, 1);
        const int ms = delay.first, count = delay.second;
        // parsePair lets 0 through, so "250:0" is caught here; "250" alone means one late answer.
        if (count < 1) fail("--delay wants a count of 1 or more");
        faults.push_back([ms, count](kktemu::Server& s) { s.delayAnswers(ms, count); });
        break;
      }
      case kDrop:
      case kCorrupt:
      case kNak: {
        // faults of a count: the option and what it sets
        using SetCount = void (kktemu::Server::*)(int);
        // In the order of the enum: --corrupt gives kCorrupt - kDrop = 1, the second row. A new
        // fault of this kind needs its place in both lists.
        const std::pair<const char*, SetCount> counted[] = {
            {"drop", &kktemu::Server::dropAnswers},
            {"corrupt", &kktemu::Server::corruptAnswers},
            {"nak", &kktemu::Server::nakCommands},
        };
        const SetCount set = counted[opt - kDrop].second;
        const int n = parseCount(counted[opt - kDrop].first, optarg);
        // Captured by value: the function runs after the loop, when these locals are gone.
        faults.push_back([set, n](kktemu::Server& s) { (s.*set)(n); });
        break;
      }
      case kRefuse: {
        // Without a default the colon is required, so "3" alone is refused.
        const auto refusal = parsePair("refuse", "N:CODE", optarg, std::nullopt);
        const int nth = refusal.first, code = refusal.second;
        if (nth < 1 || code < 1 || code > 65535) fail("--refuse wants N:CODE, N from 1, CODE 1..65535");
        faults.push_back([nth, code](kktemu::Server& s) { s.refuseCommand(nth, code); });
        break;
      }
      case kClose: faults.push_back([](kktemu::Server& s) { s.closeConnection(false); }); break;
      case kCloseMid: faults.push_back([](kktemu::Server& s) { s.closeConnection(true); }); break;
      case kSilence: faults.push_back([](kktemu::Server& s) { s.silence(true); }); break;
      case kBillPty: withBillPty = true; break;
      case kBills: bills = parseBills(optarg); break;
      default: std::cerr << kUsage; return 2;
    }
  }
  // getopt_long leaves what is no option behind optind; a stray word is an error rather than being
  // ignored.
  if (optind < argc) fail(std::string("unexpected argument \"") + argv[optind] + "\"");

  // The serving thread inherits the blocked signals; this thread waits for them.
  sigset_t signals;
  // The mask must be set before the server is made, because a thread takes over the mask of its
  // creator. A signal that comes during the set-up stays pending until sigwait() picks it up,
  // instead of ending the process at once.
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    kktemu::Server server(options);
    for (auto [code, ms] : longCodes) server.makeLong(code, ms);
    for (const auto& fault : faults) fault(server);
    // With port 0 the bound number differs from the one asked for, so the returned value is what
    // gets printed and written to the port file.
    uint16_t bound = server.listenTcp(port, host);
    // std::endl flushes, so a script reading through a pipe sees the line while the emulator is
    // still running.
    std::cout << "kktemu: listening on " << host << ':' << bound << std::endl;
    if (!portFile.empty()) {
      // renamed into place, so that a script never reads half a number
      std::string tmp = portFile + ".tmp";
      // The temporary file lies beside its target, since rename() cannot cross file systems. The
      // flush must come before the rename, so that the number is in the file when it appears under
      // its final name.
      std::ofstream f(tmp, std::ios::trunc);
      f << bound << '\n';
      if (!f.flush() || std::rename(tmp.c_str(), portFile.c_str()) != 0)
        fail("cannot write " + portFile);
    }
    if (withPty) std::cout << "kktemu: pty " << server.openPty() << std::endl;
    kktemu::BillAcceptor acceptor;
    if (withBillPty) {
      // Offered before the pseudo-terminal is opened, so the whole list is queued by the time its
      // path is known. Without --bill-pty the list from --bills is parsed but not used.
      for (int code : bills) acceptor.offer(code);
      std::cout << "kktemu: bill acceptor pty " << acceptor.openPty() << std::endl;
    }
    server.start();
    int sig = 0;
    // Blocks until SIGINT or SIGTERM; both lead to the same orderly end, so sig is not looked at.
    sigwait(&signals, &sig);
    // Serving ends before the fiscal memory is fetched, so the dump shows the state after the last
    // exchange.
    server.stop();
    if (!fmDump.empty()) {
      auto image = server.fiscalMemory();
      // Binary, as the image is raw bytes; flushing here brings a write error to light while it
      // can still be reported.
      std::ofstream f(fmDump, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
      if (!f.flush()) fail("cannot write " + fmDump);
    }
  } catch (const std::exception& e) {
    // Failures thrown during set-up or serving in this thread, such as a port that cannot be
    // bound, become a one-line message and status 2.
    fail(e.what());
  }
  return 0;
}
