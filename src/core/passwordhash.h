#pragma once
// User passwords are stored as salted, slow hashes in a text form that names its
// own method and cost:  pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>.
// A stored value without that prefix is a password kept as typed by an older
// version; it is still accepted once at login and then replaced by its hash.
#include <QString>

namespace core {

// Chosen so that one check takes some tens of milliseconds on a workstation:
// unnoticed at login, costly for someone trying passwords from a stolen copy.
inline constexpr int kPasswordIterations = 120000;
// Stored values asking for more than this are refused rather than computed:
// a value changed by hand must not freeze the login.
inline constexpr int kMaxPasswordIterations = 5000000;

// A new hash of `password` with a fresh random salt. Throws std::runtime_error
// when the system's random source fails (nothing else can).
QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// True when `stored` is in the hash form above (not necessarily well made).
bool isPasswordHash(const QString& stored);

// True when `password` matches `stored`: a hash is recomputed and compared in
// constant time; a plain stored value is compared as typed. A broken hash
// never matches.
bool verifyPassword(const QString& password, const QString& stored);

} // namespace core
