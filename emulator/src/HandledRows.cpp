/*
 * Lists the command table as rows of name, code, negated own flag and handler file, sorted by
 * code; the file comes from a throwaway model, except for kCmdLastAnswer, whose file is set here.
 */
#include <algorithm>

#include "RegisterModel.h"
#include "kktemu_map.h"

namespace kktemu {

std::vector<HandledRow> handledRows() {
  const RegisterModel model("");
  std::vector<HandledRow> out;
  for (const auto& row : RegisterModel::table()) {
    std::string file = model.handlerFile(row.code);
    if (row.code == kktwire::kCmdLastAnswer) file = "emulator/src/LineSession.cpp";
    out.push_back({row.name, row.code, !row.own, file});
  }
  std::sort(out.begin(), out.end(),
            [](const HandledRow& a, const HandledRow& b) { return a.code < b.code; });
  return out;
}

}  // namespace kktemu
