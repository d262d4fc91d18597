#include "ExecutedLog.h"

#include <algorithm>

namespace kktemu {

void ExecutedLog::add(Executed e, kktwire::Padding padding) {
  e.number = next_++;
  if (kept_.size() == kMax) kept_.pop_front();
  kept_.push_back({std::move(e), padding});
}

std::vector<Executed> ExecutedLog::since(uint64_t first) const {
  auto from = std::find_if(kept_.begin(), kept_.end(),
                           [first](const Kept& k) { return k.e.number >= first; });
  std::vector<Executed> out;
  for (auto k = from; k != kept_.end(); ++k) {
    out.push_back(k->e);
    out.back().data.resize(k->e.data.size() + k->padding.count,
                           std::string(k->padding.width, k->padding.fill));
  }
  return out;
}

}  // namespace kktemu
