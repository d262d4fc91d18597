/*
 * Makes and checks password records with libsodium: each record gets a fresh random salt, which
 * digestMatches() reads back to hash the given password the same way, so equal passwords give
 * different records.
 */
#include "PasswordDigest.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kktemu {

namespace {

constexpr std::size_t kSalt = 16, kDigest = 32;

std::string hex(const unsigned char* p, std::size_t n) {
  // One byte more than the digits, because sodium_bin2hex() also writes a terminating NUL, which
  // is dropped below.
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

std::array<unsigned char, kDigest> digestOf(const unsigned char* salt, const std::string& password) {
  std::array<unsigned char, kDigest> d{};
  // The salt goes in as the hash key, not as a prefix of the password.
  crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), salt, kSalt);
  return d;
}

bool unhex(const std::string& text, unsigned char* out, std::size_t n) {
  std::size_t len = 0;
  const char* end = nullptr;
  // Success needs exactly n bytes and the whole text used, since the conversion can stop early at
  // a character that is not hex.
  return sodium_hex2bin(out, n, text.data(), text.size(), nullptr, &len, &end) == 0 && len == n &&
         end == text.data() + text.size();
}

bool split(const std::string& text, unsigned char* salt, unsigned char* digest) {
  // 32 + 1 + 64 = 97 characters, with the colon at index 32.
  if (text.size() != kSalt * 2 + 1 + kDigest * 2 || text[kSalt * 2] != ':') return false;
  return unhex(text.substr(0, kSalt * 2), salt, kSalt) && unhex(text.substr(kSalt * 2 + 1), digest, kDigest);
}

}  // namespace

std::string passwordDigest(const std::string& password) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  std::array<unsigned char, kSalt> salt{};
  randombytes_buf(salt.data(), salt.size());
  auto d = digestOf(salt.data(), password);
  return hex(salt.data(), salt.size()) + ":" + hex(d.data(), d.size());
}

bool digestMatches(const std::string& digest, const std::string& given) {
  std::array<unsigned char, kSalt> salt{};
  std::array<unsigned char, kDigest> want{};
  if (!split(digest, salt.data(), want.data())) return false;
  auto got = digestOf(salt.data(), given);
  // Compares in constant time, so the time taken does not tell how many bytes agree.
  return sodium_memcmp(got.data(), want.data(), kDigest) == 0;
}

bool isPasswordDigest(const std::string& text) {
  std::array<unsigned char, kSalt> salt{};
  std::array<unsigned char, kDigest> d{};
  return split(text, salt.data(), d.data());
}

}  // namespace kktemu
