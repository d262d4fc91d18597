#include "areas/MonitorArea.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "IntelHex.h"
#include "areas/ProgrammingArea.h"
#include "kktdrv_errors.h"

namespace kktemu {

namespace {

constexpr std::array<MemoryArea, 10> kMemories = {{
    {'L', 0x10000, false},  // ROM, low addresses
    {'H', 0x10000, false},  // ROM, high addresses
    {'M', 0x10000, false},  // RAM, low addresses
    {'R', 0x10000, false},  // RAM, high addresses
    {'C', MonitorArea::kCmosSize, false},
    {'F', MonitorArea::kFlashSize,
     true},                 // FLASH from its low addresses; the long form reaches all of it
    {'a', 0x10000, false},  // FLASH, its high 64 KiB
    {'G', 0x1000, false},   // fiscal-memory ROM
    {'S', 0x40000, true},   // control-tape flash
    {'K', 0x2000, false},   // control-tape ROM
}};

// The announcement of an upload or a load: the echo marker "10" (the bytes a
// record) and the capture marker "...".
constexpr std::string_view kHexLine = "INTEL HEX, 10 BYTES A RECORD ...";
constexpr std::string_view kCrLf = "\r\n";
constexpr char kEsc = '\x1B';

bool isHex(char c) { return hexValue(std::string_view(&c, 1)).has_value(); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sets the line between two CR LF pairs, so that it stands apart from the echoed command and from
// what follows.
TextReply answered(std::size_t used, std::string_view line) {
  return {used, std::string(kCrLf) + std::string(line) + std::string(kCrLf)};
}
TextReply bad(std::size_t used, std::string_view why) { return answered(used, "ERROR: " + std::string(why)); }

// Waits while every byte from `from` on is a hex digit; else the command is bad.
std::optional<TextReply> hexSoFar(std::string_view r, std::size_t from, std::size_t to) {
  // The bad byte itself counts as used and what follows it does not: in "DBMz" the 'z' at index 3
  // gives 4 bytes used.
  for (std::size_t i = from; i < std::min(r.size(), to); ++i)
    if (!isHex(r[i])) return bad(i + 1, "BAD COMMAND");
  return std::nullopt;
}

// Code-like contents of a read-only memory.
uint8_t pattern(char letter, uint32_t address) {
  // Depends only on letter and address, so a repeated dump gives the same bytes. The product wraps
  // in 32-bit unsigned arithmetic, which is well defined; the letter is mixed in so that the
  // memories differ.
  const uint32_t x = (address + 1) * 2654435761u ^ uint32_t(letter) * 40503u;
  return uint8_t(x >> 13);
}

constexpr uint32_t kOldCmosSize = 0x2000;

// 1 Sunday .. 7 Saturday.
int dayOfWeek(const Date& d) {
  namespace c = std::chrono;
  const c::sys_days day{
      c::year_month_day{c::year{d.year}, c::month(unsigned(d.month)), c::day(unsigned(d.day))}};
  return int(c::weekday(day).c_encoding()) + 1;
}

// Takes exactly two characters already known to be digits; clock() checks them before it calls
// this.
int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }
std::string two(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

}  // namespace

std::unique_ptr<Area> makeMonitorArea(RegisterModel& model) {
  return std::make_unique<MonitorArea>(model);
}

MonitorArea::MonitorArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::SwitchToMonitor, &MonitorArea::SwitchToMonitor);
}

void MonitorArea::stateRows(StateRows& rows) {
  StateRow row{"cmos", [this] { return hexText(cmos_); },
               [this](const std::string& v) {
                 // an 8 KiB image of the layout before this one holds nothing
                 // of it: the register starts from its first image
                 if (v.size() == std::size_t(kOldCmosSize) * 2) {
                   cmos_ = cmos::initial();
                   return true;
                 }
                 std::string image;
                 if (v.size() != std::size_t(kCmosSize) * 2 || !parseHexBytes(v, image))
                   return false;
                 cmos_ = std::move(image);
                 return true;
               }};
  row.atStart = [this] { return cmos_ == cmos::initial(); };
  rows.push_back(std::move(row));
}

const MemoryArea* MonitorArea::memory(char letter) {
  auto it = std::find_if(kMemories.begin(), kMemories.end(), [letter](const MemoryArea& m) { return m.letter == letter; });
  return it == kMemories.end() ? nullptr : &*it;
}

std::string MonitorArea::cmosImage() const {
  const Stamp now = clock_.now();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  cmos::Facts f{state_.serialNumber,
                state_.eklz.number(),
                now,
                tm.tm_sec,
                1,
                state_.fm.registrations(),
                receipt_.open(),
                &model_.area<ProgrammingArea>().programming(),
                &state_.shift};
  f.weekday = dayOfWeek(now.date);
  return cmos::live(cmos_, f);
}

std::string MonitorArea::contents(const MemoryArea& m, uint32_t address, uint32_t count) const {
  std::string out(count, '\xFF');
  if (m.letter == 'C') {
    const std::string image = cmosImage();
    for (uint32_t i = 0; i < count && address + i < image.size(); ++i) out[i] = image[address + i];
    return out;
  }
  if (m.letter == 'F') {
    const std::vector<uint8_t> fm = state_.fm.dump(state_.serialNumber);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t a = address + i;
      if (a < fm.size())
        out[i] = char(fm[a]);
      else if (a >= kFlashHigh && a < kFlashSize)
        out[i] = char(byteAt(*memory('a'), a - kFlashHigh));
    }
    return out;
  }
  for (uint32_t i = 0; i < count; ++i) out[i] = char(byteAt(m, address + i));
  return out;
}

uint8_t MonitorArea::byteAt(const MemoryArea& m, uint32_t a) const {
  if (a >= m.size) return 0xFF;
  auto within = [a](uint32_t from, std::size_t n) { return a >= from && a < from + n; };
  switch (m.letter) {
    case 'H':
      return within(kFirmwareAt, kFirmware.size()) ? uint8_t(kFirmware[a - kFirmwareAt]) : pattern('H', a);
    case 'M':
      if (within(kEklzAt, 5)) {
        const std::string& n = state_.eklz.number();  // ten digits, two a byte
        const std::size_t i = std::size_t(a - kEklzAt) * 2;
        return i + 1 < n.size() ? uint8_t((n[i] - '0') << 4 | (n[i + 1] - '0')) : 0;
      }
      return 0;
    case 'R':
      return 0;
    case 'a':
      return within(kStorageAt, kStorageSerial.size()) ? uint8_t(kStorageSerial[a - kStorageAt]) : 0xFF;
    case 'S': return 0xFF;
    default: return pattern(m.letter, a);
  }
}

Reply MonitorArea::SwitchToMonitor(const Args&) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  enter();
  return {};
}

void MonitorArea::enter() {
  // A load left unfinished earlier must not swallow the first command of the new dialogue.
  loading_.reset();
  model_.beginText([this](std::string_view r, bool more) { return dialogue(r, more); });
}

void MonitorArea::setJumper(bool on) {
  jumper_ = on;
  // The inText() test keeps a second setting of the jumper from calling enter() again and dropping
  // a load under way. Taking the jumper off does not leave monitor mode.
  if (on && !model_.inText()) enter();
}

TextReply MonitorArea::dialogue(std::string_view r, bool more) {
  if (r.empty()) return {};
  // Tested before the load and the command letters, so that an Esc ends either of them, however
  // little has been typed.
  if (r.back() == kEsc) {  // drops what was typed, and a load
    loading_.reset();
    return {r.size(), std::string(kCrLf), true, false};
  }
  // Must come before the switch: while a load runs, the text is HEX lines and its first character
  // is not a command letter.
  if (loading_) return load(r, more);
  switch (r[0]) {
    case '\r': return {1, "\n"};
    case '\n': return {1, "", false};
    case 'Q':
      model_.endText();
      return {1, std::string(kCrLf), false};
    case 'D': return display(r, more);
    case 'U': return upload(r);
    case 'L':
      if (r.size() < 2) return {};
      if (r[1] != 'H') return bad(2, "BAD COMMAND");
      // The load works on a copy of the CMOS, so bytes that no record covers keep their present
      // values when the copy is taken over.
      loading_ = cmos_;
      loadBase_ = 0;
      return {2, std::string(kCrLf) + std::string(kHexLine) + std::string(kCrLf), false};
    case 'S': return clock(r);
    case 'H': return reset(r, more);
    default: return bad(1, "BAD COMMAND");
  }
}

// "DB" letter H4(address) H4(count); for F and S also H8(address) H4(count).
// Rows of 16 bytes: the address, two blanks, "HH " a byte.
TextReply MonitorArea::display(std::string_view r, bool more) {
  if (r.size() >= 2 && r[1] != 'B') return bad(2, "BAD COMMAND");
  if (r.size() < 3) return {};
  const MemoryArea* m = memory(r[2]);
  if (!m) return bad(3, "BAD AREA");
  if (auto b = hexSoFar(r, 3, 15)) {
    if (b->used <= 11 || !m->extended) return *b;
  }
  if (r.size() < 11) return {};
  const bool longForm = m->extended && (r.size() > 11 ? isHex(r[11]) : more);
  const std::size_t len = longForm ? 15 : 11;
  if (r.size() < len) return {};
  if (auto b = hexSoFar(r, 11, len)) return *b;
  const uint32_t address = *hexValue(r.substr(3, len - 7));
  uint32_t count = *hexValue(r.substr(len - 4, 4));
  if (address >= m->size) return bad(len, "BAD ADDRESS");
  count = std::min(count, m->size - address);
  const std::string bytes = contents(*m, address, count);
  std::string out(kCrLf);
  for (uint32_t row = 0; row < count; row += 16) {
    out += upperHex(address + row, longForm ? 8 : 4) + "  ";
    for (uint32_t i = row; i < std::min(count, row + 16); ++i)
      out += upperHex(static_cast<unsigned char>(bytes[i]), 2) + " ";
    out += kCrLf;
  }
  return {len, out};
}

// "UH" letter H4(address) H4(count) LF, or H8(address) H4(count mod 65536)
// LF for F and S; a count of 0 is 65536 bytes.
TextReply MonitorArea::upload(std::string_view r) {
  if (r.size() >= 2 && r[1] != 'H') return bad(2, "BAD COMMAND");
  if (r.size() < 3) return {};
  const MemoryArea* m = memory(r[2]);
  if (!m) return bad(3, "BAD AREA");
  const std::size_t lf = r.find('\n');
  if (auto b = hexSoFar(r, 3, std::min(lf, std::size_t(16)))) return *b;
  if (lf == std::string_view::npos) return r.size() > 16 ? bad(r.size(), "BAD COMMAND") : TextReply{};
  const std::size_t digits = lf - 3;
  if (digits != 8 && !(digits == 12 && m->extended)) return bad(lf + 1, "BAD COMMAND");
  const uint32_t address = *hexValue(r.substr(3, digits - 4));
  uint32_t count = *hexValue(r.substr(lf - 4, 4));
  if (count == 0) count = 0x10000;
  if (address >= m->size) return bad(lf + 1, "BAD ADDRESS");
  count = std::min(count, m->size - address);
  const std::string bytes = contents(*m, address, count);
  std::string out = std::string(kCrLf) + std::string(kHexLine) + std::string(kCrLf);
  // the address record first, and again where the upper 16 bits change
  std::optional<uint32_t> upper;
  for (uint32_t done = 0; done < count;) {
    const uint32_t a = address + done;
    if ((a >> 16) != upper) {
      upper = a >> 16;
      out += hexRecordLine({4, 0, std::string{char(*upper >> 8), char(*upper & 0xFF)}}) +
             std::string(kCrLf);
    }
    const uint32_t n = std::min({16u, count - done, 0x10000u - (a & 0xFFFF)});
    const HexRecord rec{0, uint16_t(a & 0xFFFF), bytes.substr(done, n)};
    out += hexRecordLine(rec) + std::string(kCrLf);
    done += n;
  }
  out += std::string(kHexEndRecord) + std::string(kCrLf);
  return {lf + 1, out};
}

// The lines of a HEX load, one record each, into the CMOS; taken whole at
// the end record, dropped at a bad record or an Esc.
TextReply MonitorArea::load(std::string_view r, bool more) {
  const std::size_t end = r.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    // The longest Intel HEX record, with 255 data bytes, has 521 characters, so a longer run
    // without a line end cannot become one. The limit also bounds the text held while waiting.
    if (r.size() <= 600) return {};
    loading_.reset();
    return bad(r.size(), "BAD RECORD");
  }
  // a CR LF is taken whole, so that the answer follows its LF
  if (r[end] == '\r' && end + 1 == r.size() && more) return {};
  const std::size_t used = end + (r[end] == '\r' && end + 1 < r.size() && r[end + 1] == '\n' ? 2 : 1);
  // Blank lines between records are skipped and do not end the load.
  if (end == 0) return {used, "", false};
  auto rec = parseHexRecord(r.substr(0, end));
  if (!rec) {
    loading_.reset();
    return bad(used, "BAD RECORD");
  }
  // The upper address of record types 2 and 4 is two bytes, high byte first. Any other length
  // gives nullopt and ends the load as a bad record.
  const auto word = [&rec] {
    return rec->data.size() == 2 ? std::optional<uint32_t>(uint32_t(static_cast<unsigned char>(rec->data[0])) << 8 |
                                                           static_cast<unsigned char>(rec->data[1]))
                                 : std::nullopt;
  };
  switch (rec->type) {
    case 0: {
      // Added in 64 bits, because a base such as 0xFFFF0000 could wrap in 32 bits and pass the
      // limit. A record may end exactly at 0x2000: base 0x1000, address 0x0FF0 and 16 bytes fit.
      const uint64_t at = uint64_t(loadBase_) + rec->address;
      if (at + rec->data.size() > kCmosSize) {
        loading_.reset();
        return bad(used, "BAD ADDRESS");
      }
      loading_->replace(std::size_t(at), rec->data.size(), rec->data);
      return {used, "", false};
    }
    case 1:
      // The only place where a load reaches the CMOS. The reset is still needed after the move,
      // since a moved-from optional keeps counting as set and the dialogue would stay in load().
      cmos_ = std::move(*loading_);
      loading_.reset();
      return answered(used, "OK");
    case 2:
    case 4: {
      auto w = word();
      if (!w) break;
      // Type 4 gives the upper 16 bits and type 2 a segment of 16-byte paragraphs: data 0100 means
      // 0x01000000 for type 4 but 0x1000 for type 2.
      loadBase_ = rec->type == 4 ? *w << 16 : *w << 4;
      return {used, "", false};
    }
    case 3:
    case 5: return {used, "", false};  // start addresses: nothing to load
    default: break;
  }
  // Reached by an unknown record type or an address record of the wrong length.
  loading_.reset();
  return bad(used, "BAD RECORD");
}

// "SCN" reads the clock; "SCY" hhnnss ddmmyy and the day of the week 01..07
// sets it.
TextReply MonitorArea::clock(std::string_view r) {
  if (r.size() >= 2 && r[1] != 'C') return bad(2, "BAD COMMAND");
  if (r.size() < 3) return {};
  if (r[2] == 'N') {
    const Stamp now = clock_.now();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return answered(3, two(now.hour) + ":" + two(now.minute) + ":" + two(tm.tm_sec) + " " + two(now.date.day) +
                           "." + two(now.date.month) + "." + two(now.date.year % 100));
  }
  if (r[2] != 'Y') return bad(3, "BAD COMMAND");
  // Fourteen digits follow "SCY", so the command is complete at 17 bytes. Each digit is checked as
  // it comes, so a wrong one is refused without waiting for the rest.
  for (std::size_t i = 3; i < std::min(r.size(), std::size_t(17)); ++i)
    if (!isDigit(r[i])) return bad(i + 1, "BAD COMMAND");
  if (r.size() < 17) return {};
  const std::string_view d = r.substr(3, 14);
  std::tm tm{};
  tm.tm_hour = twoDigits(d.substr(0, 2));
  tm.tm_min = twoDigits(d.substr(2, 2));
  tm.tm_sec = twoDigits(d.substr(4, 2));
  tm.tm_mday = twoDigits(d.substr(6, 2));
  tm.tm_mon = twoDigits(d.substr(8, 2)) - 1;
  // tm_year counts from 1900, so the two digits name the years 2000 to 2099.
  tm.tm_year = 100 + twoDigits(d.substr(10, 2));
  tm.tm_isdst = -1;
  const int weekday = twoDigits(d.substr(12, 2));
  // Must precede mktime, which would quietly turn 31 February into a day in March. The weekday is
  // held to 1..7 and takes no further part.
  if (!isValidDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 59 || weekday < 1 || weekday > 7)
    return bad(17, "BAD CLOCK");
  const std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return bad(17, "BAD CLOCK");
  // The clock is set as a difference in seconds from the system clock, the same form SetDate
  // computes; the system clock itself is not changed.
  model_.area<ProgrammingArea>().setClockOffset(int64_t(t) - int64_t(std::time(nullptr)));
  return {17, std::string(kCrLf)};
}

// "HC" resets the register; "HC0" CR "0" CR reinitialises its control memory.
TextReply MonitorArea::reset(std::string_view r, bool more) {
  static constexpr std::string_view kReinit = "HC0\r0\r";
  if (r.size() >= 2 && r[1] != 'C') return bad(2, "BAD COMMAND");
  // "HC" is also the start of "HC0" CR "0" CR, so while more text is coming the choice has to wait
  // for the third byte.
  if (r.size() < 2 || (r.size() == 2 && more)) return {};
  if (r.size() == 2 || r[2] != '0') return answered(2, "OK");
  for (std::size_t i = 3; i < std::min(r.size(), kReinit.size()); ++i)
    if (r[i] != kReinit[i]) return bad(i + 1, "BAD COMMAND");
  if (r.size() < kReinit.size()) return {};
  return answered(kReinit.size(), reinitialise());
}

std::string MonitorArea::reinitialise() {
  if (!jumper_) return "ERROR: NO JUMPER";
  if (receipt_.open() || state_.shift.open) return "ERROR: SHIFT OPEN";
  cmos_ = cmos::initial();
  state_.shift.drawer = 0;
  state_.shift.running.fill(0);
  return "OK";
}

}  // namespace kktemu
