/*
 * Hashes passwords with libsodium and checks typed ones against stored text. The hash string
 * carries its own salt and cost settings, so verifyPassword needs nothing beside it, and isHash
 * chooses between verifying and comparing.
 */
#include "core/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace qv {

namespace {

void ensureSodium()
{
    // sodium_init() returns 1 when the library is already initialised, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("not enough memory to hash a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
        || stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool verifyPassword(const QString& typed, const QString& stored)
{
    if (!isHash(stored))
        return typed == stored;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    // The verifier expects a NUL-terminated string, so the text must be shorter than the buffer;
    // the zero fill below supplies the terminator.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char str[crypto_pwhash_STRBYTES] = {};
    std::copy(hash.constBegin(), hash.constEnd(), str);
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(str, bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
        == 0;
}

} // namespace qv
