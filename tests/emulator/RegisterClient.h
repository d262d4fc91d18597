// The in-process register driven by command names over a raw line, with
// texts in CP866 as the driver sends them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "EmuClient.h"
#include "Tape.h"
#include "kktdrv_errors.h"

namespace emutest {

// Command codes by driver function name.
namespace cmd {
#define KKT_COMMAND(name, code, params, args) inline constexpr uint8_t name = code;
#include "kktdrv_commands.h"
inline constexpr uint8_t CutPaper = 0x1D;
}  // namespace cmd

inline std::string cp866(std::string_view utf8) { return kktemu::toCp866(utf8); }

inline unsigned errorOf(const kktwire::Answer& a) {
  return a.fields.size() > 3 ? unsigned(std::stoul(a.fields[3])) : 999u;
}

// Data fields 5.. of an answer.
inline std::vector<std::string> dataOf(const kktwire::Answer& a) {
  return a.fields.size() > 5 ? std::vector<std::string>(a.fields.begin() + 5, a.fields.end())
                             : std::vector<std::string>{};
}

// A started register (printing takes no time unless a test sets it) and one
// line to it.
class Register {
public:
  explicit Register(kktemu::Options o = noPrintTime()) : server(std::move(o)) {
    port = server.listenTcp(0);
    server.start();
    line = std::make_unique<Line>(connectTo(port));
  }
  static kktemu::Options noPrintTime() {
    kktemu::Options o;
    o.lineMs = 0;
    return o;
  }

  kktwire::Answer call(uint8_t code, std::vector<std::string> args = {}) {
    seq_ = seq_ == '~' ? ' ' : char(seq_ + 1);
    line->sendCommand(code, std::move(args), seq_);
    return line->answer();
  }
  unsigned error(uint8_t code, std::vector<std::string> args = {}) { return errorOf(call(code, std::move(args))); }

  unsigned open(int docType = 0) { return error(cmd::StartReceiptPlus, {std::to_string(docType), "1", "", "", "", ""}); }
  unsigned item(const std::string& price, int quantity = 1000, const std::string& name = "Товар") {
    return error(cmd::ItemReceiptEx, {cp866(name), "", "", "", "", price, std::to_string(quantity), "1"});
  }
  unsigned total() { return error(cmd::TotalReceiptPlus, {""}); }
  unsigned tender(int payment, const std::string& sum) {
    return error(cmd::TenderReceiptEx, {std::to_string(payment), sum, "", ""});
  }
  unsigned close() { return error(cmd::CloseReceipt); }

  // A whole receipt: items (price, quantity), total, tenders (payment, sum),
  // close; the first refusal ends it and is returned.
  unsigned receipt(int docType, const std::vector<std::pair<std::string, int>>& items,
                   const std::vector<std::pair<int, std::string>>& tenders) {
    if (unsigned e = open(docType)) return e;
    for (const auto& [price, quantity] : items)
      if (unsigned e = item(price, quantity)) return e;
    if (unsigned e = total()) return e;
    for (const auto& [payment, sum] : tenders)
      if (unsigned e = tender(payment, sum)) return e;
    return close();
  }

  kktemu::Server server;
  uint16_t port = 0;
  std::unique_ptr<Line> line;

private:
  char seq_ = ' ';
};

class RegisterTest : public ::testing::Test {
protected:
  Register reg;
};

}  // namespace emutest
