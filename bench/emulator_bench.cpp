// Commands per second through the driver to an emulator with a state file,
// against one without, side by side: requests that change no record (the
// state is written a little later), and whole receipts (each written and
// flushed to disk before its answers).
#include "Measure.h"
#include "kktdrv.h"
#include "kktemu.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void check(int rc, const char* what) {
  if (rc == 0) return;
  std::fprintf(stderr, "bench: %s failed: %d\n", what, rc);
  std::exit(1);
}

void request() { check(StartSeans(), "StartSeans"); }

// One receipt: open, an item, total, tender, close.
void receipt() {
  check(StartReceiptPlus(0, 1, "", "", "", ""), "StartReceiptPlus");
  check(ItemReceiptEx("Item", "", "", "", "", "1.00", 1000, 1), "ItemReceiptEx");
  check(TotalReceiptPlus(""), "TotalReceiptPlus");
  check(TenderReceiptEx(0, "1.00", "", ""), "TenderReceiptEx");
  check(CloseReceipt(), "CloseReceipt");
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kktemu_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  kktemu::Options withFile;
  withFile.lineMs = 0;
  withFile.stateFile = (dir / "register.state").string();
  kktemu::Options without;
  without.lineMs = 0;
  kktemu::Server a(withFile), b(without);
  const uint16_t portA = a.listenTcp(), portB = b.listenTcp();
  a.start();
  b.start();
  std::printf("state file %s\n", withFile.stateFile.c_str());
  auto link = [](uint16_t port) {
    return [port] { check(OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 1), "OpenTCPDLL"); };
  };

  struct Figure {
    const char* name;
    void (*op)();
    const char* what;
  };
  for (const Figure& f : {Figure{"state_file_requests", request, "StartSeans"},
                          Figure{"state_file_receipts", receipt, "receipt of 5 commands"}}) {
    if (!o.wants(f.name)) continue;
    auto p = bench::alternate(f.op, f.op, o, link(portA), link(portB));
    std::printf("%s, commands per second is the inverse:\n", f.what);
    bench::printSide("with a state file", p.a);
    bench::printSide("without", p.b);
    // commands per second with the file over those without
    bench::printRatio(f.name, p.b.median() / p.a.median(), 0.8);
  }
  CloseDLL();
  a.stop();
  b.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
