// What a command gives back to the line: its refusal code, its data fields
// and, for a command that prints long, the time its answer waits.
#pragma once

#include <string>
#include <vector>

namespace kktemu {

struct Reply {
  unsigned error = 0;
  std::vector<std::string> data;  // answer fields 5..
  int printMs = 0;                // the answer comes when printing ends
};

}  // namespace kktemu
