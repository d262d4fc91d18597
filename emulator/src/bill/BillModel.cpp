/*
 * Answers the commands of a bill acceptor as a small state machine. A poll moves a bill from the
 * offered queue into escrow or straight to returned; a stack, a return or the escrow deadline
 * settles it, and an acknowledgement clears it so that the next poll can take another. The time
 * comes in as a parameter, so expiry is noticed when a command arrives, not by a timer.
 */
#include "BillModel.h"

#include "kktdrv_errors.h"

#include <charconv>

namespace kktemu {

namespace {

struct BillEntry {
  int code;
  int value;
};
constexpr BillEntry kBills[] = {{2, 10}, {3, 50}, {4, 100}, {5, 500}, {6, 1000}, {7, 5000}};

// A decimal argument within lo..hi.
bool number(const std::string& text, long lo, long hi, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= lo &&
         out <= hi;
}

Reply refused(unsigned code) { return Reply{code, {}, 0}; }

}  // namespace

const char* const BillModel::kIdentity = "KKTEMU BILL 1.0";

int BillModel::billValue(int code) {
  for (const auto& b : kBills)
    if (b.code == code) return b.value;
  return 0;
}

Reply BillModel::run(std::uint8_t code, const std::vector<std::string>& args,
                     Clock::time_point now) {
  // Done before the command is looked at: a stack or hold that comes at the deadline or later
  // finds Returned and is refused with KKT_R_MODE.
  if (state_ == Escrow && now >= escrowUntil_) state_ = Returned;  // not stacked in time
  long a = 0, b = 0;
  switch (code) {
    case kSetMode:
      if (args.size() != 1 || !number(args[0], 0, 2, a)) return refused(KKT_R_PARAM);
      changeMode_ = int(a);
      // A bill in escrow or awaiting its acknowledgement keeps its state; restingState() picks up
      // the new settings afterwards.
      if (state_ == Disabled || state_ == Idle) state_ = restingState();
      return {};
    case kSetTypes:
      if (args.size() != 2 || !number(args[0], 0, 255, a) || !number(args[1], 0, INT32_MAX, b))
        return refused(KKT_R_PARAM);
      if (changeMode_ == 0 && a != 0) return refused(KKT_R_MODE);
      mask_ = int(a);
      limit_ = std::int32_t(b);
      if (state_ == Disabled || state_ == Idle) state_ = restingState();
      return {};
    case kRun:
      if (args.size() != 1 || !number(args[0], 0, 255, a)) return refused(KKT_R_PARAM);
      return runCommand(int(a), now);
    default:
      return refused(KKT_R_UNKNOWN);
  }
}

Reply BillModel::runCommand(int command, Clock::time_point now) {
  switch (command) {
    case Reset:  // a bill in escrow goes back unreported
      // The change mode and the offered queue outlive a reset; queued bills wait until a mask is
      // set again.
      mask_ = 0;
      limit_ = 0;
      taken_ = 0;
      bill_ = 0;
      state_ = Disabled;
      return {};
    case Status:
      return {0,
              {std::to_string(mask_), std::to_string(limit_), std::to_string(changeMode_),
               std::to_string(taken_)},
              0};
    case Poll:
      if (state_ == Disabled || state_ == Idle) takeOffered(now);
      // Code 4 in escrow gives 0x80 | 0x400, sent as "1152".
      return {0, {std::to_string(state_ | (bill_ << 8))}, 0};
    case Stack:
      if (state_ != Escrow) return refused(KKT_R_MODE);
      taken_ += std::uint32_t(billValue(bill_));
      state_ = Stacked;
      return {};
    case Return:
      if (state_ != Escrow) return refused(KKT_R_MODE);
      state_ = Returned;
      return {};
    case Hold:
      if (state_ != Escrow) return refused(KKT_R_MODE);
      escrowUntil_ = now + kEscrowTime;
      return {};
    case Identify:
      return {0, {kIdentity}, 0};
    case Ack:  // nothing to acknowledge is no fault
      if (state_ == Stacked || state_ == Returned) {
        state_ = restingState();
        bill_ = 0;
      }
      return {};
    case Query:
      return {0, {std::to_string(taken_)}, 0};
    default:
      return refused(KKT_R_UNKNOWN);
  }
}

void BillModel::takeOffered(Clock::time_point now) {
  state_ = restingState();
  bill_ = 0;
  if (!enabled() || offered_.empty()) return;
  bill_ = offered_.front();
  offered_.pop_front();
  const int value = billValue(bill_);
  // The range test comes first, since shifting by a negative or large code would be undefined.
  // Code 4 needs mask bit 16 and a limit of at least 100; a limit of 0 turns down every bill.
  const bool allowed = bill_ >= 0 && bill_ < 8 && (mask_ & (1 << bill_)) && value > 0 &&
                       value <= limit_;
  state_ = allowed ? Escrow : Returned;
  escrowUntil_ = now + kEscrowTime;
}

}  // namespace kktemu
