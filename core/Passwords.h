#pragma once

#include <QString>

namespace qv {

// The one password scheme of the login, the user editor and the password
// change: userfile.Password holds an Argon2id hash string (libsodium). A row
// may still hold a plain password from before hashing; it matches by exact
// comparison and is replaced with its hash at its next successful login.

// A new Argon2id hash string of the password (its UTF-8 bytes), with a fresh
// salt; about a hundred characters. Throws std::runtime_error when the memory
// for hashing cannot be had.
QString hashPassword(const QString& password);

// True when the stored text is a hash string of this scheme rather than a
// plain password.
bool isHash(const QString& stored);

// Whether the typed password matches the stored text: a hash by verifying
// it, a plain password by exact, case-sensitive comparison (nothing trimmed;
// an empty box matches only an empty stored password).
bool verifyPassword(const QString& typed, const QString& stored);

} // namespace qv
