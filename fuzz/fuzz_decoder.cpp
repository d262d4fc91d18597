// libFuzzer target: the frame decoder and the body parsers of the codec.
#include "kktwire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);

  kktwire::Decoder decoder;
  for (char c : in) {
    auto ev = decoder.push(c);
    if (ev.kind == kktwire::Decoder::Kind::Frame || ev.kind == kktwire::Decoder::Kind::BadFrame) {
      if (ev.frame.size() > kktwire::kMaxFrame) std::abort();
      if (ev.kind == kktwire::Decoder::Kind::Frame && !kktwire::checkOk(ev.frame)) std::abort();
      std::string_view body = kktwire::bodyOf(ev.frame);
      kktwire::decodeAnswer(body);
      if (auto cmd = kktwire::decodeCommand(body)) {
        // a decoded command encodes back to a frame of the same body
        if (kktwire::bodyOf(kktwire::encodeCommand(*cmd)) != body) std::abort();
      }
    }
  }

  kktwire::decodeAnswer(in);
  kktwire::decodeCommand(in);
  if (auto plain = kktwire::unescape(in)) {
    if (kktwire::unescape(kktwire::escape(*plain)) != *plain) std::abort();
  }
  if (kktwire::unescape(kktwire::escape(in)) != in) std::abort();
  return 0;
}
