// libFuzzer target: the emulator's state file reader on any bytes, in
// memory. A state is refused whole (the register does not start, the text
// stays as it was) or loaded whole: the text it would write reads back to a
// register that would write the same, and that answers with frames.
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

std::unique_ptr<kktemu::RegisterModel> load(const Stored& text) {
  try {
    return std::make_unique<kktemu::RegisterModel>("KWTB", kktemu::memoryStore(text));
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto stored = std::make_shared<std::optional<std::string>>(input);
  auto model = load(stored);
  if (!model) {
    check(*stored == input, "a refused state is left as it was");
    return 0;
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
