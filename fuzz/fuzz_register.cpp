// libFuzzer target: the register model driven by command sequences built
// from the input (a command code, then its arguments; or FEh and a new date
// for the clock), so the fuzzer reaches every document, shift and fiscal
// memory state; its state is read back from the text a save writes.
// fuzz_register_dict writes the dictionary of codes and argument forms and a
// seed of whole days. After every command the answers must agree with each
// other and the fiscal memory image with its layout.
#include "FiscalMemory.h"
#include "RegisterModel.h"
#include "Shift.h"
#include "kktwire.h"

#include <algorithm>
#include <charconv>
#include <array>
#include <memory>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The input byte that moves the clock instead of sending a command (no row
// has this code).
constexpr std::uint8_t kClockCode = 0xFE;

class Input {
public:
  Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool empty() const { return i_ >= n_; }
  std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Mostly small numbers, sometimes anything of 32 bits.
  std::int64_t number() {
    std::uint8_t b = byte();
    if (b < 0xF0) return b % 32;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | byte();
    return static_cast<std::int32_t>(v);
  }
  // Mostly money-like texts; a byte with its high bit set goes in raw.
  std::string text() {
    static const char alphabet[] = "0123456789.,;|-\n";
    std::string s;
    std::size_t len = byte() % 24;
    s.reserve(len);
    for (; len > 0; --len) {
      std::uint8_t b = byte();
      s += b & 0x80 ? static_cast<char>(b) : alphabet[b % 16];
    }
    return s;
  }

private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// "-12.34" -> -1234, as the answers write money. Not parseMoney: that reads
// an argument, at most one document's sum, and a shift's totals grow beyond.
std::int64_t money(const std::string& s) {
  const bool negative = !s.empty() && s[0] == '-';
  const char* const begin = s.data() + (negative ? 1 : 0);
  const char* const end = s.data() + s.size();
  std::uint64_t whole = 0;
  const auto [dot, ec] = std::from_chars(begin, end, whole);
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  check(ec == std::errc() && dot != begin && end - dot == 3 && dot[0] == '.' && digit(dot[1]) && digit(dot[2]) &&
            whole <= UINT64_MAX / 100,
        "an answer's money reads back");
  const std::uint64_t m = whole * 100 + std::uint64_t((dot[1] - '0') * 10 + (dot[2] - '0'));
  check(m <= std::uint64_t(INT64_MAX) + (negative ? 1 : 0), "an answer's money reads back");
  return static_cast<std::int64_t>(negative ? 0 - m : m);
}

std::int64_t le(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(b[at + i]) << (8 * i);
  return static_cast<std::int64_t>(v);
}

bool allFF(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
  return std::all_of(b.begin() + from, b.begin() + to, [](std::uint8_t v) { return v == 0xFF; });
}

unsigned sum(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
  unsigned s = 0;
  for (std::size_t i = from; i <= to; ++i) s += b[i];
  return s & 0xFF;
}

// The image as docs/emulator.md lays it out.
void checkImage(const kktemu::FiscalMemory& fm) {
  using F = kktemu::FiscalMemory;
  const auto& b = fm.image();
  check(b.size() >= F::kZBase && (b.size() - F::kZBase) % F::kZSize == 0, "image size");
  check(allFF(b, F::kHeaderSize, F::kRegistrationBase), "free place after the header");
  for (int i = 0; i < F::kRegistrations; ++i) {
    std::size_t at = F::kRegistrationBase + F::kRegistrationSize * i;
    if (i >= fm.registrations()) {
      check(allFF(b, at, at + F::kRegistrationSize), "free registration record");
      continue;
    }
    check(b[at + 45] == 0 && b[at + 46] == 0, "registration bytes 45-46");
    check(b[at + 47] == sum(b, at + 1, at + 46), "registration checksum");
  }
  check(allFF(b, F::kRegistrationBase + F::kRegistrationSize * F::kRegistrations, F::kEklzBase),
        "free place before the EKLZ activations");
  for (int i = 0; i < F::kActivations; ++i) {
    std::size_t at = F::kEklzBase + F::kEklzSize * std::size_t(i);
    if (i >= fm.activations()) {
      check(allFF(b, at, F::kZBase), "free place after the EKLZ activations");
      break;
    }
    check(b[at + 15] == sum(b, at + 1, at + 14), "EKLZ activation checksum");
  }
  for (std::size_t n = 0; F::kZBase + F::kZSize * n < b.size(); ++n) {
    std::size_t at = F::kZBase + F::kZSize * n;
    if (b[at] == 0xFF) {
      check(allFF(b, at, at + F::kZSize), "free Z place");
      continue;
    }
    check(b[at] == 'Z' && std::size_t(le(b, at + 1, 2)) == n && n >= 1, "Z record at its number's place");
    check(std::all_of(b.begin() + at + 21, b.begin() + at + 31, [](std::uint8_t v) { return v == 0; }),
          "Z bytes 21-30");
    check(b[at + 31] == sum(b, at + 1, at + 30), "Z checksum");
    check(allFF(b, at + 32, at + F::kZSize), "Z record tail");
  }
  check(b.size() == F::kZBase || b[b.size() - F::kZSize] == 'Z', "the image ends with a Z record");
}

// What the answers tell of the shift (the sums their fields are made of),
// and what a Z report must keep of it.
struct Seen {
  kktemu::MonyValues mony{};
  kktemu::ExtendedValues extended{};
  std::array<std::int64_t, kktemu::kCounters> counters{};
  std::uint32_t shift = 0;
  bool open = false;
};

Seen see(const kktemu::RegisterModel& m) {
  const kktemu::Shift& shift = m.state().shift;
  Seen s;
  s.mony = kktemu::monyValues(shift);
  s.extended = kktemu::extendedValues(shift);
  std::copy(shift.counters.begin(), shift.counters.end(), s.counters.begin());
  s.shift = shift.number;
  s.open = shift.open;
  return s;
}

bool operator==(const Seen& a, const Seen& b) {
  return a.mony == b.mony && a.extended == b.extended && a.counters == b.counters && a.shift == b.shift &&
         a.open == b.open;
}

// A money answer reads back to the sums it is made of.
template <std::size_t N>
void checkMoneyAnswer(const std::vector<std::string>& data, const std::array<std::int64_t, N>& values) {
  check(data.size() == N, "a money answer has its fields");
  for (std::size_t i = 0; i < N; ++i) check(money(data[i]) == values[i], "an answer's money reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The model keeps no store: one input in eight restarts from the text a
  // save would write at its end (below); writing the whole text at every
  // durable change is most of a run's time and nothing reads it. A restart
  // writes and reads back the whole state, the journal too: it costs more
  // than the run before it, so it is not made for every input.
  const bool restarts = size > 0 && data[0] % 8 == 0;
  const auto owned = std::make_unique<kktemu::RegisterModel>("KWTB", kktemu::StateStore{});
  kktemu::RegisterModel* const model = owned.get();
  model->setLineMs(0);
  model->keepTapeLines(0);  // only the count of printed lines is looked at
  model->clock().setDate(2024, 3, 1);
  Input in(data, size);
  static const bool trace = std::getenv("FUZZ_REGISTER_TRACE") != nullptr;
  const auto& table = kktemu::RegisterModel::table();
  // A byte picks the row of that command code; a code no row has, some row.
  static const auto rowOf = [&table] {
    std::array<std::size_t, 256> rows{};
    for (std::size_t b = 0; b < rows.size(); ++b) rows[b] = b % table.size();
    for (std::size_t i = 0; i < table.size(); ++i) rows[table[i].code] = i;
    return rows;
  }();
  // What stays over a Z report: the drawer and the running totals then.
  // a new register is the same every time: seen and checked once
  static const Seen fresh = see(*model);
  // the answers are only looked at: one view, its room kept
  static kktwire::AnswerView view;
  static const std::vector<std::uint8_t> freshImage = [model] {
    checkImage(model->state().fm);
    return model->state().fm.image();
  }();
  Seen atZ = fresh;
  std::int64_t stornoReturns = 0;  // closed in the shift; no counter of their own
  Seen last = atZ;                 // after the command before
  kktemu::Shift lastShift = model->state().shift;  // what last was seen of
  std::vector<std::uint8_t> image = freshImage;
  kktwire::Command c{"KWTB", '!', 0, {}};
  while (!in.empty()) {
    const std::uint8_t code = in.byte();
    if (code == kClockCode) {  // the clock moves on by 0..31 days
      model->clock().setDate(2024, 3 + in.byte() % 2, 1 + in.byte() % 28);
      continue;
    }
    const auto& row = table[rowOf[code]];
    c.code = row.code;
    c.args.clear();  // its room kept for the next command
    for (const kktemu::ArgRule& rule : row.args) {
      if (rule.optional && in.byte() % 2 == 0) break;  // left off, and those after it
      switch (rule.kind) {
        case kktemu::ArgKind::Int: c.args.push_back(std::to_string(in.number())); break;
        case kktemu::ArgKind::Byte: c.args.push_back(std::to_string(in.number() & 0xFF)); break;
        case kktemu::ArgKind::Word: c.args.push_back(std::to_string(in.number() & 0xFFFF)); break;
        case kktemu::ArgKind::Text:
        case kktemu::ArgKind::Secret: c.args.push_back(in.text()); break;
        case kktemu::ArgKind::Data: c.args.push_back(kktwire::escape(in.text())); break;
      }
    }
    const Seen before = last;  // the clock changes none of it
    const std::uint64_t printedBefore = model->tape().count();
    kktemu::Reply r{model->check(c), {}};
    const bool runs = r.error == 0 && c.code != kktwire::kCmdLastAnswer;
    if (runs) r = model->run(c);
    if (trace) {  // FUZZ_REGISTER_TRACE set: each command and its result on stderr
      std::fprintf(stderr, "%02X %s", c.code, row.name);
      for (const auto& a : c.args) std::fprintf(stderr, " [%s]", a.c_str());
      std::fprintf(stderr, " -> %u\n", r.error);
    }
    const std::string frame = model->answer(c.seq, c.code, r);
    check(kktwire::viewAnswer(kktwire::bodyOf(frame), view), "the answer decodes");
    if (!runs) continue;  // nothing ran: what held before holds
    if (!(model->state().shift == lastShift)) {  // what is seen is made of the shift alone
      last = see(*model);
      lastShift = model->state().shift;
    }
    const Seen& now = last;
    if (r.error == 0 && c.code == 0x27) checkMoneyAnswer(r.data, now.mony);
    if (r.error == 0 && c.code == 0x28 && c.args == std::vector<std::string>{"55", "0"})
      checkMoneyAnswer(r.data, now.extended);
    const auto& shift = model->state().shift;
    check(shift.drawer >= 0, "the drawer holds no less than nothing");
    if (model->state().fm.image() != image) {  // checked whole only when it changed
      image = model->state().fm.image();
      checkImage(model->state().fm);
    }

    const bool closed = r.error == 0 && (c.code == 0x23 || c.code == 0x24);
    if (closed) {
      // the Z record holds the shift's totals as the answers gave them
      const auto& t = before.extended;
      const auto& b = model->state().fm.image();
      std::size_t at = kktemu::FiscalMemory::kZBase + kktemu::FiscalMemory::kZSize * before.shift;
      check(b.size() >= at + kktemu::FiscalMemory::kZSize, "the Z record is written");
      check(le(b, at + 5, 8) == t[0] - t[1] - t[2] + t[3], "Z sales total");
      check(le(b, at + 13, 8) == t[4] - t[5], "Z purchases total");
      check(std::all_of(now.counters.begin(), now.counters.end(), [](std::int64_t v) { return v == 0; }),
            "a Z report clears the counters");
      atZ = now;
      stornoReturns = 0;
    }
    if (r.error == 0 && c.code == 0x1A && model->receipt().document().type == kktemu::kStornoReturn)
      ++stornoReturns;
    // a free-form storno return on the tape: a receipt counted and closed by
    // one command, its sum among the storno returns'
    if (r.error == 0 && now.counters[kktemu::kReceipts] > before.counters[kktemu::kReceipts] &&
        !model->receipt().open() && now.extended[kktemu::kStornoReturn] != before.extended[kktemu::kStornoReturn])
      ++stornoReturns;
    if (r.error != 0) {
      check(now == before && model->tape().count() == printedBefore,
            "a refused command changes nothing and prints nothing");
    }

    // GetMony: the drawer is what the Z left plus cash in and out and the
    // cash paid in and out since
    const auto& m = now.mony;
    check(m[18] == atZ.mony[18] + m[16] - m[17] + m[0] - m[1] - m[2] + m[3] - m[4] + m[5],
          "the drawer follows the cash answers");
    check(m[10] == now.extended[0] && m[12] == now.extended[1], "GetMony and GetEReport agree");
    check(m[16] == now.extended[12] && m[17] == now.extended[13] && m[18] == now.extended[14],
          "cash in, out and drawer agree");
    const auto& e = now.extended;
    check(e[15] - atZ.extended[15] == e[0] - e[1], "running sale total");
    check(e[16] - atZ.extended[16] == e[2] - e[3], "running return total");
    check(e[17] - atZ.extended[17] == e[4] - e[5], "running purchase total");
    for (int i = 0; i < 6; ++i) check(e[i] >= 0, "a shift's total is not negative");
    // GetCounters: the receipts of the shift are cancelled, closed or open
    const auto& n = now.counters;
    const std::int64_t open = model->receipt().open() ? 1 : 0;
    check(n[1] == n[2] + n[7] + n[8] + n[9] + n[10] + n[11] + stornoReturns + open,
          "receipts are cancelled, closed or open");
    // money answers of a document are never negative
    for (const auto& f : r.data)
      if (r.error == 0 && c.code >= 0x11 && c.code <= 0x16) check(money(f) >= 0, "document money");
  }
  // a restart brings back what the answers show; a document open is
  // cancelled by it
  if (model->state().commands == 0) return 0;  // nothing ran, nothing written
  if (!restarts) return 0;
  const kktemu::RegisterModel back(
      "KWTB", kktemu::memoryStore(std::make_shared<std::optional<std::string>>(model->keptText())));
  check(back.state().fm.image() == model->state().fm.image(), "the state file keeps the fiscal memory");
  const auto& a = back.state().shift;
  kktemu::Shift b = model->state().shift;
  if (model->receipt().open()) ++b.counters[kktemu::kCancelledReceipts];
  check(a == b, "the state file keeps the shift");
  const auto& n = a.counters;
  check(n[1] == n[2] + n[7] + n[8] + n[9] + n[10] + n[11] + stornoReturns,
        "after a restart the receipts are cancelled or closed");
  const auto& k = model->state().eklz;
  check(back.state().eklz.toText() == k.toText(), "the state file keeps the EKLZ");
  const auto& journal = model->state().journal;
  check(back.state().journal.documents() == journal.documents() &&
            back.state().journal.lineCount() == journal.lineCount() &&
            back.state().journal.badBlocks() == journal.badBlocks(),
        "the state file keeps the journal");
  check((k.stage() == kktemu::Eklz::Stage::Blank) == (model->state().fm.activations() == 0),
        "an activated EKLZ has its record in the fiscal memory");
  return 0;
}
