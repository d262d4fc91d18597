// libFuzzer target: the register's line session on any byte stream from the
// peer, with long operations and prints that take time. Steps from the
// input: raw bytes, a command frame, polls and interrupts, time passing.
// Outside monitor mode every byte the register sends is part of a whole,
// well-formed answer frame or one of its control bytes; a long operation
// ends once its time has come.
#include "FuzzCheck.h"
#include "LineSession.h"
#include "RegisterModel.h"
#include "kktwire.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using fuzzcheck::check;
using fuzzcheck::Input;

namespace {

bool controlByte(char c) {
  return c == kktwire::ACK || c == kktwire::NAK || c == kktwire::kStatusBusy || c == kktwire::kStatusDone;
}

// What the register sent: whole answer frames and control bytes only.
void checkSent(std::string_view out) {
  while (!out.empty()) {
    if (out[0] != kktwire::STX) {
      check(controlByte(out[0]), "a byte outside frames is a control byte");
      out.remove_prefix(1);
      continue;
    }
    kktwire::Decoder d;
    const auto e = d.next(out);
    check(e.kind == kktwire::Decoder::Kind::Frame, "an answer is a whole frame with good check characters");
    check(kktwire::decodeAnswer(kktwire::bodyOf(e.frame)).has_value(), "an answer frame decodes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Clock = kktemu::LineSession::Clock;
  kktemu::RegisterModel model("KWTB");
  model.setLineMs(1);
  model.clock().setDate(2024, 3, 1);
  kktemu::LineSession session(model, false);
  Input in(data, size);
  // up to three codes made long, 1..64 ms each
  for (int i = in.byte() % 4; i > 0; --i) session.faults().longMs[in.byte()] = 1 + in.byte() % 64;
  constexpr int kLine = 1;
  session.attach(kLine);
  Clock::time_point now{};
  while (!in.empty()) {
    const bool textBefore = model.inText();
    switch (in.byte() % 6) {
      case 0: session.feed(kLine, in.bytes(in.byte() % 32), now); break;
      case 1: {  // a command frame: code, then fields
        kktwire::Command c{"KWTB", char(0x20 + in.byte() % 0x5F), in.byte(), {}};
        for (int n = in.byte() % 8; n > 0; --n) c.args.push_back(in.bytes(in.byte() % 12));
        if (in.byte() % 8 == 0) c.password = in.bytes(4);
        std::string frame = kktwire::encodeCommand(c);
        if (frame.size() <= kktwire::kMaxFrame) session.feed(kLine, frame, now);
        break;
      }
      case 2: session.feed(kLine, std::string{char(0x10), kktwire::kPollStatus}, now); break;
      case 3: session.feed(kLine, std::string{kktwire::ESC, char(0x10), kktwire::kPollAfterEsc}, now); break;
      case 4: session.feed(kLine, std::string(1, kktwire::NAK), now); break;
      case 5: now += std::chrono::milliseconds(in.byte()); break;
    }
    session.onTimer(now);
    std::string& out = session.output(kLine);
    if (!textBefore && !model.inText()) checkSent(out);
    out.clear();
    if (session.closing(kLine)) break;
  }
  // the time of what runs comes: it ends
  if (auto end = session.deadline()) session.onTimer(*end);
  check(!session.longRunning(), "a long operation ends when its time has come");
  if (!model.inText()) checkSent(session.output(kLine));
  return 0;
}
