// The link password at rest: encrypted with a random key kept in a file that
// only the user can read ($XDG_CONFIG_HOME or ~/.config, folder "kktserv").
#pragma once

#include <QString>
#include <optional>

namespace SecretStore {

// Start of a protected value; the rest is base64 of nonce and ciphertext.
inline constexpr char kPrefix[] = "kktsecret1:";

bool isProtected(const QString& stored);
// The protected form; the key file is created on first need. nullopt when
// the key cannot be made or read.
std::optional<QString> protect(const QString& plain);
// The plain text of a protected value; nullopt when it cannot be decrypted
// (key file gone or replaced, value damaged).
std::optional<QString> unprotect(const QString& stored);
// The plain text of a stored value: a plain value as it stands, a protected
// one decrypted; nullopt when a protected one cannot be decrypted (the
// caller then takes its default).
std::optional<QString> reveal(const QString& stored);
// Where the key is kept.
QString keyFilePath();

}  // namespace SecretStore
