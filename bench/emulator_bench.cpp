// Commands through the driver to an emulator with a state file. Requests
// that change no record (the state is written a little later), against an
// emulator without one; and whole receipts, each of whose documents is on
// disk before its answer, against the physical limit of a durable record:
// appending the same bytes to a file in the same folder with one fdatasync
// per receipt. Receipts are measured on an empty register and on one whose
// electronic journal is near full (a state file of over half a megabyte).
#include "Measure.h"
#include "kktdrv.h"
#include "kktemu.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

// A register with a state file in dir, served on a port of its own.
struct Register {
  explicit Register(const std::filesystem::path& dir) : file((dir / "register.state").string()) {
    kktemu::Options o;
    o.lineMs = 0;
    o.stateFile = file;
    server = std::make_unique<kktemu::Server>(o);
    port = server->listenTcp();
    server->start();
  }
  void link() const { check(OpenTCPDLL("Bench", "KWTB", "127.0.0.1", port, 1), "OpenTCPDLL"); }
  std::uintmax_t stateSize() const { return sizeOf(file); }
  std::uintmax_t logSize() const { return sizeOf(file + ".log"); }
  static std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
  }
  // The bytes a receipt appends to the state's log, on the average of
  // receipts between which the log was not folded into the state.
  std::size_t bytesPerReceipt() {
    link();
    std::uintmax_t bytes = 0, receipts = 0;
    for (int i = 0; i < 20 || receipts == 0; ++i) {
      const auto before = logSize();
      receipt();
      if (const auto after = logSize(); after > before) {
        bytes += after - before;
        ++receipts;
      }
    }
    return std::size_t(bytes / receipts);
  }

  std::string file;
  std::unique_ptr<kktemu::Server> server;
  uint16_t port = 0;
};

// Appends bytes to a file in dir with one fdatasync each time.
class Append {
public:
  Append(const std::filesystem::path& dir, std::size_t bytes)
      : path_((dir / "append").string()), bytes_(bytes, 'r') {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) std::exit(1);
  }
  ~Append() {
    ::close(fd_);
    std::filesystem::remove(path_);
  }
  void operator()() {
    if (::write(fd_, bytes_.data(), bytes_.size()) != ssize_t(bytes_.size()) ||
        ::fdatasync(fd_) != 0)
      std::exit(1);
    if (++count_ % 4096 == 0 && ::ftruncate(fd_, 0) != 0) std::exit(1);  // the file stays small
  }

private:
  std::string path_;
  std::string bytes_;
  int fd_ = -1;
  long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  const auto dir =
      std::filesystem::temp_directory_path() / ("kktemu_bench_" + std::to_string(::getpid()));
  for (const char* sub : {"empty", "full", "requests"})
    std::filesystem::create_directories(dir / sub);

  if (o.wants("state_file_requests")) {
    Register withFile(dir / "requests");
    kktemu::Options without;
    without.lineMs = 0;
    kktemu::Server b(without);
    const uint16_t portB = b.listenTcp();
    b.start();
    auto p = bench::alternate(
        request, request, o, [&] { withFile.link(); },
        [&] { check(OpenTCPDLL("Bench", "KWTB", "127.0.0.1", portB, 1), "OpenTCPDLL"); });
    std::printf("StartSeans, commands per second is the inverse:\n");
    bench::printSide("with a state file", p.a);
    bench::printSide("without", p.b);
    // commands per second with the file over those without
    bench::printRatio("state_file_requests", p.b.median() / p.a.median(), 0.8);
  }

  for (const char* name : {"state_file_receipt_empty", "state_file_receipt_full"}) {
    if (!o.wants(name)) continue;
    const bool full = std::string(name).ends_with("full");
    const auto folder = dir / (full ? "full" : "empty");
    Register r(folder);
    if (full) {
      // receipts until the journal's current page is near its last
      r.link();
      do {
        for (int i = 0; i < 50; ++i) receipt();
        check(GetEJParam(), "GetEJParam");
      } while (GetFldWord(7) < 1020);
    }
    const std::size_t bytes = r.bytesPerReceipt();
    Append append(folder, bytes);
    std::printf(
        "a receipt of 5 commands (%s; state file %ju bytes), against appending its %zu bytes of "
        "log "
        "with one fdatasync:\n",
        full ? "the journal near full" : "an empty register", r.stateSize(), bytes);
    auto p = bench::alternate(
        receipt, [&] { append(); }, o, [&] { r.link(); });
    bench::printSide("receipt with a state file", p.a);
    bench::printSide("append and fdatasync", p.b);
    bench::printRatio(name, p.ratio(), 2);
  }
  CloseDLL();
  std::filesystem::remove_all(dir);
  return 0;
}
