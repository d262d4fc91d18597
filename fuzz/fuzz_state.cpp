// libFuzzer target: the emulator's state file reader and its log's on any
// bytes, in memory (the input's first two bytes tell where the state ends
// and the log begins). A state is refused whole (the register does not
// start, the texts stay as they were) or loaded whole: the log is at most
// cut to its whole records, a start on what the first left reads the same
// state, the text it would write reads back to a register that would write
// the same, and that answers with frames.
#include "FuzzCheck.h"
#include "RegisterModel.h"
#include "kktwire.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using fuzzcheck::check;

namespace {

using Stored = std::shared_ptr<std::optional<std::string>>;

std::unique_ptr<kktemu::RegisterModel> load(const Stored& text, const Stored& log = nullptr) {
  try {
    return std::make_unique<kktemu::RegisterModel>("KWTB", kktemu::memoryStore(text, log));
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

Stored stored(std::string text) {
  return std::make_shared<std::optional<std::string>>(std::move(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t split = (data[0] | std::size_t(data[1]) << 8) % (rest.size() + 1);
  const std::string input = rest.substr(0, split), logInput = rest.substr(split);
  const auto state = stored(input), log = stored(logInput);
  auto model = load(state, log);
  if (!model) {
    check(*state == input && *log == logInput, "a refused state and its log are left as they were");
    return 0;
  }
  const std::string left = log->value_or("");
  check(logInput.rfind(left, 0) == 0, "the log is at most cut");
  {
    const auto again = stored(input), againLog = stored(left);
    auto second = load(again, againLog);
    check(second != nullptr && second->stateText() == model->stateText(),
          "a start on what the first left reads the same");
  }
  // loaded whole: what it would write reads back to the same text
  const std::string text = model->stateText();
  auto again = load(std::make_shared<std::optional<std::string>>(text));
  check(again != nullptr, "a state written reads back");
  check(again->stateText() == text, "a state read back writes the same text");
  // the status commands answer
  for (std::uint8_t code : {0x26, 0x27, 0x28, 0x29, 0x31, 0x33, 0x37}) {
    kktwire::Command c{"KWTB", '!', code, {}};
    kktemu::Reply r{again->check(c), {}};
    if (r.error == 0) r = again->run(c);
    check(kktwire::decodeAnswer(kktwire::bodyOf(again->answer(c.seq, c.code, r))).has_value(),
          "a loaded register answers with a frame");
  }
  return 0;
}
