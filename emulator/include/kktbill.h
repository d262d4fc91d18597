// The bill acceptor as a library: a device of its own on a pseudo-terminal,
// which the driver reaches as COM3 or COM4 (KKTDRV_COM3=/dev/pts/N). It
// serves from a thread of its own; all members are safe to call from other
// threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kktemu {

struct BillSnapshot {
  int changeMode = 1;     // 0 cancelled, 1 without change, 2 with change
  int mask = 0;           // bill codes allowed, bit n = code n
  int32_t limit = 0;      // the largest bill value taken
  uint32_t taken = 0;     // value stacked since the last reset
  int state = 0x10;       // as the poll reports it (low byte)
  int billCode = 0;       // of the bill in escrow or last reported
  size_t offered = 0;     // bills waiting at the slot
};

class BillAcceptor {
public:
  BillAcceptor();
  ~BillAcceptor();
  BillAcceptor(const BillAcceptor&) = delete;
  BillAcceptor& operator=(const BillAcceptor&) = delete;

  // Opens the pseudo-terminal and starts serving; returns its slave path.
  // Throws std::runtime_error when it cannot be opened.
  std::string openPty();
  void stop();

  // Offers a bill (code 2 = 10 ... 7 = 5000) at the slot.
  void offer(int code);
  BillSnapshot snapshot() const;
  // The command bodies received, in order (the last 1000).
  std::vector<std::string> receivedCommands() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kktemu
