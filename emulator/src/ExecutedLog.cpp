#include "ExecutedLog.h"

#include <algorithm>

namespace kktemu {

void ExecutedLog::add(Executed e) {
  e.number = next_++;
  if (kept_.size() == kMax) kept_.pop_front();
  kept_.push_back(std::move(e));
}

std::vector<Executed> ExecutedLog::since(uint64_t first) const {
  auto from = std::find_if(kept_.begin(), kept_.end(),
                           [first](const Executed& e) { return e.number >= first; });
  return {from, kept_.end()};
}

}  // namespace kktemu
