#include "session.h"

#include "codepage.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"
#include "kktwire.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kktdrv {

namespace {

constexpr int kMaxRepeats = 3;  // NAK repeats of a command, NAKs of a bad answer
constexpr std::string_view kMask = "****";
constexpr std::int64_t kMaxTimeoutMs = 3600 * 1000;

}  // namespace

std::string maskFrame(std::string_view sent) {
  std::string_view body = kktwire::bodyOf(sent);
  if (body.empty()) return std::string(sent);
  std::vector<std::string_view> fields;
  kktwire::fieldViews(body, fields);
  const std::uint64_t secrets = [&] {
    auto cmd = kktwire::decodeCommand(body);
    return cmd ? secretArgs(cmd->code) : 0;
  }();
  std::string masked(1, kktwire::STX);
  masked.reserve(sent.size());
  // the password is field 0's first four bytes, whether or not the rest
  // of that field reads as a command's head
  const std::size_t hidden = std::min(fields[0].size(), kktwire::kPasswordLength);
  masked.append(hidden, '*');
  masked += fields[0].substr(hidden);
  for (std::size_t i = 1; i < fields.size(); ++i) {
    masked += kktwire::FS;
    masked += i <= 64 && (secrets & (std::uint64_t(1) << (i - 1))) ? kMask : fields[i];
  }
  // ETX, the check characters as they went on the wire, and what followed
  masked += sent.substr(body.size() + 1);
  return masked;
}

Session& Session::get() {
  static Session s;
  return s;
}

std::string Session::toCaller(std::string_view cp866) const {
  return oem_ ? cp866ToCp1251(cp866) : std::string(cp866);
}

std::string Session::fromCaller(std::string_view text) const {
  return oem_ ? cp1251ToCp866(text) : std::string(text);
}

void Session::beginCall() {
  hasCommand_ = false;
  command_.clear();
  answer_.clear();
  answerView_.clear();
}

int Session::takeText(const char* p, std::size_t limit, std::string& out) const {
  out.clear();
  if (!p) return KKT_OK;
  limit = std::min<std::size_t>(limit, KKT_MAX_TEXT_ARG);
  std::size_t len = strnlen(p, limit + 1);
  if (len > limit) return KKT_E_TEXT_TOO_LONG;
  std::string_view text(p, len);
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return KKT_E_BAD_TEXT;
  out = fromCaller(text);
  return KKT_OK;
}

void Session::close() { link_.reset(); }

int Session::openWith(const char* oper, const char* psw, std::int32_t flagOem,
                      const std::function<int()>& connect) {
  close();
  beginCall();
  if (flagOem != 0 && flagOem != 1) return KKT_E_BAD_ARG;
  oem_ = flagOem == 1;
  std::string name, pass;
  if (int rc = takeText(oper, KKT_MAX_TEXT_ARG, name)) return rc;
  if (int rc = takeText(psw, kktwire::kPasswordLength, pass)) return rc;
  if (int rc = connect()) return rc;
  password_ = pass;
  return handshake(oper);
}

int Session::openTcp(const char* oper, const char* psw, const char* server, std::int32_t port,
                     std::int32_t flagOem) {
  return openWith(oper, psw, flagOem, [&] {
    if (!server || !*server || port < 1 || port > 65535) return int(KKT_E_BAD_ARG);
    detail_.clear();
    std::string why;
    return withDetail(Link::openTcp(server, port, sendTimeout_, link_, why), why);
  });
}

int Session::openSerial(const char* oper, const char* psw, const char* port, const char* baud,
                        std::int32_t flagOem) {
  return openWith(oper, psw, flagOem, [&] {
    if (!port || !baud) return int(KKT_E_BAD_ARG);
    return openPort(port, baud, link_);
  });
}

int Session::openPort(const char* name, const char* baud, std::unique_ptr<Link>& link) {
  detail_.clear();
  std::string why;
  return withDetail(Link::openSerial(name, baud, link, why), why);
}

int Session::withDetail(int rc, const std::string& why) {
  if (rc != KKT_OK && !why.empty()) {
    detail_ = utf8ToCp866(why);
    detailCode_ = rc;
  }
  return rc;
}

int Session::handshake(const char* oper) {
  const Arg args[] = {Arg::text(oper, KKT_MAX_TEXT_ARG)};
  int rc = command(kktwire::kCmdConnect, args);
  // A register that refuses the session is closed; one that answers no
  // frame may be in monitor mode (its jumper set): the port stays open for
  // the raw calls.
  if (rc >= KKT_R_FORMAT && rc <= 255) close();
  return rc;
}

int Session::setTimeouts(std::int64_t answerMs, std::int64_t sendMs) {
  if (answerMs < 1 || sendMs < 1 || answerMs > kMaxTimeoutMs || sendMs > kMaxTimeoutMs)
    return KKT_E_BAD_ARG;
  answerTimeout_ = std::chrono::milliseconds(answerMs);
  sendTimeout_ = std::chrono::milliseconds(sendMs);
  return KKT_OK;
}

char Session::nextSeq() {
  char s = seq_;
  seq_ = seq_ == 0x7E ? 0x20 : static_cast<char>(seq_ + 1);
  return s;
}

int Session::encode(std::uint8_t code, std::span<const Arg> args, const std::string& password,
                    std::string& frame) {
  kktwire::Command cmd;
  cmd.code = code;
  for (const Arg& a : args) {
    if (a.kind == ArgKind::OptText && !a.str) break;  // left off, and what follows
    std::string field;
    switch (a.kind) {
      case ArgKind::Int: field = std::to_string(a.number); break;
      case ArgKind::Byte: field = std::to_string(static_cast<std::uint8_t>(a.number)); break;
      case ArgKind::Word: field = std::to_string(static_cast<std::uint16_t>(a.number)); break;
      case ArgKind::Text:
      case ArgKind::OptText:
      case ArgKind::Secret:
        if (int rc = takeText(a.str, a.limit, field)) return rc;
        break;
      case ArgKind::Data:
        if (a.number < 0 || (a.number > 0 && !a.data)) return KKT_E_BAD_ARG;
        if (a.number > 0)
          field = kktwire::escape({static_cast<const char*>(a.data), static_cast<std::size_t>(a.number)});
        break;
    }
    cmd.args.push_back(std::move(field));
  }
  cmd.password = password;
  cmd.seq = seq_;
  frame = kktwire::encodeCommand(cmd);
  return frame.size() > kktwire::kMaxFrame ? KKT_E_BAD_ARG : KKT_OK;
}

int Session::command(std::uint8_t code, std::span<const Arg> args) {
  beginCall();
  std::string frame;
  if (int rc = encode(code, args, password_, frame)) return rc;
  if (!link_) return KKT_E_NOT_OPEN;
  const char seq = nextSeq();
  return exchange(link_, frame, code == kktwire::kCmdLastAnswer, seq);
}

int Session::openBill(std::int32_t portIndex) {
  static const char* const kPorts[] = {"COM3", "COM4"};
  if (portIndex < 0 || portIndex > 1) return KKT_E_BAD_ARG;
  if (billLink_ && billPort_ == portIndex) return KKT_OK;
  billLink_.reset();
  billPort_ = -1;
  if (int rc = openPort(kPorts[portIndex], "9600", billLink_)) return rc;
  billPort_ = portIndex;
  return KKT_OK;
}

int Session::billCommand(std::uint8_t code, std::span<const Arg> args) {
  beginCall();
  std::string frame;
  if (int rc = encode(code, args, std::string(kktwire::kPasswordLength, ' '), frame)) return rc;
  if (!billLink_) return KKT_E_NO_ACCEPTOR;
  const char seq = nextSeq();
  return exchange(billLink_, frame, false, seq);
}

int Session::sendRaw(const void* bytes, std::int32_t length) {
  beginCall();
  if (!bytes || length <= 0 || static_cast<std::size_t>(length) > kktwire::kMaxFrame)
    return KKT_E_BAD_ARG;
  if (!link_) return KKT_E_NOT_OPEN;
  return exchange(link_,
                  std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length)),
                  true, 0);
}

// Sends bytes and reads the reply (docs/wire-protocol.md, section 5). Every
// wait has a deadline; bytes that make no frame never move it. Once the
// register has the command (its ACK or the start of an answer came), the
// command is never sent again: noise then only asks for the answer again.
int Session::exchange(std::unique_ptr<Link>& line, const std::string& bytes, bool anySeq,
                      char seq) {
  hasCommand_ = true;
  command_ = maskFrame(bytes);
  std::size_t used = 0;  // bytes of the link's input taken by this exchange
  auto finish = [&](int rc) {
    line->pending().erase(0, used);
    if (rc == KKT_E_CLOSED) line.reset();
    return rc;
  };
  if (!line->drain()) return finish(KKT_E_CLOSED);
  auto deadline = Clock::now() + sendTimeout_;
  if (int rc = line->write(bytes, deadline)) return finish(rc);

  kktwire::Decoder decoder;
  bool answering = false;  // ACK or the start of a frame came
  bool acked = false;
  int repeats = 0;  // the command sent again after NAK
  int asks = 0;     // NAKs sent for the answer
  int badFrames = 0;
  // The answer time-out is the silence allowed on the line: bytes of a
  // frame move it on, up to what the longest answer's repeats need at the
  // line's speed.
  Clock::time_point longest{};
  auto startAnswering = [&] {
    if (answering) return;
    answering = true;
    deadline = Clock::now() + answerTimeout_;
    longest = deadline + line->byteTime() * (kktwire::kMaxFrame * (kMaxRepeats + 1));
  };
  // A repeat (of the command after NAK, or our NAK for the answer) waits
  // at least a send time-out for its reply.
  auto sendAgain = [&](std::string_view what) {
    deadline = std::max(deadline, Clock::now() + sendTimeout_);
    return line->write(what, deadline);
  };
  auto askAgain = [&] { return sendAgain(std::string_view(&kktwire::NAK, 1)); };

  std::string& in = line->pending();
  for (;;) {
    while (used < in.size()) {
      std::string_view rest = std::string_view(in).substr(used);
      auto ev = decoder.next(rest);
      used = in.size() - rest.size();
      if (decoder.inFrame() || ev.kind == kktwire::Decoder::Kind::Frame ||
          ev.kind == kktwire::Decoder::Kind::BadFrame || ev.kind == kktwire::Decoder::Kind::Overrun)
        startAnswering();
      switch (ev.kind) {
        case kktwire::Decoder::Kind::None:
          break;
        case kktwire::Decoder::Kind::Control:
          if (ev.poll) break;
          if (ev.control == kktwire::ACK) {
            acked = true;
            startAnswering();
          } else if (ev.control == kktwire::NAK && !answering) {
            if (++repeats > kMaxRepeats) return finish(KKT_E_NO_ANSWER);
            if (int rc = sendAgain(bytes)) return finish(rc);
          } else if (ev.control == kktwire::NAK && ++asks <= kMaxRepeats) {
            if (int rc = askAgain()) return finish(rc);
          }
          break;
        case kktwire::Decoder::Kind::BadFrame:
        case kktwire::Decoder::Kind::Overrun:
          if (++badFrames > kMaxRepeats) return finish(KKT_E_BAD_CHECK);
          if (int rc = askAgain()) return finish(rc);
          break;
        case kktwire::Decoder::Kind::Frame: {
          // split in place: answer_ stays where it is while the views live
          answer_ = std::move(ev.frame);
          if (!kktwire::viewAnswer(kktwire::bodyOf(answer_), answerView_)) {
            answerView_.clear();
            return finish(KKT_E_BAD_ANSWER);
          }
          std::string_view f3 = field(3);
          std::int32_t result = -1;
          auto [end, ec] = std::from_chars(f3.data(), f3.data() + f3.size(), result);
          bool stale = !anySeq && answerView_.seq != seq;
          // "busy" after a repeat refuses the repeat: the command runs on
          bool refusedRepeat =
              repeats > 0 && result == KKT_R_BUSY && answerView_.code != kktwire::kCmdLastAnswer;
          if (stale || refusedRepeat) {
            acked = acked || refusedRepeat;
            answer_.clear();
            answerView_.clear();
            break;
          }
          if (ec != std::errc() || end != f3.data() + f3.size() || result < 0)
            return finish(KKT_E_BAD_ANSWER);
          return finish(result);
        }
      }
    }
    if (decoder.receiving())
      deadline = std::max(deadline, std::min(Clock::now() + answerTimeout_, longest));
    in.clear();
    used = 0;
    switch (line->fill(deadline)) {
      case Link::Read::Data: break;
      case Link::Read::Timeout: return finish(acked ? KKT_STILL_RUNNING : KKT_E_NO_ANSWER);
      case Link::Read::Closed: return finish(KKT_E_CLOSED);
    }
  }
}

int Session::writeRaw(const void* bytes, std::int32_t count, std::int32_t& written) {
  written = 0;
  if (count < 0 || (count > 0 && !bytes)) return KKT_E_BAD_ARG;
  if (!link_) return KKT_E_NOT_OPEN;
  int rc = link_->write({static_cast<const char*>(bytes), static_cast<std::size_t>(count)},
                        Clock::now() + sendTimeout_);
  if (rc == KKT_E_CLOSED) close();
  if (rc == KKT_OK) written = count;
  return rc;
}

int Session::readRaw(void* buffer, std::int32_t count, std::int32_t& got) {
  got = 0;
  if (!buffer || count <= 0) return KKT_E_BUFFER;
  if (!link_) return KKT_E_NOT_OPEN;
  bool open = link_->poll(static_cast<std::size_t>(count));
  std::string& in = link_->pending();
  std::size_t n = std::min(in.size(), static_cast<std::size_t>(count));
  std::memcpy(buffer, in.data(), n);
  in.erase(0, n);
  got = static_cast<std::int32_t>(n);
  if (!open && n == 0) {
    close();
    return KKT_E_CLOSED;
  }
  return KKT_OK;
}

int Session::status(std::int32_t* inQueue, std::int32_t* outQueue) {
  auto clamp = [](std::size_t n) { return static_cast<std::int32_t>(std::min<std::size_t>(n, INT32_MAX)); };
  if (inQueue) *inQueue = link_ ? clamp(link_->waitingIn()) : 0;
  if (outQueue) *outQueue = link_ ? clamp(link_->waitingOut()) : 0;
  return link_ ? KKT_OK : KKT_E_NOT_OPEN;
}

}  // namespace kktdrv
