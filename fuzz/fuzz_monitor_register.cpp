// libFuzzer target: any text to the register in monitor mode (the jumper
// set), byte by byte in reads of any size as the line session hands it
// over: the command parser, the memory display and upload, the Intel-HEX
// load and its record parser. No crash; every answer ends as a register's
// does; a record that parses writes back as its own line.
#include "IntelHex.h"
#include "RegisterModel.h"
#include "areas/MonitorArea.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (auto r = kktemu::parseHexRecord(bytes)) {
    std::string upper(bytes);
    for (char& c : upper)
      if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
    if (kktemu::hexRecordLine(*r) != upper) std::abort();
  }
  kktemu::RegisterModel model{"KWTB"};
  model.area<kktemu::MonitorArea>().setJumper(true);
  const size_t chunk = data[0] % 24 + 1;
  std::string pending;
  for (size_t i = 0; i < bytes.size() && model.inText(); ++i) {
    pending += bytes[i];
    const bool more = (i + 1) % chunk != 0 && i + 1 < bytes.size();
    kktemu::TextReply r = model.text(pending, more);
    if (r.used > pending.size()) std::abort();
    if (!r.text.empty() && r.text.size() > 2 && r.text.substr(r.text.size() - 2) != "\r\n" && r.text != "\n")
      std::abort();
    pending.erase(0, r.used);
    if (pending.size() > 4096) pending.clear();
  }
  return 0;
}
