#include "kktwire.h"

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
  std::uint32_t sum = 0;
  for (char c : bytes) {
    sum += static_cast<unsigned char>(c);
    if (c == ETX) break;
  }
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

std::vector<std::string> splitFields(std::string_view body) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = body.find(FS, start);
    if (pos == std::string_view::npos) {
      fields.emplace_back(body.substr(start));
      return fields;
    }
    fields.emplace_back(body.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string joinFields(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += FS;
    out += fields[i];
  }
  return out;
}

Decoder::Event Decoder::push(char byte) {
  auto b = static_cast<unsigned char>(byte);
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
      if (byte == STX) return push(byte);  // a lone DLE: the frame still counts
      return {Kind::Control, {}, byte, true};
    case State::Body:
      if (byte == STX) {  // a new frame starts: the broken one is dropped
        buf_.assign(1, STX);
        overrun_ = false;
        return {};
      }
      if (!overrun_) {
        if (buf_.size() + 5 > kMaxFrame) {
          overrun_ = true;
          buf_.clear();
        } else {
          buf_ += byte;
        }
      }
      if (byte == ETX) {
        state_ = State::Check;
        checkLeft_ = 4;
      } else if (b < 0x20 && byte != FS && byte != DLE) {
        // a control byte cannot stand in a body: the frame is broken
        state_ = State::Idle;
        if (overrun_) return {Kind::Overrun, {}, 0, false};
        return {Kind::BadFrame, std::move(buf_), 0, false};
      }
      return {};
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
                         unsigned error, unsigned printer,
                         const std::vector<std::string>& data) {
  std::string body;
  body += seq;
  body += hex2(code);
  for (unsigned v : {status, flags, error, printer}) {
    body += FS;
    body += std::to_string(v);
  }
  for (const auto& d : data) {
    body += FS;
    body += d;
  }
  return frame(body);
}

std::optional<Answer> decodeAnswer(std::string_view body) {
  auto fields = splitFields(body);
  if (fields.size() < 5 || fields[0].size() != 3) return std::nullopt;
  auto code = parseHex2(std::string_view(fields[0]).substr(1));
  if (!code) return std::nullopt;
  Answer a;
  a.seq = fields[0][0];
  a.code = *code;
  a.fields = std::move(fields);
  return a;
}

}  // namespace kktwire
