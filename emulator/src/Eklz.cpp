/*
 * Keeps an archive of numbered documents with check values, together with storno sums by payment,
 * and turns it into state text and back. write() appends a record and returns its printed line;
 * the lookups by number, shift or date hand out pointers into documents_, not copies. The text is
 * a head with stage and number, a "d" line for each document and a closing "c" line of
 * corrections, and fromText() accepts it only in that order. stateRows() ties both directions to
 * the state file, with written_ remembering how far the text reaches so that new documents can be
 * added without writing the old ones again.
 */
#include "Eklz.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "Money.h"
#include "Tape.h"

namespace kktemu {

namespace {

// Indexed by a document's kind. The kind is saved as a bare number and goes into the check value,
// so reordering the names would give archived documents another meaning; a new one belongs at the
// end.
constexpr const char* kKindNames[] = {"ПРОДАЖА",         "СТОРНО ПРОДАЖИ", "ВОЗВРАТ",
                                      "СТОРНО ВОЗВРАТА", "ПОКУПКА",        "СТОРНО ПОКУПКИ",
                                      "Z-ОТЧЕТ",         "АКТИВИЗАЦИЯ",    "ЗАКРЫТИЕ АРХИВА"};
constexpr int kKinds = int(std::size(kKindNames));
constexpr uint64_t kValueLimit = 10000000000ULL;  // ten digits

// The correction column of a storno document type; -1: none.
int correctionOf(int docType) {
  switch (docType) {
    case kStornoSale:
      return 0;
    case kStornoPurchase:
      return 1;
    case kStornoReturn:
      return 2;
    default:
      return -1;
  }
}

// The check value: FNV-1a over what the document says, cut to ten digits.
uint64_t checkValue(const std::string& eklz, const Eklz::Document& d) {
  // kpk must be set before this runs. The blanks keep neighbouring numbers apart, so that shift 1
  // with number 23 does not hash like shift 12 with number 3. The byType amounts are not covered.
  std::ostringstream s;
  s << eklz << ' ' << d.kpk << ' ' << d.kind << ' ' << d.shift << ' ' << d.number << ' '
    << d.stamp.text() << ' ' << d.sum << ' ' << d.purchases;
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s.str()) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h % kValueLimit;
}

std::string tenDigits(uint64_t v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 10 ? 10 - s.size() : 0, '0') + s;
}

template <typename T>
bool readNumber(std::istream& in, T& out) {
  // The whole word has to be a number that fits T: "12x", an overflow, or "-1" for an unsigned
  // field all fail, where reading straight from the stream could stop halfway or wrap the value.
  std::string item;
  if (!(in >> item)) return false;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), out);
  return ec == std::errc() && end == item.data() + item.size();
}

}  // namespace

std::string kpkText(uint32_t kpk) {
  std::string s = std::to_string(kpk);
  return std::string(s.size() < 8 ? 8 - s.size() : 0, '0') + s;
}

std::optional<uint32_t> parseKpk(const std::string& text) {
  // The limit of ten digits keeps std::stoull within 64 bits, so it cannot throw; the check below
  // then takes 4294967295 and refuses 4294967296.
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  uint64_t v = std::stoull(text);
  if (v > UINT32_MAX) return std::nullopt;
  return uint32_t(v);
}

const char* eklzKindName(int kind) { return kind >= 0 && kind < kKinds ? kKindNames[kind] : "?"; }

std::string Eklz::write(Document d) {
  // The caller's kpk and value are overwritten. The number comes first because checkValue() hashes
  // it, and it must follow the last one without a gap, since byKpk() uses it as a position and
  // fromText() refuses any other sequence.
  d.kpk = lastKpk() + 1;
  d.value = checkValue(number_, d);
  documents_.push_back(d);
  return labelled("ЭКЛЗ " + number_, kpkText(d.kpk) + " #" + tenDigits(d.value));
}

void Eklz::addCorrections(const ::kktemu::Document& receipt) {
  // Only the storno types have a column; any other receipt leaves the sums as they are. The global
  // Document is the receipt, Eklz::Document the archive's record.
  const int column = correctionOf(receipt.type);
  if (column < 0) return;
  for (int p = 0; p < kPayments; ++p)
    corrections_[std::size_t(p)][std::size_t(column)] += receipt.paid[std::size_t(p)];
}

std::array<int64_t, Eklz::kCorrections> Eklz::corrections() const {
  std::array<int64_t, kCorrections> sum{};
  for (const auto& byPayment : corrections_)
    for (int c = 0; c < kCorrections; ++c) sum[std::size_t(c)] += byPayment[std::size_t(c)];
  return sum;
}

const Eklz::Document* Eklz::byKpk(uint32_t kpk) const {
  // check code numbers run from 1 without gaps
  return kpk >= 1 && kpk <= documents_.size() ? &documents_[kpk - 1] : nullptr;
}

const Eklz::Document* Eklz::zReport(uint32_t shift) const {
  // The first match in archive order wins; without a Z report for the shift the result is null.
  for (const Document& d : documents_)
    if (d.kind == kZReport && d.shift == shift) return &d;
  return nullptr;
}

std::vector<const Eklz::Document*> Eklz::ofShift(uint32_t shift) const {
  std::vector<const Document*> out;
  for (const Document& d : documents_)
    if (d.shift == shift && d.kind != kActivation && d.kind != kClosing) out.push_back(&d);
  return out;
}

std::vector<const Eklz::Document*> Eklz::zReports(bool byDate, int first, int last) const {
  std::vector<const Document*> out;
  for (const Document& d : documents_) {
    if (d.kind != kZReport) continue;
    // first and last are inclusive and must be of the same sort as this value: yyyymmdd keys such
    // as 20240229 by date, else shift numbers.
    const int at = byDate ? d.stamp.date.key() : int(d.shift);
    if (at >= first && at <= last) out.push_back(&d);
  }
  return out;
}

std::vector<std::string> Eklz::lines(const Document& d) const {
  std::vector<std::string> out;
  out.push_back(labelled(eklzKindName(d.kind), "СМЕНА " + zeroPad5(d.shift)));
  if (d.kind < kReceiptKinds) {
    out.push_back(labelled("ИТОГ", "=" + formatMoney(d.sum)));
  } else if (d.kind == kZReport) {
    out.push_back(labelled("ПРОДАЖИ", "=" + formatMoney(d.sum)));
    out.push_back(labelled("ПОКУПКИ", "=" + formatMoney(d.purchases)));
  }
  out.push_back(labelled("ДОК. " + zeroPad5(d.number), d.stamp.text()));
  out.push_back(labelled("ЭКЛЗ " + number_, kpkText(d.kpk) + " #" + tenDigits(d.value)));
  return out;
}

std::string Eklz::headText() const { return std::to_string(int(stage_)) + ' ' + number_ + '\n'; }

std::string Eklz::documentsText(std::size_t first) const {
  std::ostringstream out;
  // first is a position in documents_, not a kpk: 0 writes them all, and the size writes nothing.
  // The order of the fields must match the reads in fromText().
  for (std::size_t i = first; i < documents_.size(); ++i) {
    const Document& d = documents_[i];
    out << "d " << d.kpk << ' ' << d.value << ' ' << d.kind << ' ' << d.shift << ' ' << d.number
        << ' ' << d.stamp.date.year << ' ' << d.stamp.date.month << ' ' << d.stamp.date.day << ' '
        << d.stamp.hour << ' ' << d.stamp.minute << ' ' << d.sum << ' ' << d.purchases;
    for (int64_t t : d.byType) out << ' ' << t;
    out << '\n';
  }
  return out.str();
}

std::string Eklz::correctionsText() const {
  std::string out = "c";
  for (const auto& byPayment : corrections_)
    for (int64_t c : byPayment) out += ' ' + std::to_string(c);
  return out;
}

std::string Eklz::toText() const { return headText() + documentsText(0) + correctionsText(); }

bool Eklz::fromText(const std::string& text) {
  std::istringstream in(text);
  // Everything is read into e and moved over only at the end, so a text refused halfway leaves the
  // present archive untouched.
  Eklz e;
  int stage = 0;
  if (!readNumber(in, stage) || stage < 0 || stage > int(Stage::Closed) || !(in >> e.number_) ||
      e.number_.size() != 10 ||
      !std::all_of(e.number_.begin(), e.number_.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  e.stage_ = Stage(stage);
  std::string tag;
  while (in >> tag && tag == "d") {
    Document d;
    Date& date = d.stamp.date;
    if (!readNumber(in, d.kpk) || !readNumber(in, d.value) || !readNumber(in, d.kind) ||
        !readNumber(in, d.shift) || !readNumber(in, d.number) || !readNumber(in, date.year) ||
        !readNumber(in, date.month) || !readNumber(in, date.day) || !readNumber(in, d.stamp.hour) ||
        !readNumber(in, d.stamp.minute) || !readNumber(in, d.sum) || !readNumber(in, d.purchases))
      return false;
    for (int64_t& t : d.byType)
      if (!readNumber(in, t)) return false;
    // numbers run on from 1, and only an activated EKLZ holds documents
    if (d.kpk != e.documents_.size() + 1 || d.kind < 0 || d.kind >= kKinds ||
        d.value >= kValueLimit || !isValidDate(date.year, date.month, date.day) ||
        e.stage_ == Stage::Blank)
      return false;
    e.documents_.push_back(d);
  }
  if (tag != "c") return false;
  // an activated EKLZ begins with its activation
  if (e.stage_ != Stage::Blank &&
      (e.documents_.empty() || e.documents_.front().kind != kActivation))
    return false;
  for (auto& byPayment : e.corrections_)
    for (int64_t& c : byPayment)
      if (!readNumber(in, c) || c < 0) return false;
  // The corrections must end the text; one more word after them refuses it.
  if (in >> tag) return false;
  *this = std::move(e);
  return true;
}

void Eklz::stateRows(StateRows& rows) {
  // cheap: what a change of the EKLZ always changes
  auto stamp = [this] {
    uint64_t s = documents_.size() * 4 + uint64_t(stage_);
    // Multiplying at each step makes the position count, so the same amount under another payment
    // or column changes the stamp too.
    for (const auto& p : corrections_)
      for (int64_t c : p) s = s * 1000003 + uint64_t(c);
    return s;
  };
  StateRow row = durableRow(
      {"eklz", [this] { return toText(); }, [this](const std::string& v) { return fromText(v); }},
      stamp);
  // what a change adds: the documents since the text last written, and the
  // corrections after them
  row.tail = [this] {
    StateRow::Tail t;
    // The old text can be kept only while its head still holds, which a new stage changes, and
    // while no documents have gone. Otherwise kept stays empty and the text starts again from the
    // head.
    if (written_ && written_->stage == stage_ && written_->documents <= documents_.size()) {
      t.kept = written_->end;
      t.text = documentsText(written_->documents);
    } else {
      t.text = headText() + documentsText(0);
    }
    // The end is taken before the corrections are added, so the next tail overwrites the old "c"
    // line; left in the middle, it would make fromText() refuse the text. With 100 bytes kept and
    // a new document line of 60, the end becomes 160.
    written_ = Written{stage_, documents_.size(), t.kept.value_or(0) + t.text.size()};
    t.text += correctionsText();
    return t;
  };
  row.written = [this] {
    // After the full text the end is counted the same way, up to the last document and without the
    // corrections, so that the next tail can go on from there.
    written_ = Written{stage_, documents_.size(), headText().size() + documentsText(0).size()};
  };
  rows.push_back(std::move(row));
}

}  // namespace kktemu
