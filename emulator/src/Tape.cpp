/*
 * Lays out lines for the paper and passes each through push(), which counts it, shows it to the
 * watcher and keeps the latest ones. A flag set after each document makes the next print() put the
 * header first.
 */
#include "Tape.h"

#include <algorithm>

#include "codepage.h"

namespace kktemu {

namespace {

// Counts characters by skipping UTF-8 continuation bytes: "ДОК." has 7 bytes but takes 4 columns.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string zeroPad5(uint32_t n) {
  std::string s = std::to_string(n);
  return s.size() < 5 ? std::string(5 - s.size(), '0') + s : s;
}

std::string fromCp866(std::string_view text) { return kktdrv::cp866ToUtf8(text); }
std::string toCp866(std::string_view utf8) { return kktdrv::utf8ToCp866(utf8); }

void Tape::keep(std::size_t lines) {
  keep_ = std::min(lines, kMaxLines);
  while (lines_.size() > keep_) lines_.pop_front();
}

template <typename Line>
void Tape::push(Line&& line) {
  ++count_;
  const bool watched = watching_ && watcher_.line;
  // With nothing kept the watcher may take the line itself; otherwise it gets a copy, because the
  // tape still needs the line.
  if (keep_ == 0) {
    if (watched) watcher_.line(std::forward<Line>(line));
    return;
  }
  if (watched) watcher_.line(line);
  if (lines_.size() == keep_) lines_.pop_front();
  lines_.emplace_back(std::forward<Line>(line));
}

void Tape::startDocument() {
  if (!atDocumentStart_) return;
  // Cleared before the header goes out, which uses push() so as not to come back here.
  atDocumentStart_ = false;
  for (const std::string& h : header_) push(h);
}

void Tape::print(const std::string& line) {
  startDocument();
  push(line);
}

void Tape::print(std::string&& line) {
  startDocument();
  push(std::move(line));
}

void Tape::print(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  startDocument();
  if (keep_ == 0 && !(watching_ && watcher_.line)) {  // nothing to hand each line to
    count_ += lines.size();
    return;
  }
  for (const std::string& l : lines) push(l);
}

// The document flag stays as it is, so the header still comes with the next document.
void Tape::printBetween(std::string line) { push(std::move(line)); }

void Tape::setFrame(std::vector<std::string> header, std::vector<std::string> tail) {
  header_ = std::move(header);
  tail_ = std::move(tail);
}

std::string labelled(std::string_view label, std::string_view value) {
  const std::size_t used = utf8Length(label) + utf8Length(value);
  // A label of 4 and a value of 5 characters get 31 blanks. From 40 characters on, one blank
  // remains and the line runs past the width.
  const std::size_t gap = used < kTapeWidth ? kTapeWidth - used : 1;
  std::string line;
  line.reserve(label.size() + gap + value.size());  // made once: reports print many
  line += label;
  line.append(gap, ' ');
  line += value;
  return line;
}

void Tape::print(std::string_view label, std::string_view value) { print(labelled(label, value)); }

void Tape::printStamp(uint32_t docNumber, const std::string& stamp) {
  for (const std::string& t : tail_) print(t);
  print("ДОК. " + zeroPad5(docNumber), stamp);
  // Set only after the stamp, which still belongs to the document it ends.
  atDocumentStart_ = true;
  if (watching_ && watcher_.documentEnd) watcher_.documentEnd(docNumber);
}

void Tape::printLines(std::string_view cp866) {
  if (cp866.empty()) return;
  for (std::size_t start = 0;;) {
    std::size_t bar = cp866.find('|', start);
    // At the last piece bar is npos, and substr() then takes all that is left. "A|" gives "A" and
    // an empty line.
    print(fromCp866(cp866.substr(start, bar - start)));
    if (bar == std::string_view::npos) return;
    start = bar + 1;
  }
}

void Tape::printDocument(std::string_view cp866) {
  std::string line;
  for (std::size_t i = 0; i < cp866.size(); ++i) {
    auto b = static_cast<unsigned char>(cp866[i]);
    if (b == '\n') {
      print(fromCp866(line));
      line.clear();
    } else if (b == 0x1B) {
      // Skips the command byte too, so that it is not printed as text.
      ++i;
    } else if (b >= 0x20) {
      line += cp866[i];
    }
  }
  if (!line.empty()) print(fromCp866(line));
  // No stamp is printed and documentEnd is not called, yet the next print() starts a new document.
  atDocumentStart_ = true;
}

}  // namespace kktemu
