/*
 * Turns the bytes received on numbered lines into replies added to each line's output, and runs
 * commands on the one register model that the lines share. feed() passes bytes to the line's frame
 * decoder or, in monitor mode, to the model as text; onFrame() applies faults and refusals before
 * execute() runs a command. At most one long operation exists at a time, in long_, and onTimer()
 * has to be called at deadline() for it to end. lastAnswer_ is shared too, so a line can fetch the
 * answer to another line's command.
 */
#include "LineSession.h"

#include <iostream>

#include "kktdrv_errors.h"

namespace kktemu {

using kktwire::Decoder;

void LineSession::attach(int line, bool full) {
  lines_[line] = Line{};
  lines_[line].full = full;
}

// A long operation started by the line goes on; finishLong() then finds no line and only keeps the
// answer.
void LineSession::detach(int line) { lines_.erase(line); }

bool LineSession::closing(int line) const {
  auto it = lines_.find(line);
  return it != lines_.end() && it->second.closing;
}

std::optional<LineSession::Clock::time_point> LineSession::deadline() const {
  if (!long_) return std::nullopt;
  return long_->end;
}

void LineSession::feed(int id, std::string_view bytes, Clock::time_point now) {
  auto it = lines_.find(id);
  if (it == lines_.end()) return;
  Line& l = it->second;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (l.closing) return;
    if (l.full) {
      onFullLine(l, l.decoder.push(b));
      continue;
    }
    // Asked again for each byte, since a command earlier in the same bytes may have switched the
    // mode.
    if (model_.inText()) {
      onText(l, b, i + 1 < bytes.size());
      continue;
    }
    // A byte is raw only when the decoder was outside a frame before it and still is after it: an
    // STX fails the second test, a frame's last byte the first.
    bool outside = !l.decoder.inFrame();
    auto e = l.decoder.push(b);
    if (outside && !l.decoder.inFrame()) raw_ += b;  // not a frame's STX either
    switch (e.kind) {
      case Decoder::Kind::None: break;
      case Decoder::Kind::Frame: onFrame(id, l, e.frame, now); break;
      case Decoder::Kind::BadFrame:
      case Decoder::Kind::Overrun:
        log("<- broken frame");
        if (!faults_.silent) l.out += kktwire::NAK;
        break;
      case Decoder::Kind::Control: onControl(l, e); break;
    }
  }
  if (raw_.size() > kMaxRaw) raw_.erase(0, raw_.size() - kMaxRaw);
}

void LineSession::onFullLine(Line& l, const Decoder::Event& e) {
  if (e.kind != Decoder::Kind::Frame) return;
  auto c = kktwire::decodeCommand(kktwire::bodyOf(e.frame));
  log("<- frame on a line beyond those served, refused");
  l.out += kktwire::ACK;
  l.out += model_.refusal(c ? c->seq : '?', c ? c->code : 0, KKT_R_BUSY);
  l.closing = true;
}

// The model sees all the text gathered so far and says how many bytes it used; the rest stays in
// l.text for the next byte.
void LineSession::onText(Line& l, char b, bool more) {
  raw_ += b;
  if (faults_.silent) return;
  l.text += b;
  TextReply r = model_.text(l.text, more);
  if (r.echo) l.out += b;
  if (r.used > 0) {
    log("<- monitor", l.text.substr(0, r.used));
    l.text.erase(0, r.used);
  } else if (l.text.size() > kMaxRaw) {
    l.text.erase(0, l.text.size() - kMaxRaw);  // no command is that long
  }
  if (!model_.inText()) l.text.clear();
  if (r.used == 0) return;
  l.out += r.text;
  if (r.prompt) l.out += kPrompt;
  log("-> monitor", r.text);
}

void LineSession::onControl(Line& l, const Decoder::Event& e) {
  log(e.poll ? "<- poll 10h" : "<- control", std::string(1, e.control));
  if (faults_.silent) return;
  if (e.poll) {
    if (e.control == kktwire::kPollStatus) {
      // A poll from any served line counts: the answer is then not sent by itself at the end but
      // waits to be asked for.
      if (long_) long_->polled = true;
      l.out += long_ ? kktwire::kStatusBusy : kktwire::kStatusDone;
    } else if (e.control == kktwire::kPollAfterEsc) {
      l.out += kktwire::kStatusDone;
    }
    return;
  }
  // Nothing is sent for the ESC; the refusal waits for a NAK or a last-answer command. A delayed
  // command is never run, whereas a printing one has already run.
  if (e.control == kktwire::ESC && long_) {
    log("long operation interrupted");
    lastAnswer_ = model_.refusal(long_->command.seq, long_->command.code, KKT_R_INTERRUPTED);
    long_.reset();
  } else if (e.control == kktwire::NAK && !lastAnswer_.empty() && !long_) {
    send(l, lastAnswer_, false);  // while a command runs its answer is still to come
  }
}

void LineSession::onFrame(int id, Line& l, const std::string& frame, Clock::time_point now) {
  auto body = kktwire::bodyOf(frame);
  if (received_.size() == kMaxReceived) received_.pop_front();
  received_.push_back(model_.maskedBody(body));
  log("<- frame", received_.back());
  if (faults_.silent) return;
  if (faults_.nak > 0) {
    --faults_.nak;
    l.out += kktwire::NAK;
    return;
  }
  if (faults_.close && !faults_.closeMidAnswer) {
    faults_.close = false;
    l.closing = true;
    return;
  }
  auto c = kktwire::decodeCommand(body);
  if (!c) return reply(l, model_.refusal('?', 0, KKT_R_FORMAT, long_.has_value()));
  if (long_) return reply(l, model_.refusal(c->seq, c->code, KKT_R_BUSY, true));
  // With refuseNth 3 the count goes 2, 1, 0 and the third command is refused; at 0 the fault is
  // off. Commands refused as busy above do not count.
  if (c->code != kktwire::kCmdLastAnswer && faults_.refuseNth > 0 && --faults_.refuseNth == 0)
    return reply(l, model_.refusal(c->seq, c->code, faults_.refuseError));
  if (unsigned err = model_.check(*c)) return reply(l, model_.refusal(c->seq, c->code, err));
  if (c->code == kktwire::kCmdLastAnswer) {
    // Not through reply(): the noise count is left alone and lastAnswer_ stays as it was, so it
    // can be asked for again.
    l.out += kktwire::ACK;
    return send(l, lastAnswer_.empty() ? model_.answer(c->seq, c->code, {}) : lastAnswer_, true);
  }
  int ms = 0;
  if (faults_.delayCount > 0) {
    --faults_.delayCount;
    ms = faults_.delayMs;
  } else if (auto it = faults_.longMs.find(c->code); it != faults_.longMs.end()) {
    ms = it->second;
  }
  if (ms > 0) {
    ack(l);
    long_ = LongOp{id, std::move(*c), now + std::chrono::milliseconds(ms), false, std::nullopt};
    log("long operation started");
    return;
  }
  Reply r = execute(*c);
  std::string answer = model_.answer(c->seq, c->code, r);
  if (r.printMs > 0) {
    ack(l);
    auto end = now + std::chrono::milliseconds(r.printMs);
    long_ = LongOp{id, std::move(*c), end, false, std::move(answer)};
    log("printing");
    return;
  }
  reply(l, std::move(answer));
}

Reply LineSession::execute(const kktwire::Command& c) {
  Reply r = model_.run(c);
  if (r.error == 0 && faults_.dataFieldsCount > 0) {
    --faults_.dataFieldsCount;
    const auto fields = std::size_t(faults_.dataFields);
    // Cut first, so that the subtraction below cannot wrap. With dataFields 5, an answer of three
    // fields gets two of padding; one of seven loses two and gets none.
    if (r.data.size() > fields) r.data.resize(fields);
    r.padding = {fields - r.data.size(), std::size_t(faults_.dataFieldWidth), '0'};
  }
  executed_.add({.code = c.code, .error = r.error, .data = r.data}, r.padding);
  return r;
}

void LineSession::ack(Line& l) {
  l.out += kktwire::ACK;
  if (faults_.noiseCount > 0) {
    --faults_.noiseCount;
    l.out += faults_.noise;
  }
}

void LineSession::reply(Line& l, std::string frame) {
  ack(l);
  lastAnswer_ = frame;
  send(l, std::move(frame), true);
}

void LineSession::send(Line& l, std::string frame, bool commandAnswer) {
  if (commandAnswer && faults_.drop > 0) {
    --faults_.drop;
    log("answer dropped", kktwire::bodyOf(frame));
    return;
  }
  if (faults_.corrupt > 0) {
    --faults_.corrupt;
    // Flipping bits of the true sum gives one that cannot match it. frame is a copy, so
    // lastAnswer_ stays whole for a NAK to fetch.
    frame.replace(frame.size() - 4, 4, kktwire::checkChars(kktwire::checkSum(frame) ^ 0x5A5A));
  }
  log("-> answer", kktwire::bodyOf(frame));
  if (commandAnswer && faults_.close && faults_.closeMidAnswer) {
    faults_.close = faults_.closeMidAnswer = false;
    frame.resize(frame.size() / 2);
    l.closing = true;
  }
  l.out += frame;
}

void LineSession::onTimer(Clock::time_point now) {
  if (long_ && now >= long_->end) finishLong();
}

void LineSession::finishLong() {
  LongOp op = std::move(*long_);
  long_.reset();
  lastAnswer_ = op.answer ? std::move(*op.answer)
                         : model_.answer(op.command.seq, op.command.code, execute(op.command));
  log(op.polled ? "long operation done, answer kept" : "long operation done");
  auto it = lines_.find(op.line);
  if (!op.polled && it != lines_.end() && !it->second.closing) send(it->second, lastAnswer_, true);
}

void LineSession::log(std::string_view what, std::string_view bytes) const {
  if (!verbose_) return;
  std::string text;
  for (char c : bytes) {
    // Unsigned, or bytes from 80h up would be negative where char is signed and be shown as
    // control codes.
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) text += "<" + kktwire::hex2(b) + ">";
    else text += c;
  }
  std::cerr << "kktemu: " << what << (text.empty() ? "" : ": ") << text << '\n';
}

}  // namespace kktemu
