// What the fuzz targets share: a property that must hold, the input taken
// byte by byte, and a folder of their own for files, removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzzcheck {

// The folder made by folder(), empty before.
inline std::string& madeFolder() {
  static std::string made;
  return made;
}

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  // an abort runs no exit handler: the folder goes now
  if (!madeFolder().empty()) std::filesystem::remove_all(madeFolder());
  std::abort();
}

// The input from the front; zero bytes once it ran out.
class Input {
public:
  Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool empty() const { return i_ >= n_; }
  std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Up to n bytes, fewer where the input ends.
  std::string bytes(std::size_t n) {
    std::string s;
    for (; n > 0 && !empty(); --n) s += char(byte());
    return s;
  }

private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

// A private folder under the temporary directory for this process, removed
// when it exits.
inline const std::string& folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kktfuzz.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    madeFolder() = pattern;
    std::atexit([] { std::filesystem::remove_all(madeFolder()); });
    return pattern;
  }();
  return dir;
}

}  // namespace fuzzcheck
