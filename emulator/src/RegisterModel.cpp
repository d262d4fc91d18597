#include "RegisterModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <stdexcept>

#include "StateFile.h"
#include "kktdrv.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

constexpr std::array<std::string_view, 10> kBauds = {
    "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

// Status word bits (answer field 2).
constexpr unsigned kFlagShiftOpen = 0x0001;
constexpr unsigned kFlagDrawerEnabled = 0x0004;
constexpr unsigned kFlagRegistered = 0x0008;
constexpr unsigned kFlagEklzActive = 0x0010;
constexpr unsigned kFlagPaperOut = 0x0020;

// Modes (answer field 1).
constexpr unsigned kModeShiftClosed = 0;
constexpr unsigned kModeShiftOpen = 1;
constexpr unsigned kModeReceipt = 2;
constexpr unsigned kModeLong = 4;
constexpr unsigned kModeMonitor = 8;

std::optional<int64_t> parseNumber(std::string_view s, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

bool plainText(std::string_view s, std::size_t maxLength) {
  return s.size() <= maxLength &&
         std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Commands whose answer waits until their printing ends, and the time the
// register works through its memory before it prints, in lines. With the
// default line time an X or Z report outlasts the normal answer time-out;
// a short fiscal memory report stays within the report pair's second.
struct LongPrinting {
  std::string_view name;
  int workLines;
};
constexpr LongPrinting kLongPrinting[] = {
    {"FreeDoc", 0},           {"XReport", 40},       {"ShiftClose", 40}, {"ShiftCloseEx", 40},
    {"FiscalizationNew", 20}, {"GetDateReport", 0}, {"GetNumReport", 0},
    // the EKLZ reads its archive before the reports over shifts and the
    // control tape print, long enough to outlast the report pair
    {"EKLActivization", 10},     {"EKLClose", 10},          {"EKLActivizationReport", 0},
    {"EKLEJournalTotal", 0},     {"EKLEJournalReport", 20}, {"EKLShiftsDateReport", 20},
    {"EKLShiftsNumReport", 20},  {"EKLKPKReport", 0},
};

const LongPrinting* longPrinting(std::string_view name) {
  auto it = std::find_if(std::begin(kLongPrinting), std::end(kLongPrinting),
                         [name](const LongPrinting& l) { return l.name == name; });
  return it == std::end(kLongPrinting) ? nullptr : it;
}

}  // namespace

bool isKnownBaud(std::string_view baud) {
  return std::find(kBauds.begin(), kBauds.end(), baud) != kBauds.end();
}

const std::vector<RegisterModel::CommandRow>& RegisterModel::table() {
#define KKT_INT(p) ArgRule{ArgKind::Int, 0}
#define KKT_BYTE(p) ArgRule{ArgKind::Byte, 0}
#define KKT_WORD(p) ArgRule{ArgKind::Word, 0}
#define KKT_TEXT(p, n) ArgRule{ArgKind::Text, (n)}
#define KKT_SECRET(p, n) ArgRule{ArgKind::Secret, (n)}
#define KKT_DATA(p, len) ArgRule{ArgKind::Data, 0}
#define KKT_ARGS(...) __VA_ARGS__
#define KKT_COMMAND(name, code, params, args) {#name, code, {KKT_ARGS args}, &RegisterModel::name},
  static const std::vector<CommandRow> rows = {
      {"GetLastAnswer", kktwire::kCmdLastAnswer, {}, nullptr},
      {"Connect", kktwire::kCmdConnect, {KKT_TEXT(oper, KKT_MAX_TEXT_ARG)}, &RegisterModel::Connect},
      {"CutPaper", 0x1D, {ArgRule{ArgKind::Data, 0, true}}, &RegisterModel::CutPaper},
      {"EklzCorrections", 0x0A, {}, &RegisterModel::EklzCorrections},
      {"EklzResetCorrections", 0x0B, {ArgRule{ArgKind::Data, 0}}, &RegisterModel::EklzResetCorrections},
#include "kktdrv_commands.h"
  };
#undef KKT_ARGS
  return rows;
}

const RegisterModel::CommandRow* RegisterModel::find(uint8_t code) {
  const auto& t = table();
  auto it = std::find_if(t.begin(), t.end(), [code](const CommandRow& s) { return s.code == code; });
  return it == t.end() ? nullptr : &*it;
}

RegisterModel::RegisterModel(std::string password, std::string stateFile,
                             const std::string& inspectorPassword)
    : password_(std::move(password)), stateFile_(std::move(stateFile)),
      factoryPassword_(toCp866(inspectorPassword)) {
  if (password_.size() > kktwire::kPasswordLength || !plainText(password_, kktwire::kPasswordLength))
    throw std::invalid_argument("the link password must be at most 4 printable characters");
  if (!plainText(factoryPassword_, 16) || factoryPassword_.find('\xFF') != std::string::npos)
    throw std::invalid_argument("the inspector password must be at most 16 printable characters");
  password_.resize(kktwire::kPasswordLength, ' ');
  if (!stateFile_.empty()) loadState(stateFile_, state_);
}

std::optional<Args> RegisterModel::parseArgs(const CommandRow& s, const std::vector<std::string>& fields) {
  auto required = std::count_if(s.args.begin(), s.args.end(), [](const ArgRule& r) { return !r.optional; });
  if (fields.size() < std::size_t(required) || fields.size() > s.args.size()) return std::nullopt;
  Args out(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    std::optional<int64_t> n;
    switch (s.args[i].kind) {
      case ArgKind::Int: n = parseNumber(f, INT32_MIN, INT32_MAX); break;
      case ArgKind::Byte: n = parseNumber(f, 0, 0xFF); break;
      case ArgKind::Word: n = parseNumber(f, 0, 0xFFFF); break;
      case ArgKind::Text:
      case ArgKind::Secret:
        if (!plainText(f, s.args[i].maxLength)) return std::nullopt;
        out[i].text = f;
        continue;
      case ArgKind::Data: {
        auto d = kktwire::unescape(f);
        if (!d) return std::nullopt;
        out[i].text = std::move(*d);
        continue;
      }
    }
    if (!n) return std::nullopt;
    out[i].number = *n;
  }
  return out;
}

unsigned RegisterModel::check(const kktwire::Command& c) const {
  if (c.password != password_) return KKT_R_PASSWORD;
  const CommandRow* s = find(c.code);
  if (!s) return KKT_R_UNKNOWN;
  if (!parseArgs(*s, c.args)) return KKT_R_PARAM;
  return 0;
}

Reply RegisterModel::run(const kktwire::Command& c) {
  const CommandRow* s = find(c.code);
  auto args = s ? parseArgs(*s, c.args) : std::nullopt;
  if (!s || !s->handler || !args) return {KKT_R_PARAM, {}};
  uint64_t printedBefore = tape_.count();
  Reply r = (this->*(s->handler))(*args);
  if (r.error == 0) {
    ++state_.commands;
    if (const LongPrinting* l = longPrinting(s->name)) {
      const uint64_t lines = tape_.count() - printedBefore + uint64_t(l->workLines);
      r.printMs = int(std::min<uint64_t>(lines * uint64_t(lineMs_), INT32_MAX));
    }
    save();
  }
  return r;
}

void RegisterModel::save() {
  if (stateFile_.empty()) return;
  uint32_t& cancelled = state_.shift.counters[kCancelledReceipts];
  const uint32_t open = receipt_.open() ? 1 : 0;
  cancelled += open;
  try {
    saveState(stateFile_, state_);
  } catch (const std::exception& e) {
    std::cerr << "kktemu: " << e.what() << '\n';
  }
  cancelled -= open;
}

std::string RegisterModel::answer(char seq, uint8_t code, const Reply& r, bool longRunning) const {
  unsigned mode = longRunning           ? kModeLong
                  : state_.monitorMode  ? kModeMonitor
                  : receipt_.open()     ? kModeReceipt
                  : state_.shift.open   ? kModeShiftOpen
                                        : kModeShiftClosed;
  unsigned flags = (state_.shift.open ? kFlagShiftOpen : 0) |
                   (state_.drawerEnable.value_or(0) != 0 ? kFlagDrawerEnabled : 0) |
                   (state_.fm.registrations() > 0 ? kFlagRegistered : 0) |
                   (state_.paperOut ? kFlagPaperOut : 0) |
                   (state_.eklz.stage() == Eklz::Stage::Active ? kFlagEklzActive : 0);
  return kktwire::encodeAnswer(seq, code, mode, flags, r.error, 0, r.data);
}

std::string RegisterModel::maskedBody(std::string_view body) const {
  auto fields = kktwire::splitFields(body);
  fields[0].replace(0, std::min(fields[0].size(), kktwire::kPasswordLength),
                    std::min(fields[0].size(), kktwire::kPasswordLength), '*');
  auto c = kktwire::decodeCommand(body);
  if (const CommandRow* s = c ? find(c->code) : nullptr) {
    for (std::size_t i = 0; i < s->args.size() && i + 1 < fields.size(); ++i)
      if (s->args[i].kind == ArgKind::Secret) fields[i + 1].assign(fields[i + 1].size(), '*');
  }
  return kktwire::joinFields(fields);
}

Reply RegisterModel::Connect(const Args& a) {
  state_.operatorName = a[0].text;
  return {};
}

Reply RegisterModel::StartSeans(const Args&) {
  ++state_.sessions;
  return {0, {std::to_string(state_.sessions)}};
}

Reply RegisterModel::CashDriverEnable(const Args& a) {
  state_.drawerEnable = static_cast<int32_t>(a[0].number);
  return {};
}

Reply RegisterModel::ChangeBaudrate(const Args& a) {
  if (!isKnownBaud(a[0].text)) return {KKT_R_PARAM, {}};
  state_.baud = a[0].text;
  return {};
}

Reply RegisterModel::SetInterfaceParam(const Args& a) {
  if (!isKnownBaud(a[0].text) || a[1].number > 1 || a[2].number > 1) return {KKT_R_PARAM, {}};
  state_.baud = a[0].text;
  state_.fiveWire = a[1].number == 1;
  state_.dateTimeInCommand = a[2].number == 1;
  return {};
}

}  // namespace kktemu
