// The paper: every line the register prints, in UTF-8, the latest kMaxLines
// kept (fewer when set: the register fuzz target keeps none).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kktemu {

inline constexpr std::size_t kTapeWidth = 40;

class Tape {
public:
  static constexpr std::size_t kMaxLines = 10000;

  // How many of the latest lines are kept, at most kMaxLines.
  void keep(std::size_t lines);

  void print(const std::string& line);  // copied only when lines are kept
  void print(std::string&& line);
  void print(const std::vector<std::string>& lines);  // one after another
  // label at the left, value ending in the last column
  void print(std::string_view label, std::string_view value);
  // A lines argument from the wire: CP866, "|" between lines; empty prints
  // nothing.
  void printLines(std::string_view cp866);
  // A free document's bytes: lines end at LF (CR is dropped, so CR LF too);
  // ESC and the byte after it are printer commands, other control bytes are
  // dropped.
  void printDocument(std::string_view cp866);

  // The last line of a document: its through number and its date, after
  // the tail lines.
  void printStamp(uint32_t docNumber, const std::string& stamp);
  // A line between documents (the cut): no header before it.
  void printBetween(std::string line);
  // The programmed lines at the top of every document (printed before its
  // first line) and above its stamp; UTF-8.
  void setFrame(std::vector<std::string> header, std::vector<std::string> tail);

  // What watches the paper (the electronic journal): every line as it is
  // printed, and the end of each document at its stamp.
  struct Watcher {
    std::function<void(std::string)> line;  // moved in when the tape keeps no lines
    std::function<void(uint32_t docNumber)> documentEnd;
  };
  void watch(Watcher w) { watcher_ = std::move(w); }
  // While one lives, the watcher sees nothing printed (the journal's own
  // prints are not kept).
  class Unwatched {
  public:
    explicit Unwatched(Tape& tape) : tape_(tape) { tape_.watching_ = false; }
    ~Unwatched() { tape_.watching_ = true; }
    Unwatched(const Unwatched&) = delete;
    Unwatched& operator=(const Unwatched&) = delete;

  private:
    Tape& tape_;
  };

  // Lines printed since the register was made (also those forgotten).
  uint64_t count() const { return count_; }
  std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }

private:
  template <typename Line>
  void push(Line&& line);
  // The programmed header before a document's first line.
  void startDocument();

  Watcher watcher_;
  std::deque<std::string> lines_;
  std::size_t keep_ = kMaxLines;
  std::vector<std::string> header_, tail_;
  bool atDocumentStart_ = true;
  bool watching_ = true;
  uint64_t count_ = 0;
};

// label at the left, value ending in the last column (one blank at least).
std::string labelled(std::string_view label, std::string_view value);

// Decimal, "0" in front to five digits.
std::string zeroPad5(uint32_t n);

// CP866 as UTF-8.
std::string fromCp866(std::string_view text);
std::string toCp866(std::string_view utf8);

}  // namespace kktemu
