/*
 * Produces and checks stored password strings. hashPassword draws a random salt, runs
 * PBKDF2-HMAC-SHA256 through derive, and joins the prefix, cost, salt and hash with '$'.
 * verifyPassword splits such a string again, re-derives with the stored salt and cost, and
 * compares the results with sameBytes. A value without the prefix is compared with the typed
 * password directly.
 */
#include "src/core/passwordhash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace core {
namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Returns an empty array when OpenSSL reports failure. hashPassword treats that as an error, and
// sameBytes rejects empty input, so a failed derive never matches.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        return {};
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // CRYPTO_memcmp takes the same time wherever the bytes differ. The size and emptiness checks
    // run first, so two empty values are unequal.
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("random source failed");
    const QByteArray hash = derive(password, salt, iterations);
    if (hash.isEmpty())
        throw std::runtime_error("PBKDF2 failed");
    // Example: 120000 iterations give pbkdf2-sha256$120000$ followed by 24 base64 characters of
    // salt, '$', and 44 characters of hash, because 16 and 32 bytes encode to 24 and 44
    // characters.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrefix)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(kPrefix + QLatin1Char('$')); }

bool verifyPassword(const QString& password, const QString& stored)
{
    if (!isPasswordHash(stored)) {
        // A password kept as typed by an older version.
        return !stored.isEmpty() && sameBytes(password.toUtf8(), stored.toUtf8());
    }
    // Exactly four fields are needed. Base64 never contains '$', so any extra '$' makes the value
    // broken.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The cost is checked before any hashing: 0, a negative number, non-digits or more than
    // kMaxPasswordIterations all fail here.
    if (!ok || iterations < 1 || iterations > kMaxPasswordIterations)
        return false;
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), strict);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), strict);
    // Strict decoding refuses stray characters. The salt may have any non-zero length, but the
    // hash must be exactly 32 bytes, the size that derive produces.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    return sameBytes(derive(password, salt.decoded, iterations), hash.decoded);
}

} // namespace core
