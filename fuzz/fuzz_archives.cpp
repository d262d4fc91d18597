// libFuzzer target: the EKLZ's and the electronic journal's parts of the
// state file, as a user's file may hold them. What is read must write back
// the same and read again; what is refused leaves the part as it was.
#include "Eklz.h"
#include "Journal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

template <typename Part>
void roundTrip(const std::string& text) {
  Part part;
  const std::string blank = part.toText();
  if (!part.fromText(text)) {
    check(part.toText() == blank);
    return;
  }
  const std::string written = part.toText();
  Part again;
  check(again.fromText(written));
  check(again.toText() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  roundTrip<kktemu::Eklz>(text);
  roundTrip<kktemu::Journal>(text);
  kktemu::Eklz e;
  if (e.fromText(text)) {
    for (std::size_t i = 0; i < e.documents().size(); ++i) check(e.documents()[i].kpk == i + 1);
    check(e.byKpk(e.lastKpk() + 1) == nullptr);
    for (char c : e.number()) check(c >= '0' && c <= '9');
    if (e.stage() != kktemu::Eklz::Stage::Blank) check(e.byKpk(1) != nullptr);
  }
  kktemu::Journal j;
  if (j.fromText(text)) {
    check(j.lineCount() <= uint64_t(kktemu::Journal::kPages) * kktemu::Journal::kPageLines);
    if (!j.empty()) check(j.page(1).size() <= kktemu::Journal::kPageLines);
    for (const auto& d : j.documents())
      for (const std::string& l : d.lines)
        for (char c : l) check(static_cast<unsigned char>(c) >= 0x20);
  }
  return 0;
}
