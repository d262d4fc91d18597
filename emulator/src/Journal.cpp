#include "Journal.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace kktemu {

namespace {

constexpr uint64_t kCapacity = uint64_t(Journal::kPages) * Journal::kPageLines;
constexpr const char* kZTitle = "Z-ОТЧЕТ";

}  // namespace

// "0930" gives 9 * 60 + 30 = 570; "2400" and "0960" give -1.
int parseHhnn(const std::string& text) {
  if (text.size() != 4) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  const int h = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(2));
  return h < 24 && m < 60 ? h * 60 + m : -1;
}

void Journal::line(std::string l) {
  pending_.push_back(std::move(l));
}

void Journal::documentEnd(uint32_t number, uint32_t shift, const Stamp& stamp) {
  if (lines_ + pending_.size() <= kCapacity) {  // else full: printed, not kept
    lines_ += pending_.size();
    // the lines moved into a vector of their own size; pending_ keeps its room
    documents_.push_back({number, shift, stamp,
                          {std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end())}});
    ++revision_;
  }
  pending_.clear();
}

void Journal::erase() {
  documents_.clear();
  pending_.clear();
  lines_ = 0;
  ++revision_;
  written_.reset();
}

uint32_t Journal::currentPage() const {
  // 15 lines give page 1 and 16 give page 2; at 16384 lines the result would be 1025 and is held
  // at the last page.
  const uint64_t page = lines_ / kPageLines + 1;
  return uint32_t(page > kPages ? kPages : page);
}

std::vector<std::string> Journal::page(uint32_t number) const {
  std::vector<std::string> out;
  const uint64_t first = uint64_t(number - 1) * kPageLines, last = first + kPageLines;
  uint64_t at = 0;
  for (const Document& d : documents_) {
    for (const std::string& l : d.lines) {
      if (at >= first && at < last) out.push_back(l);
      ++at;
    }
    if (at >= last) break;
  }
  return out;
}

// Known by its first line beginning with the title, as documents carry no type.
const Journal::Document* Journal::zReport(uint32_t shift) const {
  for (const Document& d : documents_)
    if (d.shift == shift && !d.lines.empty() && d.lines.front().rfind(kZTitle, 0) == 0) return &d;
  return nullptr;
}

std::string Journal::toText() const { return textFrom(0); }

std::string Journal::textFrom(std::size_t first) const {
  std::string out;
  const auto put = [&out](auto n, char after) {
    out += std::to_string(n);
    out += after;
  };
  for (std::size_t i = first; i < documents_.size(); ++i) {
    const Document& d = documents_[i];
    put(d.number, ' ');
    put(d.shift, ' ');
    put(d.stamp.date.year, ' ');
    put(d.stamp.date.month, ' ');
    put(d.stamp.date.day, ' ');
    put(d.stamp.hour, ' ');
    put(d.stamp.minute, ' ');
    put(d.lines.size(), '\n');
    for (const std::string& l : d.lines) {
      out += l;
      out += '\n';
    }
  }
  return out;
}

bool Journal::fromText(const std::string& text) {
  // lines as getline gives them: up to LF or the end, none after a last LF
  std::size_t at = 0;
  const auto nextLine = [&text, &at](std::string_view& line) {
    if (at >= text.size()) return false;
    const std::size_t end = std::min(text.find('\n', at), text.size());
    line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    return true;
  };
  Journal j;
  std::string_view head;
  while (nextLine(head)) {
    Document d;
    std::size_t count = 0;
    // decimal numbers, blanks between them, nothing after
    const char* p = head.data();
    const char* const end = head.data() + head.size();
    const auto skipBlanks = [&p, end] {
      while (p != end && (*p == ' ' || *p == '\t')) ++p;
    };
    const auto field = [&p, end, &skipBlanks](auto& v) {
      skipBlanks();
      const auto [next, ec] = std::from_chars(p, end, v);
      if (ec != std::errc() || (next != end && *next != ' ' && *next != '\t')) return false;
      p = next;
      return true;
    };
    const bool read = field(d.number) && field(d.shift) && field(d.stamp.date.year) && field(d.stamp.date.month) &&
                      field(d.stamp.date.day) && field(d.stamp.hour) && field(d.stamp.minute) && field(count);
    skipBlanks();
    if (!read || p != end || !isValidDate(d.stamp.date.year, d.stamp.date.month, d.stamp.date.day) ||
        d.stamp.hour < 0 || d.stamp.hour > 23 || d.stamp.minute < 0 || d.stamp.minute > 59 ||
        count > kCapacity - j.lines_)  // j.lines_ stays within kCapacity: no wrap
      return false;
    d.lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::string_view l;
      // a line as the paper shows it: no control byte, which an answer
      // field could not carry
      if (!nextLine(l) || std::any_of(l.begin(), l.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
          }))
        return false;
      d.lines.emplace_back(l);
    }
    j.lines_ += count;
    j.documents_.push_back(std::move(d));
  }
  j.badBlocks_ = badBlocks_;
  j.revision_ = revision_ + 1;
  *this = std::move(j);
  return true;
}

void Journal::stateRows(StateRows& rows) {
  // what a change adds is the documents since the text last written
  StateRow row{"journal", [this] { return toText(); },
               [this](const std::string& v) { return fromText(v); }, false,
               [this] { return revision_; }};
  row.tail = [this] {
    StateRow::Tail t;
    if (written_) t.kept = written_->second;
    t.text = textFrom(written_ ? written_->first : 0);
    written_ = {documents_.size(), t.kept.value_or(0) + t.text.size()};
    return t;
  };
  row.written = [this] { written_ = {documents_.size(), toText().size()}; };
  rows.push_back(std::move(row));
  rows.push_back(numberRow("journalbad", badBlocks_));
}

}  // namespace kktemu
