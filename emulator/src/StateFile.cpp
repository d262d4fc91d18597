#include "StateFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "kktwire.h"

namespace kktemu {

namespace {

std::string encodeValue(const std::string& v) {
  std::string out;
  for (char c : v) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '%') {
      out += '%';
      out += kktwire::hex2(b);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> decodeValue(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      out += v[i];
      continue;
    }
    auto b = kktwire::parseHex2(v.substr(i + 1, 2));
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
    i += 2;
  }
  return out;
}

template <typename T>
bool parseInt(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Amounts and times that cannot be below 0.
template <typename T>
bool parseNonNegative(const std::string& s, T& out) {
  return parseInt(s, out) && out >= 0;
}

bool parseBool(const std::string& s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

// One row per stored value: its key, how it is written and read back.
struct Field {
  const char* key;
  std::function<std::string(const RegisterState&)> write;
  std::function<bool(RegisterState&, const std::string&)> read;
};

std::string boolText(bool b) { return b ? "1" : "0"; }

// n numbers, blank between them.
template <typename Get>
std::string joinNumbers(std::size_t n, Get get) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(get(i));
  return out;
}

// Exactly n numbers, blank between them, into at(0) .. at(n - 1).
template <typename At, typename Parse>
bool readNumbers(const std::string& text, std::size_t n, At at, Parse parse) {
  std::istringstream in(text);
  std::string item;
  std::size_t i = 0;
  for (; in >> item; ++i)
    if (i == n || !parse(item, at(i))) return false;
  return i == n;
}
template <typename At>
bool readNumbers(const std::string& text, std::size_t n, At at) {
  return readNumbers(text, n, at, [](const std::string& item, auto& v) { return parseInt(item, v); });
}

const std::vector<Field>& fields() {
  static const std::vector<Field> f = {
      {"operator", [](const RegisterState& s) { return s.operatorName; },
       [](RegisterState& s, const std::string& v) { s.operatorName = v; return true; }},
      {"baud", [](const RegisterState& s) { return s.baud; },
       [](RegisterState& s, const std::string& v) {
         if (!isKnownBaud(v)) return false;
         s.baud = v;
         return true;
       }},
      {"fivewire", [](const RegisterState& s) { return boolText(s.fiveWire); },
       [](RegisterState& s, const std::string& v) { return parseBool(v, s.fiveWire); }},
      {"datetime", [](const RegisterState& s) { return boolText(s.dateTimeInCommand); },
       [](RegisterState& s, const std::string& v) { return parseBool(v, s.dateTimeInCommand); }},
      {"drawer",
       [](const RegisterState& s) {
         return s.drawerEnable ? std::to_string(*s.drawerEnable) : std::string("none");
       },
       [](RegisterState& s, const std::string& v) {
         int32_t n = 0;
         if (v == "none") s.drawerEnable.reset();
         else if (parseInt(v, n)) s.drawerEnable = n;
         else return false;
         return true;
       }},
      {"sessions", [](const RegisterState& s) { return std::to_string(s.sessions); },
       [](RegisterState& s, const std::string& v) { return parseInt(v, s.sessions); }},
      {"commands", [](const RegisterState& s) { return std::to_string(s.commands); },
       [](RegisterState& s, const std::string& v) { return parseInt(v, s.commands); }},
      {"shift", [](const RegisterState& s) { return boolText(s.shift.open); },
       [](RegisterState& s, const std::string& v) { return parseBool(v, s.shift.open); }},
      {"shiftno", [](const RegisterState& s) { return std::to_string(s.shift.number); },
       [](RegisterState& s, const std::string& v) {
         return parseInt(v, s.shift.number) && s.shift.number <= FiscalMemory::kMaxShifts;
       }},
      {"shiftopened", [](const RegisterState& s) { return std::to_string(s.shift.openedAt); },
       [](RegisterState& s, const std::string& v) { return parseNonNegative(v, s.shift.openedAt); }},
      {"cash", [](const RegisterState& s) { return std::to_string(s.shift.drawer); },
       [](RegisterState& s, const std::string& v) { return parseNonNegative(v, s.shift.drawer); }},
      {"cashin", [](const RegisterState& s) { return std::to_string(s.shift.cashIn); },
       [](RegisterState& s, const std::string& v) { return parseNonNegative(v, s.shift.cashIn); }},
      {"cashout", [](const RegisterState& s) { return std::to_string(s.shift.cashOut); },
       [](RegisterState& s, const std::string& v) { return parseNonNegative(v, s.shift.cashOut); }},
      {"totals",
       [](const RegisterState& s) {
         return joinNumbers(kDocTypes * kPayments, [&](std::size_t i) { return s.shift.totals[i / kPayments][i % kPayments]; });
       },
       [](RegisterState& s, const std::string& v) {
         return readNumbers(
             v, kDocTypes * kPayments,
             [&](std::size_t i) -> int64_t& { return s.shift.totals[i / kPayments][i % kPayments]; },
             [](const std::string& item, int64_t& n) { return parseNonNegative(item, n); });
       }},
      {"running",
       [](const RegisterState& s) { return joinNumbers(kRunnings, [&](std::size_t i) { return s.shift.running[i]; }); },
       [](RegisterState& s, const std::string& v) {
         return readNumbers(v, kRunnings, [&](std::size_t i) -> int64_t& { return s.shift.running[i]; });
       }},
      {"counters",
       [](const RegisterState& s) { return joinNumbers(kCounters, [&](std::size_t i) { return s.shift.counters[i]; }); },
       [](RegisterState& s, const std::string& v) {
         return readNumbers(v, kCounters, [&](std::size_t i) -> uint32_t& { return s.shift.counters[i]; });
       }},
      {"lastdoc", [](const RegisterState& s) { return std::to_string(s.shift.lastDocument); },
       [](RegisterState& s, const std::string& v) { return parseInt(v, s.shift.lastDocument); }},
      {"lastreceipt", [](const RegisterState& s) { return std::to_string(s.shift.lastReceipt); },
       [](RegisterState& s, const std::string& v) { return parseInt(v, s.shift.lastReceipt); }},
      {"fm",
       [](const RegisterState& s) {
         std::string hex;
         for (uint8_t b : s.fm.image()) hex += kktwire::hex2(b);
         return hex;
       },
       [](RegisterState& s, const std::string& v) {
         if (v.size() % 2 != 0) return false;
         std::vector<uint8_t> bytes;
         for (std::size_t i = 0; i < v.size(); i += 2) {
           auto b = kktwire::parseHex2(std::string_view(v).substr(i, 2));
           if (!b) return false;
           bytes.push_back(*b);
         }
         auto fm = FiscalMemory::fromImage(std::move(bytes));
         if (!fm) return false;
         s.fm = std::move(*fm);
         return true;
       }},
      // the EKLZ keeps its own part
      {"eklz", [](const RegisterState& s) { return s.eklz.toText(); },
       [](RegisterState& s, const std::string& v) { return s.eklz.fromText(v); }},
  };
  return f;
}

}  // namespace

void loadState(const std::string& path, RegisterState& state) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return;
    throw std::runtime_error("cannot read the state file " + path + ": " + std::strerror(errno));
  }
  RegisterState s = state;
  std::string line;
  for (int no = 1; std::getline(in, line); ++no) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    auto key = line.substr(0, eq);
    const Field* f = nullptr;
    for (const auto& candidate : fields())
      if (key == candidate.key) f = &candidate;
    auto value = eq == std::string::npos ? std::nullopt : decodeValue(line.substr(eq + 1));
    if (!f || !value || !f->read(s, *value))
      throw std::runtime_error("state file " + path + " line " + std::to_string(no) +
                               ": cannot read \"" + line + "\"");
  }
  if (in.bad()) throw std::runtime_error("cannot read the state file " + path);
  // The next Z report writes the place of its shift: no record may lie there
  // or beyond already.
  if (s.shift.open && s.shift.number == 0)
    throw std::runtime_error("state file " + path + ": an open shift has the number 0");
  const uint32_t lastClosed = s.shift.open ? s.shift.number - 1 : s.shift.number;
  if (s.fm.zPlaces() > std::size_t(lastClosed) + 1)
    throw std::runtime_error("state file " + path + ": the fiscal memory holds Z records beyond shift " +
                             std::to_string(lastClosed));
  state = s;
}

void saveState(const std::string& path, const RegisterState& state) {
  std::ostringstream out;
  out << "# kktemu register state\n";
  for (const auto& f : fields()) out << f.key << '=' << encodeValue(f.write(state)) << '\n';
  std::string tmp = path + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.flush();
    if (!file) throw std::runtime_error("cannot write the state file " + tmp);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = std::strerror(errno);
    std::remove(tmp.c_str());
    throw std::runtime_error("cannot replace the state file " + path + ": " + err);
  }
}

}  // namespace kktemu
