// libFuzzer target: the frame decoder and the body parsers of the codec.
#include "kktwire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);

  // Taken in runs (pieces whose size the first byte sets), the decoder gives
  // the same events as byte by byte.
  std::vector<kktwire::Decoder::Event> byByte;
  kktwire::Decoder decoder;
  for (char c : in) {
    auto ev = decoder.push(c);
    if (ev.kind != kktwire::Decoder::Kind::None) byByte.push_back(ev);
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

  {
    kktwire::Decoder bulk;
    std::size_t step = size ? std::size_t(data[0]) * 16 + 1 : 1, seen = 0;
    for (std::size_t at = 0; at < size; at += step) {
      std::string_view piece = in.substr(at, step);
      while (!piece.empty()) {
        auto ev = bulk.next(piece);
        if (ev.kind == kktwire::Decoder::Kind::None) continue;
        if (seen >= byByte.size()) std::abort();
        const auto& want = byByte[seen++];
        if (ev.kind != want.kind || ev.frame != want.frame || ev.control != want.control ||
            ev.poll != want.poll)
          std::abort();
      }
    }
    if (seen != byByte.size()) std::abort();
  }

  kktwire::decodeAnswer(in);
  kktwire::decodeCommand(in);
  {
    // the views split as a plain byte-by-byte split does
    std::vector<std::string> copies(1);
    for (char c : in) {
      if (c == kktwire::FS) copies.emplace_back();
      else copies.back() += c;
    }
    std::vector<std::string_view> views;
    kktwire::fieldViews(in, views);
    if (copies.size() != views.size()) std::abort();
    for (std::size_t i = 0; i < copies.size(); ++i)
      if (copies[i] != views[i]) std::abort();
    // and an answer's fields read as the same
    kktwire::AnswerView view;
    if (kktwire::viewAnswer(in, view) != kktwire::decodeAnswer(in).has_value()) std::abort();
    if (kktwire::viewAnswer(in, view)) {
      if (view.size() != copies.size()) std::abort();
      for (std::size_t i = 0; i < copies.size(); ++i)
        if (view.field(i) != copies[i]) std::abort();
    }
  }
  if (auto plain = kktwire::unescape(in)) {
    if (kktwire::unescape(kktwire::escape(*plain)) != *plain) std::abort();
  }
  if (kktwire::unescape(kktwire::escape(in)) != in) std::abort();
  return 0;
}
