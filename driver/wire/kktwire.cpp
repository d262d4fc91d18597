#include "kktwire.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kktwire {

namespace {
const char kHex[] = "0123456789ABCDEF";
}

std::string hex2(std::uint8_t v) { return {kHex[v >> 4], kHex[v & 15]}; }

std::optional<std::uint8_t> parseHex2(std::string_view s) {
  if (s.size() != 2) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    v <<= 4;
    if (c >= '0' && c <= '9') v |= unsigned(c - '0');
    else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
    else return std::nullopt;
  }
  return std::uint8_t(v);
}

std::uint16_t checkSum(std::string_view bytes) {
  std::size_t etx = bytes.find(ETX);
  if (etx != std::string_view::npos) bytes = bytes.substr(0, etx + 1);
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  std::uint32_t sum = 0;
  for (; i + 64 <= n; i += 64) {  // fixed blocks the compiler can vectorise
    std::uint32_t block = 0;
    for (std::size_t k = 0; k < 64; ++k) block += p[i + k];
    sum += block;
  }
  for (; i < n; ++i) sum += p[i];
  return static_cast<std::uint16_t>(sum);
}

std::string checkChars(std::uint16_t sum) { return hex2(sum & 0xFF) + hex2(sum >> 8); }

std::string frame(std::string_view body) {
  std::string f;
  f.reserve(body.size() + 6);
  f += STX;
  f += body;
  f += ETX;
  f += checkChars(checkSum(f));
  return f;
}

std::string escape(std::string_view data) {
  std::string out;
  out.reserve(data.size());
  for (char c : data) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20) {
      out += DLE;
      out += static_cast<char>(b + 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != DLE) {
      out += field[i];
      continue;
    }
    if (i + 1 >= field.size()) return std::nullopt;
    auto b = static_cast<unsigned char>(field[++i]);
    if (b < 0x40 || b > 0x5F) return std::nullopt;
    out += static_cast<char>(b - 0x40);
  }
  return out;
}

namespace {
// Calls at(position) for each FS of body in order, 16 bytes at a time (a
// mask of the bytes equal to FS; byte by byte without SSE2).
template <class At>
inline void forEachSeparator(std::string_view body, At at) {
  const char* base = body.data();
  const std::size_t n = body.size();
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i fs = _mm_set1_epi8(FS);
  for (; i + 16 <= n; i += 16) {
    auto mask = unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), fs)));
    for (; mask != 0; mask &= mask - 1) at(i + std::size_t(std::countr_zero(mask)));
  }
#endif
  for (; i < n; ++i)
    if (base[i] == FS) at(i);
}
}  // namespace

void fieldViews(std::string_view body, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  forEachSeparator(body, [&](std::size_t at) {
    fields.emplace_back(body.data() + start, at - start);
    start = at + 1;
  });
  fields.emplace_back(body.data() + start, body.size() - start);
}

std::vector<std::string> splitFields(std::string_view body) {
  std::vector<std::string_view> views;
  fieldViews(body, views);
  return {views.begin(), views.end()};
}

std::string joinFields(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += FS;
    out += fields[i];
  }
  return out;
}

namespace {
// Whether a byte ends or breaks a frame's body (ETX, STX, a control byte
// other than FS and DLE), without branches.
inline unsigned breaksBody(unsigned char b) {
  return unsigned(b < 0x20) & unsigned(b != std::uint8_t(FS)) & unsigned(b != std::uint8_t(DLE));
}

// Length of the run of bytes at the front of in that may stand in a frame's
// body: whole blocks first (which the compiler can vectorise), then bytes.
std::size_t plainRun(std::string_view in) {
  auto* p = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t n = in.size(), i = 0;
  for (; i + 32 <= n; i += 32) {
    unsigned any = 0;
    for (std::size_t k = 0; k < 32; ++k) any |= breaksBody(p[i + k]);
    if (any) break;
  }
  while (i < n && !breaksBody(p[i])) ++i;
  return i;
}
}  // namespace

Decoder::Event Decoder::next(std::string_view& in) {
  while (!in.empty()) {
    if (state_ == State::Body) {
      std::size_t run = plainRun(in);
      if (run > 0) {
        takeRun(in.substr(0, run));
        in.remove_prefix(run);
        continue;
      }
    }
    char byte = in.front();
    in.remove_prefix(1);
    if (Event e = step(byte); e.kind != Kind::None) return e;
  }
  return {};
}

// A body holds at most kMaxFrame less ETX and the four check characters.
void Decoder::takeRun(std::string_view run) {
  if (overrun_) return;
  if (buf_.size() + run.size() + 4 > kMaxFrame) {
    overrun_ = true;
    buf_.clear();
    return;
  }
  buf_ += run;
}

// One byte that is not a plain byte of a body.
Decoder::Event Decoder::step(char byte) {
  switch (state_) {
    case State::Idle:
      if (byte == STX) {
        buf_.assign(1, STX);
        overrun_ = false;
        state_ = State::Body;
      } else if (byte == DLE) {
        state_ = State::Dle;
      } else if (byte == ACK || byte == NAK || byte == ESC) {
        return {Kind::Control, {}, byte, false};
      }
      return {};
    case State::Dle:
      state_ = State::Idle;
      if (byte == STX) return step(byte);  // a lone DLE: the frame still counts
      return {Kind::Control, {}, byte, true};
    case State::Body:
      if (byte == STX) {  // a new frame starts: the broken one is dropped
        buf_.assign(1, STX);
        overrun_ = false;
        return {};
      }
      takeRun(std::string_view(&byte, 1));
      if (byte == ETX) {
        state_ = State::Check;
        checkLeft_ = 4;
        return {};
      }
      // any other control byte cannot stand in a body: the frame is broken
      state_ = State::Idle;
      if (overrun_) return {Kind::Overrun, {}, 0, false};
      return {Kind::BadFrame, std::move(buf_), 0, false};
    case State::Check:
      if (!overrun_) buf_ += byte;
      if (--checkLeft_ > 0) return {};
      state_ = State::Idle;
      if (overrun_) return {Kind::Overrun, {}, 0, false};
      return {checkOk(buf_) ? Kind::Frame : Kind::BadFrame, std::move(buf_), 0, false};
  }
  return {};
}

void Decoder::reset() {
  state_ = State::Idle;
  buf_.clear();
  checkLeft_ = 0;
  overrun_ = false;
}

std::string_view bodyOf(std::string_view f) {
  if (f.size() < 6 || f.front() != STX) return {};
  std::size_t etx = f.find(ETX);
  if (etx == std::string_view::npos) return {};
  return f.substr(1, etx - 1);
}

bool checkOk(std::string_view f) {
  std::size_t etx = f.find(ETX);
  if (f.empty() || f.front() != STX || etx == std::string_view::npos || f.size() != etx + 5)
    return false;
  return f.substr(etx + 1) == checkChars(checkSum(f));
}

std::string encodeCommand(const Command& c) {
  std::string body = c.password;
  body.resize(kPasswordLength, ' ');
  body += c.seq;
  body += hex2(c.code);
  for (const auto& a : c.args) {
    body += FS;
    body += a;
  }
  return frame(body);
}

std::optional<Command> decodeCommand(std::string_view body) {
  auto fields = splitFields(body);
  const std::string& head = fields[0];
  if (head.size() != kPasswordLength + 3) return std::nullopt;
  auto code = parseHex2(std::string_view(head).substr(kPasswordLength + 1));
  if (!code) return std::nullopt;
  Command c;
  c.password = head.substr(0, kPasswordLength);
  c.seq = head[kPasswordLength];
  c.code = *code;
  c.args.assign(fields.begin() + 1, fields.end());
  return c;
}

std::string encodeAnswer(char seq, std::uint8_t code, unsigned status, unsigned flags,
                         unsigned error, unsigned printer, const std::vector<std::string>& data,
                         Padding padding) {
  // seq, the code, then the four numbers, made in place
  char head[3 + 4 * 11];
  char* h = head;
  *h++ = seq;
  const std::string hexCode = hex2(code);
  h = std::copy(hexCode.begin(), hexCode.end(), h);
  for (unsigned v : {status, flags, error, printer}) {
    *h++ = FS;
    h = std::to_chars(h, std::end(head), v).ptr;
  }
  std::size_t size = 1 + std::size_t(h - head) + 1 + 4;
  for (const auto& d : data) size += d.size() + 1;
  size += padding.count * (padding.width + 1);
  // one allocation, fields copied in place: answers may hold thousands
  std::string f(size, '\0');
  char* w = f.data();
  *w++ = STX;
  w = std::copy(head, h, w);
  for (const auto& d : data) {
    *w++ = FS;
    if (d.size() < 16) {
      for (char c : d) *w++ = c;
    } else {
      std::memcpy(w, d.data(), d.size());
      w += d.size();
    }
  }
  if (padding.count > 0) {  // one field made, then copied in doubling runs
    char* first = w;
    *w++ = FS;
    w = std::fill_n(w, padding.width, padding.fill);
    const std::size_t field = padding.width + 1, all = field * padding.count;
    for (std::size_t done = field; done < all; done *= 2)
      std::memcpy(first + done, first, std::min(done, all - done));
    w = first + all;
  }
  *w++ = ETX;
  const std::string check = checkChars(checkSum(std::string_view(f.data(), std::size_t(w - f.data()))));
  std::copy(check.begin(), check.end(), w);
  return f;
}

std::string_view AnswerView::field(std::size_t i) const {
  const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 1;
  return body_.substr(start, ends_[i] - start);
}

// The ends are written through a buffer that only a longer body than any
// before grows.
bool viewAnswer(std::string_view body, AnswerView& a) {
  if (a.ends_.size() < body.size() + 1) a.ends_.resize(body.size() + 1);
  std::uint32_t* out = a.ends_.data();
  forEachSeparator(body, [&](std::size_t at) { *out++ = std::uint32_t(at); });
  *out++ = std::uint32_t(body.size());
  a.body_ = body;
  a.count_ = std::size_t(out - a.ends_.data());
  if (a.count_ < 5 || a.field(0).size() != 3) return false;
  auto code = parseHex2(a.field(0).substr(1));
  if (!code) return false;
  a.seq = a.field(0)[0];
  a.code = *code;
  return true;
}

std::optional<Answer> decodeAnswer(std::string_view body) {
  AnswerView v;
  if (!viewAnswer(body, v)) return std::nullopt;
  Answer a{v.seq, v.code, {}};
  a.fields.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) a.fields.emplace_back(v.field(i));
  return a;
}

}  // namespace kktwire
