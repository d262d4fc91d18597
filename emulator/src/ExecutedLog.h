// What the register ran, for an oracle that compares it with what a program
// showed: each command the model executed (refused by its own rules too),
// with the data fields it answered, numbered from the server's start.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "kktemu.h"
#include "kktwire.h"

namespace kktemu {

class ExecutedLog {
public:
  static constexpr std::size_t kMax = 1000;

  // A record; its padding fields follow its data, made when it is read.
  void add(Executed e, kktwire::Padding padding = {});
  uint64_t count() const { return next_; }
  // The records numbered from first on that are still kept.
  std::vector<Executed> since(uint64_t first) const;

private:
  struct Kept {
    Executed e;
    kktwire::Padding padding = {};
  };
  std::deque<Kept> kept_;
  uint64_t next_ = 0;
};

}  // namespace kktemu
