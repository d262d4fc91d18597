#include <algorithm>
#include <map>

#include "RegisterModel.h"
#include "kktemu_map.h"

namespace kktemu {

namespace {

// Each row's answer fields from kktdrv_answers.h, as the map shows them.
std::map<std::string, std::string> answerFields() {
  struct Row {
    const char* name;
    const char* fields;  // "(document, receipt, slip)"; nullptr: like's
    const char* like;
    bool list;
  };
  static const Row kRows[] = {
#define KKT_ANSWER(name, fields) {#name, #fields, nullptr, false},
#define KKT_ANSWER_LIST(name, fields) {#name, #fields, nullptr, true},
#define KKT_ANSWER_AS(name, other) {#name, nullptr, #other, false},
#include "kktdrv_answers.h"
  };
  std::map<std::string, std::string> out;
  for (const Row& r : kRows) {
    if (!r.fields) {
      out[r.name] = out[r.like];
      continue;
    }
    const std::string names(r.fields + 1, std::char_traits<char>::length(r.fields) - 2);
    std::string text = r.list ? "from 5, a list of " : "";
    int field = 5;
    for (std::size_t at = 0; at <= names.size();) {
      std::size_t end = names.find(',', at);
      if (end == std::string::npos) end = names.size();
      const std::string name = names.substr(at, end - at);
      if (field > 5) text += ", ";
      if (!r.list) text += std::to_string(field) + " ";
      text += "`" + name + "`";
      ++field;
      at = end + 2;  // ", "
    }
    out[r.name] = text;
  }
  return out;
}

}  // namespace

std::vector<HandledRow> handledRows() {
  const RegisterModel model("");
  const std::map<std::string, std::string> answers = answerFields();
  std::vector<HandledRow> out;
  for (const auto& row : RegisterModel::table()) {
    std::string file = model.handlerFile(row.code);
    if (row.code == kktwire::kCmdLastAnswer) file = "emulator/src/LineSession.cpp";
    const auto a = answers.find(row.name);
    out.push_back({row.name, row.code, !row.own, file, a == answers.end() ? "" : a->second});
  }
  std::sort(out.begin(), out.end(),
            [](const HandledRow& a, const HandledRow& b) { return a.code < b.code; });
  return out;
}

}  // namespace kktemu
