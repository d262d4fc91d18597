/*
 * Turns a text into a prefixed base64 string with libsodium's secretbox and back again. Both
 * directions fetch the key through loadKey, which reads the key file and, for protect alone, may
 * create it. The key lives in a local array for one call and is wiped once the cipher step is
 * done; nothing is cached between calls. Failures come back as nullopt or false, without a message
 * to the user.
 */
#include "SecretStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretStore {

namespace {

using Key = unsigned char[crypto_secretbox_KEYBYTES];

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, hence the test
// for >= 0. The static keeps the first result, a failure too, for the life of the process.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

QString configDir() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value is ignored like an empty one: with XDG_CONFIG_HOME=conf the folder is still
  // ~/.config/kktserv and does not depend on the working directory.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/kktserv");
}

// Moves all n bytes with read(2) or write(2), going on after interruptions.
template <typename Io, typename Byte>
bool transferAll(Io io, int fd, Byte* p, size_t n) {
  while (n > 0) {
    const ssize_t r = io(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // Zero counts as failure, since a file that ends early cannot fill the buffer. A short
    // transfer goes on: of 32 bytes with 20 moved, p advances by 20 and 12 remain.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// The key file must be the user's own regular file of exactly one key.
bool readKey(const QByteArray& path, Key key) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The checks are made on the open descriptor, so the file examined is the file read, even if the
  // path is renamed meanwhile.
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                  st.st_size == static_cast<off_t>(crypto_secretbox_KEYBYTES) &&
                  transferAll(::read, fd, key, crypto_secretbox_KEYBYTES);
  ::close(fd);
  return ok;
}

// A new key is written to a private temporary file and linked into place, so
// that no one ever sees a partial key; a key made meanwhile by another run wins.
bool createKey(const QString& dir, const QByteArray& path, Key key) {
  if (!QDir().mkpath(QFileInfo(dir).path())) return false;
  const QByteArray d = QFile::encodeName(dir);
  // The umask can take bits from mkdir's mode, so chmod sets it exactly. A folder that already
  // exists keeps the mode it has.
  if (::mkdir(d.constData(), 0700) == 0)
    ::chmod(d.constData(), 0700);
  else if (errno != EEXIST)
    return false;
  QByteArray tmp = path + ".tmp-XXXXXX";  // the program's naming of its temporaries
  const int fd = ::mkstemp(tmp.data());  // mode 0600
  if (fd < 0) return false;
  crypto_secretbox_keygen(key);
  // The data is synced before the link gives it its final name.
  bool ok = transferAll(::write, fd, static_cast<const unsigned char*>(key), crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
  ::close(fd);
  // Unlike rename, link fails when the name exists. The other run's key is then read over the one
  // generated here, so both runs encrypt with the same key.
  if (ok && ::link(tmp.constData(), path.constData()) != 0) {
    ok = false;
    if (errno == EEXIST) ok = readKey(path, key);
  }
  ::unlink(tmp.constData());
  return ok;
}

bool loadKey(bool create, Key key) {
  if (!sodiumReady()) return false;
  const QString dir = configDir();
  const QByteArray path = QFile::encodeName(keyFilePath());
  if (readKey(path, key)) return true;
  struct stat st {};
  // A file that exists but was rejected is not replaced, because values encrypted with its key
  // would be lost. lstat also finds a dangling symbolic link.
  if (!create || ::lstat(path.constData(), &st) == 0) return false;  // unusable, keep it
  return createKey(dir, path, key);
}

}  // namespace

QString keyFilePath() { return configDir() + QStringLiteral("/secret.key"); }

// Looks at the prefix alone; true does not mean that the value can be decrypted.
bool isProtected(const QString& stored) { return stored.startsWith(QLatin1String(kPrefix)); }

std::optional<QString> protect(const QString& plain) {
  Key key;
  if (!loadKey(true, key)) return std::nullopt;
  const QByteArray m = plain.toUtf8();
  // Layout: nonce (24 bytes), authentication tag (16), then ciphertext as long as the text. "abc"
  // gives 43 bytes, 60 base64 characters, and 71 with the prefix.
  QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + m.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  // A fresh nonce for each call, as secretbox must not reuse one under the same key; the same text
  // protected twice therefore gives different strings.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(m.constData()), m.size(), nonce,
                        key);
  sodium_memzero(key, sizeof key);
  return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

std::optional<QString> unprotect(const QString& stored) {
  if (!isProtected(stored)) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(
      stored.mid(int(sizeof kPrefix) - 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // An empty text encrypts to exactly the overhead, 40 bytes, so that size is accepted. Anything
  // shorter would make the size of m negative.
  if (!decoded || decoded.decoded.size() < overhead) return std::nullopt;
  Key key;
  // No key is created here: a new one could not open an existing value.
  if (!loadKey(false, key)) return std::nullopt;
  const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
  QByteArray m(decoded.decoded.size() - overhead, '\0');
  const bool ok = crypto_secretbox_open_easy(
                      reinterpret_cast<unsigned char*>(m.data()),
                      nonce + crypto_secretbox_NONCEBYTES,
                      decoded.decoded.size() - crypto_secretbox_NONCEBYTES, nonce, key) == 0;
  sodium_memzero(key, sizeof key);
  if (!ok) return std::nullopt;
  return QString::fromUtf8(m);
}

std::optional<QString> reveal(const QString& stored) {
  if (!isProtected(stored)) return stored;
  return unprotect(stored);
}

}  // namespace SecretStore
