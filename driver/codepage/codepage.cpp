/*
 * Converts texts between CP1251, CP866 and UTF-8 through iconv; each function keeps its own
 * converter, opened on first use and reused by later calls.
 */
#include "codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace kktdrv {

namespace {

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // A throw here skips the destructor, so iconv_close never gets the invalid descriptor.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv: no conversion from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // An input sequence that does not convert is skipped (one byte) and
  // written as '?'.
  std::string operator()(std::string_view text) const {
    std::string out(text.size() + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::size_t done = 0;
    // Back to the initial shift state, since the descriptor outlives each call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      // Recomputed every round because resize may move the buffer. 20 Cyrillic CP866 bytes going
      // to UTF-8 fill the 36 bytes after 18 letters; the buffer doubles to 72 and the last 2
      // follow.
      char* dst = out.data() + done;
      std::size_t outLeft = out.size() - done;
      std::size_t rc = iconv(cd_, &in, &inLeft, &dst, &outLeft);
      done = out.size() - outLeft;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      ++in;  // EILSEQ or EINVAL: no counterpart
      --inLeft;
      if (done == out.size()) out.resize(out.size() * 2);
      out[done++] = '?';
    }
    out.resize(done);
    return out;
  }

private:
  iconv_t cd_;
};

}  // namespace

std::string cp1251ToCp866(std::string_view text) {
  // Shared by all callers, and iconv changes the descriptor's state: calls must not overlap across
  // threads.
  static const Converter conv("CP866", "CP1251");
  return conv(text);
}

std::string cp866ToCp1251(std::string_view text) {
  static const Converter conv("CP1251", "CP866");
  return conv(text);
}

// Per thread: the emulator converts on its serving threads.
std::string utf8ToCp866(std::string_view text) {
  thread_local const Converter conv("CP866", "UTF-8");
  return conv(text);
}

std::string cp866ToUtf8(std::string_view text) {
  thread_local const Converter conv("UTF-8", "CP866");
  return conv(text);
}

}  // namespace kktdrv
