// libFuzzer target: the link password as the settings file stores it. Any
// stored text gives a value (a plain one as it stands, a protected one
// decrypted) or none, and the caller then takes the default; a password
// protected reads back as itself, and one protected then damaged reads as
// none or, where the damage missed the ciphertext, as itself.
#include "FuzzCheck.h"
#include "SecretStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using fuzzcheck::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // the key file in a folder of this run's own
  ::setenv("XDG_CONFIG_HOME", fuzzcheck::folder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const auto value = SecretStore::reveal(stored);
  if (!SecretStore::isProtected(stored)) check(value == stored, "a plain value is taken as it stands");

  // protected, it reads back; damaged, it reads as none or as itself
  QString plain = stored.left(16);
  if (!plain.isEmpty() && plain.back().isHighSurrogate()) plain.chop(1);  // no half character
  const auto kept = SecretStore::protect(plain);
  check(kept.has_value() && SecretStore::isProtected(*kept), "a password is protected");
  check(SecretStore::reveal(*kept) == plain, "a protected password reads back");
  QString damaged = *kept;
  const qsizetype at = data[0] % damaged.size();
  damaged[at] = damaged[at] == u'A' ? u'B' : u'A';
  if (SecretStore::isProtected(damaged)) {
    const auto back = SecretStore::reveal(damaged);
    check(!back || *back == plain, "a damaged value reads as none");
  }
  return 0;
}
