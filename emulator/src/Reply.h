// What a command gives back to the line: its refusal code, its data fields
// and, for a command that prints long, the time its answer waits.
#pragma once

#include <string>
#include <vector>

#include "kktwire.h"

namespace kktemu {

struct Reply {
  unsigned error = 0;
  std::vector<std::string> data;  // answer fields 5..
  kktwire::Padding padding = {};  // fields after data, made in the frame
  int printMs = 0;                // the answer comes when printing ends
};

}  // namespace kktemu
