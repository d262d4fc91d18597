#include "StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "kktwire.h"

namespace kktemu {

namespace {

// '%' and the bytes below 20h; NUL, which ends strcspn's scan, too.
constexpr auto kEscaped = [] {
  std::array<char, 33> set{};
  set[0] = '%';
  for (int c = 1; c < 0x20; ++c) set[std::size_t(c)] = char(c);
  return set;
}();

// v escaped, appended to out.
void encodeValue(const std::string& v, std::string& out) {
  for (std::size_t at = 0; at < v.size();) {
    const std::size_t run = std::strcspn(v.c_str() + at, kEscaped.data());
    out.append(v, at, run);
    at += run;
    if (at < v.size()) {
      out += '%';
      out += kktwire::hex2(static_cast<uint8_t>(v[at++]));
    }
  }
}

std::optional<std::string> decodeValue(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (std::size_t at = 0; at < v.size();) {
    const std::size_t run = std::min(v.find('%', at), v.size()) - at;
    out.append(v.substr(at, run));
    at += run;
    if (at < v.size()) {
      auto b = kktwire::parseHex2(v.substr(at + 1, 2));
      if (!b) return std::nullopt;
      out += static_cast<char>(*b);
      at += 3;
    }
  }
  return out;
}

// The value of a hex digit of either case; 16 for any other byte.
constexpr auto kNibble = [] {
  std::array<uint8_t, 256> t{};
  t.fill(16);
  for (std::size_t i = 0; i < 10; ++i) t['0' + i] = uint8_t(i);
  for (std::size_t i = 0; i < 6; ++i) t['A' + i] = t['a' + i] = uint8_t(10 + i);
  return t;
}();

template <typename Bytes>
bool hexBytes(std::string_view text, Bytes& out) {
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  unsigned bad = 0;  // bit 4 set by any byte that is no digit
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned hi = kNibble[static_cast<uint8_t>(text[2 * i])];
    const unsigned lo = kNibble[static_cast<uint8_t>(text[2 * i + 1])];
    bad |= hi | lo;
    out[i] = static_cast<typename Bytes::value_type>(hi << 4 | lo);
  }
  return (bad & 16) == 0;
}

// The number is stored before its sign is tested, so after a refused "-5" out holds -5; use out on
// true alone.
template <typename T>
bool parseNonNegative(const std::string& s, T& out) {
  return parseInt(s, out) && out >= 0;
}

// n numbers, blank between them.
template <typename Get>
std::string joinNumbers(std::size_t n, Get get) {
  std::string out;
  // The blank goes before each number but the first: 5, 0, 7 gives "5 0 7", and n = 0 gives an
  // empty text.
  for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(get(i));
  return out;
}

// Exactly n numbers, blank between them, into at(0) .. at(n - 1).
template <typename At, typename Parse>
bool readNumbers(const std::string& text, std::size_t n, At at, Parse parse) {
  std::istringstream in(text);
  std::string item;
  std::size_t i = 0;
  // i == n is tested before at(i) is called, so surplus items cannot index past the end: with n =
  // 2, "1 2 3" is refused at i = 2. Items taken before a refusal stay stored.
  for (; in >> item; ++i)
    if (i == n || !parse(item, at(i))) return false;
  // Too few items end the loop early: with n = 2, "1" leaves i at 1.
  return i == n;
}

}  // namespace

StateRow textRow(std::string key, std::string& value) {
  return {std::move(key), [&value] { return value; },
          [&value](const std::string& v) {
            value = v;
            return true;
          }};
}

// Takes exactly "0" or "1"; other text is refused and leaves the flag unchanged.
StateRow flagRow(std::string key, bool& value) {
  return {std::move(key), [&value] { return std::string(value ? "1" : "0"); },
          [&value](const std::string& v) {
            if (v != "0" && v != "1") return false;
            value = v == "1";
            return true;
          }};
}

template <typename T>
StateRow unsignedRow(std::string key, T& value) {
  return {std::move(key), [&value] { return std::to_string(value); },
          [&value](const std::string& v) { return parseInt(v, value); }};
}

StateRow numberRow(std::string key, uint32_t& value) { return unsignedRow(std::move(key), value); }
StateRow numberRow(std::string key, uint64_t& value) { return unsignedRow(std::move(key), value); }

StateRow nonNegativeRow(std::string key, int64_t& value) {
  return {std::move(key), [&value] { return std::to_string(value); },
          [&value](const std::string& v) { return parseNonNegative(v, value); }};
}

// nonNegative is tested on reading alone; writing puts out whatever the variables hold. The row
// keeps its own copy of at, but what at refers to must outlive it.
StateRow numbersRow(std::string key, std::size_t n, const std::function<int64_t&(std::size_t)>& at,
                    bool nonNegative) {
  return {std::move(key), [n, at] { return joinNumbers(n, at); },
          [n, at, nonNegative](const std::string& v) {
            return readNumbers(v, n, at, [nonNegative](const std::string& item, int64_t& x) {
              return nonNegative ? parseNonNegative(item, x) : parseInt(item, x);
            });
          }};
}

StateRow numbersRow(std::string key, std::size_t n,
                    const std::function<uint32_t&(std::size_t)>& at) {
  return {std::move(key), [n, at] { return joinNumbers(n, at); },
          [n, at](const std::string& v) {
            return readNumbers(
                v, n, at, [](const std::string& item, uint32_t& x) { return parseInt(item, x); });
          }};
}

std::string hexText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Unsigned, so that b >> 4 stays within 0 to 15; a negative char would index before kDigits.
    const auto b = static_cast<unsigned char>(bytes[i]);
    hex[2 * i] = kDigits[b >> 4];
    hex[2 * i + 1] = kDigits[b & 15];
  }
  return hex;
}

std::string hexText(const std::vector<uint8_t>& bytes) {
  return hexText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool parseHexBytes(std::string_view text, std::vector<uint8_t>& out) { return hexBytes(text, out); }
bool parseHexBytes(std::string_view text, std::string& out) { return hexBytes(text, out); }

std::string stateText(const StateRows& rows) {
  std::string out = "# kktemu register state\n";
  for (const auto& r : rows) {
    if (r.atStart && r.atStart()) continue;
    out += r.key;
    out += '=';
    encodeValue(r.write(), out);
    out += '\n';
  }
  return out;
}

void readStateText(std::string_view text, const StateRows& rows, const std::string& name,
                   StatePlaces* places) {
  int no = 0;
  std::size_t next = 0;  // the row looked at first
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    const auto key = line.substr(0, eq);
    // rows are written in their order: the search starts after the last found
    const StateRow* row = nullptr;
    for (std::size_t i = 0; i < rows.size() && !row; ++i) {
      const StateRow& candidate = rows[(next + i) % rows.size()];
      if (key == candidate.key) row = &candidate;
    }
    if (row) next = std::size_t(row - rows.data()) + 1;
    auto value = eq == std::string_view::npos ? std::nullopt : decodeValue(line.substr(eq + 1));
    const std::string place = "state file " + name + " line " + std::to_string(no);
    if (!row || !value || !row->read(*value))
      throw std::runtime_error(place + ": cannot read \"" + std::string(line) + "\"");
    if (places) (*places)[row->key] = place;
  }
}

bool loadState(const std::string& path, const StateRows& rows) {
  auto text = fileStore(path).read();
  if (text) readStateText(*text, rows, path);
  return text.has_value();
}

void saveState(const std::string& path, const StateRows& rows) { fileStore(path).write(stateText(rows)); }

StateStore memoryStore(const std::shared_ptr<std::optional<std::string>>& text,
                       const std::shared_ptr<std::optional<std::string>>& log) {
  StateStore store{
      "(in memory)", [text] { return *text; }, [text](const std::string& t) { *text = t; }, {}};
  if (log)
    store.log = {"(log in memory)", [log] { return *log; },
                 [log](const std::string& t) { *log = log->value_or("") + t; },
                 [log](const std::string& t) { *log = t; },
                 [log](std::size_t n) {
                   if (*log) (*log)->resize(std::min(n, (*log)->size()));
                 }};
  return store;
}

namespace {

constexpr std::string_view kLogHeader = "kktemu log ";

uint64_t fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return h;
}

std::string hex16(uint64_t v) {
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[std::size_t(i)] = "0123456789ABCDEF"[v & 15];
  return out;
}

}  // namespace

std::string logHeader(uint64_t generation) {
  return std::string(kLogHeader) + std::to_string(generation) + "\n";
}

std::string logRecord(const LogRecord& entries) {
  std::string out;
  for (const LogEntry& e : entries) {
    out += e.key;
    if (e.kept) out += ':' + std::to_string(*e.kept);
    out += '=';
    encodeValue(e.value, out);
    out += '\n';
  }
  out += '.' + hex16(fnv1a(out)) + '\n';
  return out;
}

LogText readLogText(std::string_view text, const std::string& name) {
  LogText out;
  const auto fail = [&name](int line, const std::string& why) {
    return std::runtime_error("state log " + name + " line " + std::to_string(line) + ": " + why);
  };
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string_view::npos) {
    // torn while it was begun: no record yet
    if (text.substr(0, kLogHeader.size()) != kLogHeader.substr(0, text.size()) ||
        !std::all_of(text.begin() + long(std::min(text.size(), kLogHeader.size())), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
      throw fail(1, "not a state log");
    return out;
  }
  uint64_t generation = 0;
  const std::string_view header = text.substr(0, headerEnd);
  if (header.substr(0, kLogHeader.size()) != kLogHeader ||
      !parseInt(std::string(header.substr(kLogHeader.size())), generation))
    throw fail(1, "not a state log");
  out.generation = generation;
  out.goodLength = headerEnd + 1;
  LogRecord record;
  std::size_t recordStart = out.goodLength;
  std::optional<int> broken;  // the line where the record being read stopped reading
  int no = 1;
  for (std::size_t at = out.goodLength; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // a last line without its end: torn
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++no;
    const bool check = !line.empty() && line[0] == '.';
    if (check && !broken &&
        line.substr(1) != hex16(fnv1a(text.substr(recordStart, end - line.size() - recordStart))))
      broken = no;
    // a record that does not read is torn only when it is the last
    if (check && broken && at < text.size())
      throw fail(*broken, "a record does not read, and more follows it");
    if (broken) continue;
    if (check) {
      out.records.push_back(std::move(record));
      record.clear();
      recordStart = out.goodLength = at;
      continue;
    }
    const std::size_t eq = line.find('=');
    const std::string_view head = line.substr(0, eq);
    const std::size_t colon = head.find(':');
    std::size_t kept = 0;
    auto value = eq == std::string_view::npos ? std::nullopt : decodeValue(line.substr(eq + 1));
    if (!value || colon == 0 || head.empty() ||
        (colon != std::string_view::npos && !parseInt(std::string(head.substr(colon + 1)), kept))) {
      broken = no;
      continue;
    }
    LogEntry e{std::string(head.substr(0, colon)), std::nullopt, std::move(*value), no};
    if (colon != std::string_view::npos) e.kept = kept;
    record.push_back(std::move(e));
  }
  return out;
}

namespace {

// Takes the reason from errno, so a caller that calls close() first must put errno back.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// False (errno set) when not all of text could be written.
bool writeAll(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

void writeDurably(const std::string& path, const std::string& text) {
  // the user's alone, whatever the umask
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fail("cannot write the state file", path);
  const bool written = writeAll(fd, text);
  if (!written || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    fail(written ? "cannot flush the state file" : "cannot write the state file", path);
  }
  ::close(fd);
}

// The folder's entry of the renamed file reaches the disk.
void flushFolder(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path; its folder is the current one.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("cannot open the folder of the state file", path);
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  errno = err;
  if (rc != 0) fail("cannot flush the folder of the state file", path);
}

}  // namespace

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file means no state yet. Other failures throw, so that an unreadable state is not
    // taken for a new register.
    if (errno == ENOENT) return std::nullopt;
    throw std::runtime_error("cannot read the state file " + path + ": " + std::strerror(errno));
  }
  std::string text;
  // The last read() usually fails for being short, yet gcount() tells its bytes: 10000 bytes come
  // as 8192 and then 1808.
  char buf[8192];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) text.append(buf, std::size_t(in.gcount()));
  if (in.bad()) throw std::runtime_error("cannot read the state file " + path);
  return text;
}

void replaceFile(const std::string& path, const std::string& text) {
  // In the same folder as path, since rename() cannot cross file systems.
  std::string tmp = path + ".tmp";
  try {
    std::remove(tmp.c_str());  // created anew, with the mode below
    writeDurably(tmp, text);
  } catch (...) {
    std::remove(tmp.c_str());
    throw;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    // Taken before remove(), which may change errno.
    std::string err = std::strerror(errno);
    std::remove(tmp.c_str());
    throw std::runtime_error("cannot replace the state file " + path + ": " + err);
  }
  // If this throws, the new text already stands at path; the caller still sees a failed write.
  flushFolder(path);
}

}  // namespace

namespace {

// The log file, kept open for appending once opened.
class LogFile {
public:
  explicit LogFile(std::string path) : path_(std::move(path)) {}
  ~LogFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void append(std::string_view text) {
    if (!writeAll(open(), text)) fail("cannot write the state log", path_);
    flush();
  }
  void reset(std::string_view text) {
    if (::ftruncate(open(), 0) != 0 || !writeAll(fd_, text))
      fail("cannot write the state log", path_);
    flush();
  }
  void cut(std::size_t size) {
    if (::ftruncate(open(), off_t(size)) != 0) fail("cannot cut the state log", path_);
    flush();
  }

private:
  int open() {
    if (fd_ >= 0) return fd_;
    // the user's alone, whatever the umask; a new file's name reaches the disk
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    const bool created = fd_ >= 0;
    if (!created && errno == EEXIST) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0 || ::fchmod(fd_, 0600) != 0) fail("cannot open the state log", path_);
    if (created) flushFolder(path_);
    return fd_;
  }
  void flush() {
    if (::fdatasync(fd_) != 0) fail("cannot flush the state log", path_);
  }

  std::string path_;
  int fd_ = -1;
};

}  // namespace

StateStore fileStore(const std::string& path) {
  const std::string logPath = path + ".log";
  auto log = std::make_shared<LogFile>(logPath);
  return {path,
          [path] { return readFile(path); },
          [path](const std::string& text) { replaceFile(path, text); },
          {logPath, [logPath] { return readFile(logPath); },
           [log](const std::string& t) { log->append(t); },
           [log](const std::string& t) { log->reset(t); }, [log](std::size_t n) { log->cut(n); }}};
}

}  // namespace kktemu
