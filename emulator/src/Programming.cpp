/*
 * Holds the register's programmed settings, writes and reads them as state text, and answers
 * lookups made for documents. kStateKeys pairs each state key with a writer and a reader, and a
 * reader returns false for a value that is malformed or out of range. Names are stored in code
 * page 866, and the lookup methods convert them for printing, with built-in names for operations
 * and payments left unnamed. An absent department list means that no restriction applies, which is
 * not the same as an empty list.
 */
#include "Programming.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "Receipt.h"
#include "Tape.h"
#include "kktwire.h"

namespace kktemu {

namespace {

// Indexed by payment type, for types 0 to 2 that have no programmed name.
constexpr const char* kPaymentNames[] = {"НАЛИЧНЫМИ", "КРЕДИТОМ", "ПЛАТ. КАРТОЙ"};

// Parameter bits the tape follows.
constexpr uint16_t kNoDocumentTail = 0x0001;   // first word
// Tested in docParam1 by headerLines(), while the bit above is tested in docParam by tailLines().
constexpr uint16_t kPrintGraphHeader = 0x0002; // second word

// State file values: items joined by 1Fh, records by 1Eh (the file writes
// both escaped).
constexpr char kItem = '\x1F';
// Neither separator can occur inside a name that is read back, because plain() refuses bytes below
// 20h.
constexpr char kRecord = '\x1E';

// Empty items are kept, so n separators give n + 1 items and an empty string gives one empty item.
// The readers rely on this when they check the item count.
std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(by, start);
    out.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The reverse of split(), except that no items at all give an empty string, which split() turns
// into one empty item.
std::string join(const std::vector<std::string>& items, char by) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? std::string(1, by) : "") + items[i];
  return out;
}

// Accepts a whole decimal text from 0 to hi and leaves out untouched otherwise. A sign, a space or
// trailing characters are refused by the range or end checks. hi must fit in T, since the value is
// cast without a further check.
template <typename T>
bool number(const std::string& s, T& out, int64_t hi) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > hi) return false;
  out = static_cast<T>(v);
  return true;
}

// Texts as the wire allows them: no control byte.
bool plain(const std::string& s, std::size_t maxLength) {
  return s.size() <= maxLength &&
         std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

template <std::size_t N>
std::string writeLines(const std::array<std::string, N>& lines) {
  return join({lines.begin(), lines.end()}, kItem);
}

template <std::size_t N>
bool readLines(std::array<std::string, N>& lines, const std::string& v) {
  auto items = split(v, kItem);
  // The count must match exactly: blank lines are written as empty items, so a shorter list is not
  // a valid value.
  if (items.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!plain(items[i], 40)) return false;
    lines[i] = items[i];
  }
  return true;
}

std::string writePayment(const PaymentType& p) {
  return join({p.name, std::to_string(p.twoLines), std::to_string(p.change), std::to_string(p.currency),
               std::to_string(p.operations), p.rate},
              kItem);
}

// Parses into a local copy, so a refused value leaves p as it was. The item order must stay that
// of writePayment().
bool readPayment(PaymentType& p, const std::string& v) {
  auto f = split(v, kItem);
  PaymentType r;
  if (f.size() != 6 || !plain(f[0], 19) || !number(f[1], r.twoLines, 1) || !number(f[2], r.change, 1) ||
      !number(f[3], r.currency, 1) || !number(f[4], r.operations, 7) || !plain(f[5], 19))
    return false;
  r.name = f[0];
  r.rate = f[5];
  p = r;
  return true;
}

std::string writeTax(const TaxRate& t) {
  return join({t.name, t.percent, t.minimum, std::to_string(t.kind)}, kItem);
}

// As readPayment(), t changes only when the whole value is good. Percent and minimum stay texts
// and are checked for length and control bytes, not as numbers.
bool readTax(TaxRate& t, const std::string& v) {
  auto f = split(v, kItem);
  TaxRate r;
  if (f.size() != 4 || !plain(f[0], 19) || !plain(f[1], 19) || !plain(f[2], 19) || !number(f[3], r.kind, 1))
    return false;
  r.name = f[0];
  r.percent = f[1];
  r.minimum = f[2];
  t = r;
  return true;
}

// "none", or records: number, name, then number, flag and name per goods.
std::string writeDepartments(const std::optional<std::vector<Department>>& d) {
  if (!d) return "none";
  std::vector<std::string> records;
  for (const Department& dep : *d) {
    std::vector<std::string> items{std::to_string(dep.number), dep.name};
    for (const GoodsItem& g : dep.goods) {
      items.push_back(std::to_string(g.number));
      items.push_back(std::to_string(g.flag));
      items.push_back(g.name);
    }
    records.push_back(join(items, kItem));
  }
  // The leading "list" record tells a list with no departments from "none", where there is no
  // list.
  return "list" + std::string(1, kRecord) + join(records, kRecord);
}

bool readDepartments(std::optional<std::vector<Department>>& d, const std::string& v) {
  if (v == "none") {
    d.reset();
    return true;
  }
  auto records = split(v, kRecord);
  if (records.empty() || records[0] != "list") return false;
  std::vector<Department> out;
  for (std::size_t r = 1; r < records.size(); ++r) {
    // An empty list is written as "list" and a separator, which splits into "list" and one empty
    // record. Without this the empty record would be refused for having fewer than two items.
    if (records.size() == 2 && records[1].empty()) break;  // an empty list
    auto f = split(records[r], kItem);
    Department dep;
    // Two items for the department, then three per goods item: 8 items mean (8 - 2) / 3 = 2 goods,
    // while 7 are refused.
    if (f.size() < 2 || (f.size() - 2) % 3 != 0 || (f.size() - 2) / 3 > Programming::kGoods ||
        !number(f[0], dep.number, 255) || !plain(f[1], 22))
      return false;
    dep.name = f[1];
    for (std::size_t i = 2; i < f.size(); i += 3) {
      GoodsItem g;
      if (!number(f[i], g.number, 255) || !number(f[i + 1], g.flag, 1) || !plain(f[i + 2], 20)) return false;
      g.name = f[i + 2];
      dep.goods.push_back(g);
    }
    out.push_back(dep);
  }
  if (out.size() > std::size_t(Programming::kDepartments)) return false;
  // Assigned only after every record has passed, so a refused value leaves the old list in place.
  d = std::move(out);
  return true;
}

std::string numbers(std::initializer_list<int64_t> values) {
  std::vector<std::string> items;
  for (int64_t v : values) items.push_back(std::to_string(v));
  return join(items, ' ');
}

// Keys of one payment type or tax each, by index.
template <int I>
constexpr Programming::StateKey paymentKey(const char* key) {
  // The index is a template argument, so the lambdas capture nothing and one pair is made for each
  // payment type.
  return {key, [](const Programming& p) { return writePayment(p.payments[I]); },
          [](Programming& p, const std::string& v) { return readPayment(p.payments[I], v); }};
}
template <int I>
constexpr Programming::StateKey taxKey(const char* key) {
  return {key, [](const Programming& p) { return writeTax(p.taxes[I]); },
          [](Programming& p, const std::string& v) { return readTax(p.taxes[I], v); }};
}

// Each entry holds a key, its writer and its reader. The two must agree on item order and
// separators, and the reader's limits must admit whatever the program can set, or a saved value
// would be refused when read back.
const Programming::StateKey kStateKeys[] = {
    {"params", [](const Programming& p) { return numbers({p.docParam, p.docParam1, p.slipTime}); },
     [](Programming& p, const std::string& v) {
       auto f = split(v, ' ');
       return f.size() == 3 && number(f[0], p.docParam, 0xFFFF) && number(f[1], p.docParam1, 0xFFFF) &&
              number(f[2], p.slipTime, 0xFFFF);
     }},
    {"drawerpulses", [](const Programming& p) { return numbers({p.drawerOn, p.drawerOff}); },
     [](Programming& p, const std::string& v) {
       auto f = split(v, ' ');
       return f.size() == 2 && number(f[0], p.drawerOn, 255) && number(f[1], p.drawerOff, 255);
     }},
    {"draweropenings", [](const Programming& p) { return std::to_string(p.drawerOpenings); },
     [](Programming& p, const std::string& v) { return number(v, p.drawerOpenings, UINT32_MAX); }},
    {"clockoffset", [](const Programming& p) { return std::to_string(p.clockOffset); },
     [](Programming& p, const std::string& v) {
       // Parsed directly because number() refuses negatives, and an offset such as -3600 is valid.
       auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), p.clockOffset);
       // within a century either way
       return !v.empty() && ec == std::errc() && end == v.data() + v.size() &&
              p.clockOffset > -3155760000LL && p.clockOffset < 3155760000LL;
     }},
    {"header", [](const Programming& p) { return writeLines(p.header); },
     [](Programming& p, const std::string& v) { return readLines(p.header, v); }},
    {"tail", [](const Programming& p) { return writeLines(p.tail); },
     [](Programming& p, const std::string& v) { return readLines(p.tail, v); }},
    {"fullheader", [](const Programming& p) { return writeLines(p.fullHeader); },
     [](Programming& p, const std::string& v) { return readLines(p.fullHeader, v); }},
    {"operations", [](const Programming& p) { return writeLines(p.operationNames); },
     [](Programming& p, const std::string& v) { return readLines(p.operationNames, v); }},
    paymentKey<0>("payment0"),   paymentKey<1>("payment1"),   paymentKey<2>("payment2"),
    paymentKey<3>("payment3"),   paymentKey<4>("payment4"),   paymentKey<5>("payment5"),
    paymentKey<6>("payment6"),   paymentKey<7>("payment7"),   paymentKey<8>("payment8"),
    paymentKey<9>("payment9"),   paymentKey<10>("payment10"), paymentKey<11>("payment11"),
    paymentKey<12>("payment12"), paymentKey<13>("payment13"), paymentKey<14>("payment14"),
    paymentKey<15>("payment15"),
    taxKey<0>("tax0"), taxKey<1>("tax1"), taxKey<2>("tax2"), taxKey<3>("tax3"),
    taxKey<4>("tax4"), taxKey<5>("tax5"), taxKey<6>("tax6"), taxKey<7>("tax7"),
    {"group", [](const Programming& p) { return std::to_string(p.group) + kItem + p.groupOperator; },
     [](Programming& p, const std::string& v) {
       auto f = split(v, kItem);
       if (f.size() != 2 || !number(f[0], p.group, Programming::kGroups - 1) || !plain(f[1], 40)) return false;
       p.groupOperator = f[1];
       return true;
     }},
    {"display", [](const Programming& p) { return p.display; },
     [](Programming& p, const std::string& v) {
       if (!plain(v, 40)) return false;
       p.display = v;
       return true;
     }},
    {"presenter",
     [](const Programming& p) { return numbers({p.presenter[0], p.presenter[1], p.presenter[2]}); },
     [](Programming& p, const std::string& v) {
       auto f = split(v, ' ');
       return f.size() == 3 && number(f[0], p.presenter[0], 1) && number(f[1], p.presenter[1], 1) &&
              number(f[2], p.presenter[2], 2);
     }},
    {"graphheader",
     [](const Programming& p) {
       std::string hex;
       for (char c : p.graphHeader.dots) hex += kktwire::hex2(static_cast<uint8_t>(c));
       // With no picture this writes "0 0 " and no hex digits; split() still gives three items,
       // the last one empty, so the reader takes it back.
       return numbers({p.graphHeader.width, p.graphHeader.height}) + " " + hex;
     },
     [](Programming& p, const std::string& v) {
       auto f = split(v, ' ');
       GraphHeader g;
       if (f.size() != 3 || !number(f[0], g.width, Programming::kMaxGraphWidth) ||
           !number(f[1], g.height, Programming::kMaxGraphHeight) || f[2].size() % 2 != 0)
         return false;
       for (std::size_t i = 0; i < f[2].size(); i += 2) {
         auto b = kktwire::parseHex2(std::string_view(f[2]).substr(i, 2));
         if (!b) return false;
         g.dots += static_cast<char>(*b);
       }
       // Rows are padded to whole bytes: width 20 and height 3 need (20 + 7) / 8 = 3 bytes a row,
       // so 9 bytes or 18 hex digits.
       if (g.dots.size() != std::size_t((g.width + 7) / 8) * g.height) return false;
       p.graphHeader = std::move(g);
       return true;
     }},
    {"departments", [](const Programming& p) { return writeDepartments(p.departments); },
     [](Programming& p, const std::string& v) { return readDepartments(p.departments, v); }},
};

}  // namespace

// Payment type 0, cash by its built-in name, starts with its change flag set; a "payment0" value
// read later replaces it.
Programming::Programming() { payments[0].change = true; }

std::span<const Programming::StateKey> Programming::stateKeys() { return kStateKeys; }

// Returns nullptr both when there is no list and when the number is not in it, so callers that
// must tell these apart test departments first. The pointer goes into the vector and does not
// outlive a change of the list.
const Department* Programming::findDepartment(int department) const {
  if (!departments) return nullptr;
  auto it = std::find_if(departments->begin(), departments->end(),
                         [department](const Department& d) { return d.number == department; });
  return it == departments->end() ? nullptr : &*it;
}

Department* Programming::findDepartment(int department) {
  // The cast only removes the const added on this line, since this overload is called on a
  // non-const object.
  return const_cast<Department*>(std::as_const(*this).findDepartment(department));
}

bool Programming::departmentKnown(int department) const {
  return !departments || findDepartment(department) != nullptr;
}

// Three cases pass: no department list, a listed department without goods, which accepts any goods
// number, and a goods number listed in its department. An unlisted department fails whatever the
// goods.
bool Programming::goodsKnown(int department, int goods) const {
  if (!departments) return true;
  const Department* d = findDepartment(department);
  if (!d) return false;
  return d->goods.empty() || std::any_of(d->goods.begin(), d->goods.end(),
                                         [goods](const GoodsItem& g) { return g.number == goods; });
}

std::string Programming::departmentName(int department) const {
  const Department* d = findDepartment(department);
  return d ? fromCp866(d->name) : std::string();
}

// Empty when the department or the goods number is not listed, which goodsKnown() may still
// accept. If a number occurs twice, the first entry gives the name.
std::string Programming::goodsName(int department, int goods) const {
  const Department* d = findDepartment(department);
  if (!d) return {};
  for (const GoodsItem& g : d->goods)
    if (g.number == goods) return fromCp866(g.name);
  return {};
}

std::string Programming::operationName(int docType) const {
  // The index is not checked, so docType must be a valid index of operationNames.
  const std::string& n = operationNames[std::size_t(docType)];
  return n.empty() ? docTypeName(docType) : fromCp866(n);
}

std::string Programming::paymentName(int payment) const {
  const std::string& n = payments[std::size_t(payment)].name;
  if (!n.empty()) return fromCp866(n);
  // Unnamed type 1 gives "КРЕДИТОМ", while unnamed type 5 is past the table and gives "ВИД ОПЛАТЫ
  // 5".
  if (payment < std::ssize(kPaymentNames)) return kPaymentNames[payment];
  return "ВИД ОПЛАТЫ " + std::to_string(payment);
}

// The picture is shown as one bracketed line with its size, and only when its parameter bit is set
// and a picture is loaded. The full header comes before the ordinary one, and blank lines take no
// room.
std::vector<std::string> Programming::headerLines() const {
  std::vector<std::string> out;
  if ((docParam1 & kPrintGraphHeader) && graphHeader.width > 0)
    out.push_back("[ГРАФИЧЕСКИЙ ЗАГОЛОВОК " + std::to_string(graphHeader.width) + "x" +
                  std::to_string(graphHeader.height) + "]");
  auto add = [&](const auto& lines) {
    for (const std::string& l : lines)
      if (!l.empty()) out.push_back(fromCp866(l));
  };
  add(fullHeader);
  add(header);
  return out;
}

std::vector<std::string> Programming::tailLines() const {
  std::vector<std::string> out;
  // A set bit suppresses the tail, unlike the picture bit, which enables its line.
  if (docParam & kNoDocumentTail) return out;
  for (const std::string& l : tail)
    if (!l.empty()) out.push_back(fromCp866(l));
  return out;
}

}  // namespace kktemu
