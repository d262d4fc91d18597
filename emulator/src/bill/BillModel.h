// The bill acceptor on the computer's port COM3 or COM4: a device of its own,
// not the register. It holds one bill at a time in escrow, stacks or returns
// it on command, and reports each event until it is acknowledged.
#pragma once

#include "Reply.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kktemu {

class BillModel {
public:
  using Clock = std::chrono::steady_clock;

  // Codes of the acceptor line (docs/wire-protocol.md, "The bill acceptor").
  static constexpr std::uint8_t kSetMode = 0x40;   // change mode
  static constexpr std::uint8_t kSetTypes = 0x41;  // bill mask, limit
  static constexpr std::uint8_t kRun = 0x42;       // one acceptor command

  // Commands of kRun.
  enum Command : int {
    Reset = 0, Status = 1, Poll = 3, Stack = 5, Return = 6, Identify = 7, Hold = 8, Ack = 10,
    Query = 11
  };
  // States the poll reports (low byte; the high byte is the bill code).
  enum State : int { Disabled = 0x10, Idle = 0x14, Escrow = 0x80, Stacked = 0x81, Returned = 0x82 };

  static constexpr std::chrono::seconds kEscrowTime{10};  // then the bill goes back
  static const char* const kIdentity;

  // Value of a bill code, 0 when the acceptor knows no such bill.
  static int billValue(int code);

  // One command with its argument fields; refusals change nothing.
  Reply run(std::uint8_t code, const std::vector<std::string>& args, Clock::time_point now);
  // A bill offered at the slot; taken at the next poll while the acceptor is
  // enabled and empty.
  void offer(int code) { offered_.push_back(code); }

  int changeMode() const { return changeMode_; }
  int mask() const { return mask_; }
  std::int32_t limit() const { return limit_; }
  std::uint32_t taken() const { return taken_; }
  int state() const { return state_; }
  int billCode() const { return bill_; }
  std::size_t offered() const { return offered_.size(); }

private:
  Reply runCommand(int command, Clock::time_point now);
  bool enabled() const { return changeMode_ != 0 && mask_ != 0; }
  int restingState() const { return enabled() ? Idle : Disabled; }
  void takeOffered(Clock::time_point now);

  int changeMode_ = 1;
  int mask_ = 0;
  std::int32_t limit_ = 0;
  std::uint32_t taken_ = 0;  // stacked since the last reset
  int state_ = Disabled;
  int bill_ = 0;
  Clock::time_point escrowUntil_{};
  std::deque<int> offered_;
};

}  // namespace kktemu
