/*
 * Ties the register together: it builds the command table, lets the areas attach their handlers to
 * it, and loads and saves the state they share. A command goes through check() for its password,
 * code and arguments, then through run(), which calls the area's handler and marks the state
 * changed on success. answer() then wraps the reply with the mode and flags read from the current
 * state. At construction the areas come first, then the saved state is loaded and compared with
 * itself, and a contradiction ends construction with an exception. Text dialogues bypass the
 * command path and receive raw input until they are ended.
 */
#include "RegisterModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "Area.h"
#include "PasswordDigest.h"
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

// The whole string has to be a number within lo..hi: "", "12a" and "+5" all give nothing, and so
// does a value too large for 64 bits.
std::optional<int64_t> parseNumber(std::string_view s, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

// The cast matters: CP866 letters are bytes from 0x80 up, which a signed char would make negative
// and so take for control bytes.
bool plainText(std::string_view s, std::size_t maxLength) {
  return s.size() <= maxLength &&
         std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A trailing argument that may be left off.
ArgRule optional(ArgRule r) {
  r.optional = true;
  return r;
}

}  // namespace

// AreaList.h is expanded twice: here into declarations of the factory functions, and in the
// constructor into calls of them.
#define KKT_AREA(name) std::unique_ptr<Area> make##name##Area(RegisterModel& model);
#include "areas/AreaList.h"

bool isKnownBaud(std::string_view baud) {
  return std::find(kBauds.begin(), kBauds.end(), baud) != kBauds.end();
}

const std::vector<RegisterModel::CommandRow>& RegisterModel::table() {
// These macros turn the command list into rows. Parameter names are dropped; only the kind, the
// length limit of texts and secrets, and whether an argument may be left off remain.
#define KKT_ARGS(...) __VA_ARGS__
#define KKT_INT(p) ArgRule{ArgKind::Int, 0}
#define KKT_BYTE(p) ArgRule{ArgKind::Byte, 0}
#define KKT_WORD(p) ArgRule{ArgKind::Word, 0}
#define KKT_TEXT(p, n) ArgRule{ArgKind::Text, (n)}
#define KKT_SECRET(p, n) ArgRule{ArgKind::Secret, (n)}
#define KKT_DATA(p, len) ArgRule{ArgKind::Data, 0}
#define KKT_OPTIONAL(kind) optional(kind)
#define KKT_OPT_TEXT(p, n) optional(ArgRule{ArgKind::Text, (n)})
#define KKT_EMU_COMMAND(name, code, args) {#name, code, {KKT_ARGS args}, true},
#define KKT_COMMAND(name, code, params, args) {#name, code, {KKT_ARGS args}, false},
  static const std::vector<CommandRow> rows = {
#include "kktemu_commands.h"
  };
#undef KKT_ARGS
  return rows;
}

const RegisterModel::CommandRow* RegisterModel::find(uint8_t code) {
  // the row of each code, looked up on every command
  static const auto byCode = [] {
    // Codes without a row stay null, and callers of find() have to test for that. If two rows
    // shared a code, the later one would win.
    std::array<const CommandRow*, 256> rows{};
    for (const CommandRow& s : table()) rows[s.code] = &s;
    return rows;
  }();
  return byCode[code];
}

RegisterModel::RegisterModel(std::string password, const std::string& stateFile,
                             const std::string& inspectorPassword, const std::string& serialNumber)
    : RegisterModel(std::move(password), stateFile.empty() ? StateStore{} : fileStore(stateFile),
                    inspectorPassword, serialNumber) {}

// The saver's callbacks hold this, so the model must stay at one address. They build the state
// rows only when called, by which time the areas have to exist.
RegisterModel::RegisterModel(std::string password, StateStore store,
                             const std::string& inspectorPassword, const std::string& serialNumber)
    : password_(std::move(password)),
      factoryPassword_(toCp866(inspectorPassword)),
      saver_(
          std::move(store), [this]() -> const StateRows& { return stateRows(); },
          [this](const std::function<void()>& f) { asKept(f); }) {
  state_.serialNumber = toCp866(serialNumber);
  if (!plainText(state_.serialNumber, 12)) throw std::invalid_argument("the serial number must be at most 12 printable characters");
  if (password_.size() > kktwire::kPasswordLength || !plainText(password_, kktwire::kPasswordLength))
    throw std::invalid_argument("the link password must be at most 4 printable characters");
  if (!plainText(factoryPassword_, 16) || factoryPassword_.find('\xFF') != std::string::npos)
    throw std::invalid_argument("the inspector password must be at most 16 printable characters");
  // Passwords are compared at full width, so "12" becomes "12" and two spaces. The length was
  // tested above because resize() would silently cut a longer one.
  password_.resize(kktwire::kPasswordLength, ' ');
// Areas are created before loading, since the rows of the state file come from them.
#define KKT_AREA(name) areas_.push_back(make##name##Area(*this));
#include "areas/AreaList.h"
  if (!saver_) return;
  StatePlaces places;
  if (saver_.load(places)) {
    // Each area's loaded() runs before the checks, so checkLoaded() sees the state as the areas
    // leave it.
    for (const auto& a : areas_) a->loaded();
    checkLoaded(places);
  }
  saver_.loaded();
}

const StateRows& RegisterModel::stateRows() const {
  // Built once and then reused: an area added after the first call would have no rows in the saved
  // state.
  if (stateRows_.empty()) {
    for (const auto& a : areas_) a->stateRows(stateRows_);
    stateRows_.push_back(saver_.generationRow());
  }
  return stateRows_;
}

// The destructor's body runs before the members are destroyed, so saving can still reach the areas
// and the receipt.
RegisterModel::~RegisterModel() { flushState(); }

void RegisterModel::checkLoaded(const StatePlaces& places) const {
  const Shift& s = state_.shift;
  // With shift 5 open the last closed one is 4; with 5 closed it is 5. The test for zero keeps an
  // unsigned 0 - 1 from wrapping round to a huge shift number.
  const uint32_t lastClosed = s.open && s.number > 0 ? s.number - 1 : s.number;
  const auto& journal = state_.journal.documents();
  const auto& eklz = state_.eklz.documents();
  uint32_t eklzLast = 0, eklzReceipts = 0;
  for (const Eklz::Document& d : eklz) {
    eklzLast = std::max(eklzLast, d.number);
    if (d.kind < Eklz::kReceiptKinds) ++eklzReceipts;
  }
  const auto n = [](auto v) { return std::to_string(v); };
  // Each contradiction with the key whose place is named; a reason is given
  // where the numbers disagree.
  struct Contradiction {
    const char* key;
    std::string reason;
  };
  // All the reasons are worked out before any is looked at, so each expression has to hold up on
  // any loaded state, hence the tests for an empty journal and for no Z places. The two Z rules
  // together ask for exactly lastClosed + 1 places once a shift has closed: after shift 4 that is
  // five, 0 to 4.
  const Contradiction found[] = {
      {"shift", s.open && s.number == 0 ? "an open shift has the number 0" : ""},
      // the next Z report writes the place of its shift: no record may lie
      // there or beyond already
      {"fm", state_.fm.zPlaces() > std::size_t(lastClosed) + 1
                 ? "the fiscal memory holds Z records beyond shift " + n(lastClosed)
                 : ""},
      // every shift closed wrote its Z record
      {"shiftno", lastClosed > 0 && state_.fm.zPlaces() < std::size_t(lastClosed) + 1
                      ? "shift " + n(lastClosed) + " is closed, the fiscal memory holds Z records up to " +
                            n(state_.fm.zPlaces() > 0 ? state_.fm.zPlaces() - 1 : 0)
                      : ""},
      {"eklz", (state_.eklz.stage() != Eklz::Stage::Blank) != (state_.fm.activations() > 0)
                   ? "the EKLZ and the fiscal memory's activation records disagree"
                   : ""},
      // a register never repeats a document number
      {"lastdoc", !journal.empty() && journal.back().number > s.lastDocument
                      ? "the last document is " + n(s.lastDocument) + ", the journal holds document " +
                            n(journal.back().number)
                      : ""},
      {"lastdoc", eklzLast > s.lastDocument
                      ? "the last document is " + n(s.lastDocument) + ", the EKLZ holds document " + n(eklzLast)
                      : ""},
      {"lastreceipt", eklzReceipts > uint64_t(s.lastReceipt) + s.lastSlip
                          ? n(s.lastReceipt) + " receipts and " + n(s.lastSlip) + " slip documents, the EKLZ holds " +
                                n(eklzReceipts)
                          : ""},
      {"journal",
       std::adjacent_find(journal.begin(), journal.end(),
                          [](const auto& a, const auto& b) { return b.number <= a.number; }) != journal.end()
           ? "the journal's document numbers do not rise"
           : ""},
      {"journalbad", state_.journal.badBlocks() > Journal::kPages
                         ? n(state_.journal.badBlocks()) + " bad blocks, the journal has " + n(Journal::kPages) +
                               " pages"
                         : ""},
      {"cash", s.drawer > kMaxDocSum ? "the drawer holds more than one cash-out can take" : ""},
      {"serial", !plainText(state_.serialNumber, 12)
                     ? "the serial number is longer than 12 characters or holds a control byte"
                     : ""},
  };
  // The first contradiction in table order is the one reported. Its place is where the key was
  // read, or the state's name if the key was not among the places.
  for (const Contradiction& c : found) {
    if (c.reason.empty()) continue;
    const auto at = places.find(c.key);
    throw std::runtime_error((at != places.end() ? at->second : "state file " + saver_.name()) +
                             ": " + c.reason);
  }
}

// Attaches an area's member function to a command code. A second claim on the same code throws
// instead of replacing the first. The file name is kept as a bare pointer, so it has to outlive
// the model, as a string literal does.
void RegisterModel::handle(Code code, Area* area, Handler run, std::optional<int> longPrinting, const char* file) {
  Handling& h = handlers_[static_cast<uint8_t>(code)];
  if (h.run) throw std::logic_error("two areas handle one command row");
  h = {area, run, longPrinting, file};
}

std::string RegisterModel::handlerFile(uint8_t code) const {
  const char* file = handlers_[code].file;
  if (!file) return {};
  std::string_view f = file;
  // Cuts off the build directory: "/build/emulator/src/areas/X.cpp" gives
  // "emulator/src/areas/X.cpp". A path without that part is returned whole.
  auto at = f.rfind("emulator/src/");
  return std::string(at == std::string_view::npos ? f : f.substr(at));
}

unsigned RegisterModel::ensureShift(std::string_view lines) {
  Shift& s = state_.shift;
  const Stamp now = clock_.now();
  // An open shift is never replaced here: it either serves or is refused as over.
  if (s.open) return s.overAt(now.minutes()) ? KKT_R_SHIFT_OVER : 0;
  // Room for the next shift is tested before its number is taken, so a refusal leaves the shift
  // untouched.
  if (!state_.fm.canHoldShift(s.number + 1)) return KKT_R_FM_FULL;
  ++s.number;
  s.open = true;
  s.openedAt = now.minutes();
  printShiftOpening(tape_, s, s.newDocument(), now, lines);
  return 0;
}

// Matches fields to rules by position, which is why only trailing arguments can be optional. With
// a null out it only validates; on failure out may be partly filled.
bool RegisterModel::readArgs(const CommandRow& s, const std::vector<std::string>& fields, Args* out) {
  auto required = std::count_if(s.args.begin(), s.args.end(), [](const ArgRule& r) { return !r.optional; });
  if (fields.size() < std::size_t(required) || fields.size() > s.args.size()) return false;
  // One entry for each field sent, not for each rule, so a handler has to look at the size before
  // it reads an optional argument.
  if (out) out->assign(fields.size(), Arg{});
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    std::optional<int64_t> n;
    switch (s.args[i].kind) {
      case ArgKind::Int: n = parseNumber(f, INT32_MIN, INT32_MAX); break;
      case ArgKind::Byte: n = parseNumber(f, 0, 0xFF); break;
      case ArgKind::Word: n = parseNumber(f, 0, 0xFFFF); break;
      case ArgKind::Text:
      case ArgKind::Secret:
        if (!plainText(f, s.args[i].maxLength)) return false;
        if (out) (*out)[i].text = f;
        // Texts and data leave the loop here, as the test of n below would reject them.
        continue;
      case ArgKind::Data: {
        // Data has no length limit here and may hold control bytes once unescaped; it fails only
        // when the escaping is malformed.
        auto d = kktwire::unescape(f);
        if (!d) return false;
        if (out) (*out)[i].text = std::move(*d);
        continue;
      }
    }
    if (!n) return false;
    if (out) (*out)[i].number = *n;
  }
  return true;
}

bool RegisterModel::passwordMatches(const std::string& given) const {
  // Once a digest is set it alone decides, and password_ is no longer compared.
  return passwordDigest_.empty() ? given == password_ : digestMatches(passwordDigest_, given);
}

unsigned RegisterModel::check(const kktwire::Command& c) const {
  // The password comes first, so with a wrong one the answer is the same whether or not the code
  // and arguments are good.
  if (!passwordMatches(c.password)) return KKT_R_PASSWORD;
  const CommandRow* s = find(c.code);
  // The last-answer command passes without a handler. run() would refuse it, so the caller has to
  // answer it itself.
  if (!s || (!handlers_[c.code].run && c.code != kktwire::kCmdLastAnswer)) return KKT_R_UNKNOWN;
  if (!readArgs(*s, c.args, nullptr)) return KKT_R_PARAM;
  return 0;
}

Reply RegisterModel::run(const kktwire::Command& c) {
  const CommandRow* s = find(c.code);
  Args args;
  const Handling& h = handlers_[c.code];
  // Parses the arguments again, this time keeping the values; the password is left to check().
  if (!s || !h.run || !readArgs(*s, c.args, &args)) return {KKT_R_PARAM, {}};
  uint64_t printedBefore = tape_.count();
  Reply r = (h.area->*h.run)(args);
  // A refused command is neither counted nor reported as a change, so handlers should refuse
  // before they alter the state.
  if (r.error == 0) {
    ++state_.commands;
    if (h.longPrinting) {
      // longPrinting adds lines to those really printed: 30 on the tape plus 10 at 50 ms a line
      // make 2000 ms. The cap keeps the result within an int.
      const uint64_t lines = tape_.count() - printedBefore + uint64_t(*h.longPrinting);
      r.printMs = int(std::min<uint64_t>(lines * uint64_t(lineMs_), INT32_MAX));
    }
    changed();
  }
  return r;
}

void RegisterModel::beginText(TextDialogue dialogue) {
  text_ = std::move(dialogue);
  state_.monitorMode = inText();
}

void RegisterModel::endText() {
  text_ = nullptr;
  state_.monitorMode = false;
}

TextReply RegisterModel::text(std::string_view received, bool more) {
  if (!text_) return {};
  // endText() clears text_, which would destroy the function while it is still running; the copy
  // keeps it alive until it returns.
  TextDialogue dialogue = text_;  // it may end the dialogue
  TextReply r = dialogue(received, more);
  // A dialogue cannot claim more bytes than it was given, so the caller can drop r.used bytes from
  // its buffer.
  r.used = std::min(r.used, received.size());
  if (r.used > 0) changed();
  return r;
}

void RegisterModel::asKept(const std::function<void()>& f) {
  // a document open at exit is not kept: counted as cancelled, as the next
  // start finds it
  struct Counted {
    // Takes the extra count back in the destructor, so it is undone even when f throws. With 7
    // cancelled receipts and one open, f sees 8 and the counter is 7 again afterwards.
    uint32_t& cancelled;
    uint32_t open;
    ~Counted() { cancelled -= open; }
  } counted{state_.shift.counters[kCancelledReceipts], receipt_.open() ? 1u : 0u};
  counted.cancelled += counted.open;
  f();
}

std::string RegisterModel::stateText() const { return ::kktemu::stateText(stateRows()); }

std::string RegisterModel::answer(char seq, uint8_t code, const Reply& r, bool longRunning) const {
  // The first match wins, so an open receipt hides the open shift beneath it, and long printing
  // hides everything else.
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
  return kktwire::encodeAnswer(seq, code, mode, flags, r.error, 0, r.data, r.padding);
}

std::string RegisterModel::maskedBody(std::string_view body) const {
  // a fixed mask, as the driver's: it tells nothing of a secret but that it
  // was not empty
  static constexpr std::string_view kMask = "****";
  auto fields = kktwire::splitFields(body);
  // Only the password's characters at the front of the first field are covered; what follows them
  // there stays readable. This is done before decoding, so a body that does not decode is masked
  // as well.
  fields[0].replace(0, std::min(fields[0].size(), kktwire::kPasswordLength), kMask);
  auto c = kktwire::decodeCommand(body);
  if (const CommandRow* s = c ? find(c->code) : nullptr) {
    // The first field is not an argument, so argument i stands in field i + 1. Optional arguments
    // left off end the loop early.
    for (std::size_t i = 0; i < s->args.size() && i + 1 < fields.size(); ++i)
      if (s->args[i].kind == ArgKind::Secret && !fields[i + 1].empty()) fields[i + 1] = kMask;
  }
  return kktwire::joinFields(fields);
}

}  // namespace kktemu
