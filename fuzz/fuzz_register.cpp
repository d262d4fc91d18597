// libFuzzer target: the register model driven by command sequences built
// from the input (a row of the command table, then its arguments), so the
// fuzzer reaches every document, shift and fiscal memory state. Every answer
// must decode, and the drawer never holds less than nothing.
#include "RegisterModel.h"
#include "kktwire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum Kind { Int, Byte, Word, Text, Data };
struct Row {
  std::uint8_t code;
  std::vector<Kind> args;
};

const std::vector<Row>& rows() {
#define KKT_INT(p) Int
#define KKT_BYTE(p) Byte
#define KKT_WORD(p) Word
#define KKT_TEXT(p, n) Text
#define KKT_SECRET(p, n) Text
#define KKT_DATA(p, len) Data
#define KKT_ARGS(...) __VA_ARGS__
#define KKT_COMMAND(name, code, params, args) {code, {KKT_ARGS args}},
  static const std::vector<Row> r = {
      {kktwire::kCmdLastAnswer, {}},
      {0x1D, {}},
      {0x1D, {Data}},
#include "kktdrv_commands.h"
  };
#undef KKT_ARGS
  return r;
}

class Input {
public:
  Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool empty() const { return i_ >= n_; }
  std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Mostly small numbers, sometimes anything of 32 bits.
  std::int64_t number() {
    std::uint8_t b = byte();
    if (b < 0xF0) return b % 32;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | byte();
    return static_cast<std::int32_t>(v);
  }
  // Mostly money-like texts; a byte with its high bit set goes in raw.
  std::string text() {
    static const char alphabet[] = "0123456789.,;|-\n";
    std::string s;
    for (std::size_t len = byte() % 24; len > 0; --len) {
      std::uint8_t b = byte();
      s += b & 0x80 ? static_cast<char>(b) : alphabet[b % 16];
    }
    return s;
  }

private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kktemu::RegisterModel* model = nullptr;
  delete model;
  model = new kktemu::RegisterModel("KWTB");
  model->setLineMs(0);
  Input in(data, size);
  const auto& table = rows();
  while (!in.empty()) {
    const Row& row = table[in.byte() % table.size()];
    kktwire::Command c{"KWTB", '!', row.code, {}};
    for (Kind k : row.args) {
      switch (k) {
        case Int: c.args.push_back(std::to_string(in.number())); break;
        case Byte: c.args.push_back(std::to_string(in.number() & 0xFF)); break;
        case Word: c.args.push_back(std::to_string(in.number() & 0xFFFF)); break;
        case Text: c.args.push_back(in.text()); break;
        case Data: c.args.push_back(kktwire::escape(in.text())); break;
      }
    }
    kktemu::Reply r{model->check(c), {}};
    if (r.error == 0 && c.code != kktwire::kCmdLastAnswer) r = model->run(c);
    const std::string frame = model->answer(c.seq, c.code, r);
    if (!kktwire::decodeAnswer(kktwire::bodyOf(frame))) std::abort();
    if (model->state().shift.drawer < 0) std::abort();
  }
  return 0;
}
