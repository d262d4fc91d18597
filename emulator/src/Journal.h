// The electronic journal: a copy of every document printed, kept by its
// through number, date and time and shift, on pages of kPageLines lines.
// Its own prints are not kept. Once its pages are full, further documents
// are printed but not kept, until it is erased.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "StateFile.h"

namespace kktemu {

class Journal {
public:
  static constexpr uint32_t kPages = 1024;
  static constexpr uint32_t kPageLines = 16;

  struct Document {
    uint32_t number = 0;  // through number
    uint32_t shift = 0;
    Stamp stamp;
    std::vector<std::string> lines;  // UTF-8, as printed
    bool operator==(const Document&) const = default;
  };

  // A line printed; the lines make the next document.
  void line(std::string l);
  // The document ends with its stamp.
  void documentEnd(uint32_t number, uint32_t shift, const Stamp& stamp);
  // Lines printed since the last document, not yet kept (before a journal
  // print, whose lines the journal does not see).
  void dropPending() { pending_.clear(); }

  const std::vector<Document>& documents() const { return documents_; }
  bool empty() const { return documents_.empty(); }
  void erase();

  // Lines kept, pages used (a page begun counts) and the page written next.
  uint64_t lineCount() const { return lines_; }
  uint32_t pagesUsed() const { return uint32_t((lines_ + kPageLines - 1) / kPageLines); }
  uint32_t currentPage() const;
  uint32_t badBlocks() const { return badBlocks_; }
  // The lines of page (1..pagesUsed()).
  std::vector<std::string> page(uint32_t number) const;

  // The Z report of the shift kept; nullptr when none is.
  const Document* zReport(uint32_t shift) const;

  // Its part of the state file: "journal" (the documents) and
  // "journalbad" (bad blocks).
  std::string toText() const;
  bool fromText(const std::string& text);
  void stateRows(StateRows& rows);

private:
  // The text of the documents from first on.
  std::string textFrom(std::size_t first) const;

  std::vector<Document> documents_;
  std::vector<std::string> pending_;
  uint64_t lines_ = 0;
  uint32_t badBlocks_ = 0;
  uint64_t revision_ = 0;  // counts the changes of the documents
  // The documents whose text was last written, and its length; none: the
  // text written since is not known to begin with them.
  std::optional<std::pair<std::size_t, std::size_t>> written_;
};

// "hhnn" of a time argument as minutes of the day; -1 unless a real time.
int parseHhnn(const std::string& text);

}  // namespace kktemu
