// The register's state between runs: "key=value" lines, bytes below 20h and
// '%' written as %XX. Each area gives the rows of its own part (StateRows);
// the link password is never stored.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace kktemu {

// One stored value: its key, how it is written and read back (false: the
// value cannot be taken). A durable row is one a printed record depends on
// (the fiscal memory, the EKLZ, document numbers): a change of it is written
// and flushed to disk before the command is answered; other changes are
// written a little later (RegisterModel::flushState). stamp, when given, is a
// cheap number that changes whenever the value does (else a hash of write()
// is compared).
struct StateRow {
  StateRow(std::string k, std::function<std::string()> w, std::function<bool(const std::string&)> r,
           bool d = false, std::function<uint64_t()> s = {})
      : key(std::move(k)), write(std::move(w)), read(std::move(r)), durable(d), stamp(std::move(s)) {}

  std::string key;
  std::function<std::string()> write;
  std::function<bool(const std::string&)> read;
  bool durable = false;
  std::function<uint64_t()> stamp;
  // When given and true, the value is what the register starts with: the
  // row is left out of the text (a key left out keeps its start value).
  std::function<bool()> atStart;
  // When given (a value that grows at its end), the value as a change of the
  // one last written, cheaper than write(): how many bytes of that one it
  // keeps (none: it is all new) and what follows them; written() tells the
  // row its whole value was written.
  struct Tail {
    std::optional<std::size_t> kept;
    std::string text;
  };
  std::function<Tail()> tail;
  std::function<void()> written;
};
using StateRows = std::vector<StateRow>;

// The row made durable.
inline StateRow durableRow(StateRow row, std::function<uint64_t()> stamp = {}) {
  row.durable = true;
  row.stamp = std::move(stamp);
  return row;
}

// The rows as the state's text: "key=value" lines.
std::string stateText(const StateRows& rows);
// Where each key's value was last read: "state file NAME line N".
using StatePlaces = std::map<std::string, std::string, std::less<>>;
// Reads a state's text into rows, noting in *places where each key stood.
// Throws std::runtime_error naming the state (name) and line when it cannot
// be read (a key no row has, or a value its row refuses).
void readStateText(std::string_view text, const StateRows& rows, const std::string& name,
                   StatePlaces* places = nullptr);

// The log beside a state: the durable rows each answered command changed,
// appended after the state was last written whole. Every call throws on
// failure; each flushes what it wrote to disk before it returns.
struct StateLog {
  std::string name;  // for messages
  // The log's text; nullopt when there is none.
  std::function<std::optional<std::string>()> read;
  std::function<void(const std::string&)> append;
  // The log made to hold text alone.
  std::function<void(const std::string&)> reset;
  // The log cut to its first size bytes.
  std::function<void(std::size_t)> cut;
  explicit operator bool() const { return static_cast<bool>(append); }
};

// Where the state is kept between runs: a file, or (for tests and fuzz
// targets) a text in memory.
struct StateStore {
  std::string name;  // for messages
  // The text kept; nullopt when there is none yet. Throws when it cannot be read.
  std::function<std::optional<std::string>()> read;
  // Keeps the whole text; throws on failure.
  std::function<void(const std::string&)> write;
  // None: every durable change is written whole.
  StateLog log;
  explicit operator bool() const { return static_cast<bool>(write); }
};
// The file at path: written to a temporary file beside it, flushed to disk,
// renamed over path and the folder flushed, so that neither a crash nor a
// power loss leaves a torn or vanished file. Created for the user alone.
// Its log is the file path + ".log".
StateStore fileStore(const std::string& path);
// The text held by *text (nullopt: none yet); with log, a log held by *log.
StateStore memoryStore(const std::shared_ptr<std::optional<std::string>>& text,
                       const std::shared_ptr<std::optional<std::string>>& log = nullptr);

// The log's text: its first line names the generation of the state it
// follows ("kktemu log N"); then records, each a row a line ("key=value",
// or "key:N=text": the row's first N bytes, then text) and a check line
// "." and 16 hex digits (FNV-1a of the record's lines). The values are
// escaped as in the state.
struct LogEntry {
  std::string key;
  std::optional<std::size_t> kept;  // "key:N=": bytes of the value kept
  std::string value;
  int line = 0;
};
using LogRecord = std::vector<LogEntry>;
std::string logHeader(uint64_t generation);
std::string logRecord(const LogRecord& entries);
struct LogText {
  std::optional<uint64_t> generation;  // none: no whole header yet
  std::vector<LogRecord> records;
  std::size_t goodLength = 0;  // the header and the whole records
};
// Throws std::runtime_error naming the log and line where it cannot be read:
// a first line that is no header, a record that breaks its rules or fails
// its check with more after it. A record torn at the end is left out.
LogText readLogText(std::string_view text, const std::string& name);

// Reads the file into rows; false when it does not exist; throws as
// readStateText() does.
bool loadState(const std::string& path, const StateRows& rows);
// Writes the rows to the file as fileStore() does; throws on failure.
void saveState(const std::string& path, const StateRows& rows);

// Row makers for the common kinds of value.
template <typename T>
bool parseInt(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
StateRow textRow(std::string key, std::string& value);
StateRow flagRow(std::string key, bool& value);
StateRow numberRow(std::string key, uint32_t& value);
StateRow numberRow(std::string key, uint64_t& value);
// An amount or time that cannot be below 0.
StateRow nonNegativeRow(std::string key, int64_t& value);
// n numbers, blank between them, at(0) .. at(n - 1); nonNegative: none
// below 0.
StateRow numbersRow(std::string key, std::size_t n, const std::function<int64_t&(std::size_t)>& at,
                    bool nonNegative = false);
StateRow numbersRow(std::string key, std::size_t n,
                    const std::function<uint32_t&(std::size_t)>& at);
template <typename T, std::size_t N>
StateRow numbersRow(std::string key, std::array<T, N>& values) {
  return numbersRow(
      std::move(key), N,
      std::function<T&(std::size_t)>([&values](std::size_t i) -> T& { return values[i]; }));
}
// Bytes as hexadecimal.
std::string hexText(const std::vector<uint8_t>& bytes);
std::string hexText(std::string_view bytes);
// Hex digits of either case, two a byte, into out; false (out undefined)
// for an odd count or any other character.
bool parseHexBytes(std::string_view text, std::vector<uint8_t>& out);
bool parseHexBytes(std::string_view text, std::string& out);

}  // namespace kktemu
