#pragma once
// hesap.ini beside baglanti.ini: the password of the program's own database
// user (ORVELTA) for a database on a server. Written by orvelta-db at
// installation, readable by its owner only; a file others may read or write is
// refused. A local database file (the embedded engine) needs no password.
#include <QString>

namespace core {

class AccountFile {
public:
    // `directory` is the program's settings folder (the one of baglanti.ini).
    explicit AccountFile(const QString& directory);
    QString filePath() const { return m_path; }

    struct ReadResult {
        QString password;
        QString error; // Turkish, names the file; empty when the password was read
        bool ok() const { return error.isEmpty(); }
    };
    ReadResult read() const;
    // Writes the password owner-only; a Turkish error text when it cannot.
    QString write(const QString& password) const;

    // Why a password cannot be used (Turkish); empty when it can. Passwords are
    // kept to letters, digits and a few signs so that they travel through any
    // file, command line or statement unchanged.
    static QString passwordProblem(const QString& password);
    // A new strong random password (24 letters and digits); empty when the
    // system has no randomness to give.
    static QString generatePassword();

    static constexpr qint64 kMaxFileSize = 4096;
    static constexpr int kMinLength = 12;
    static constexpr int kMaxLength = 64;

private:
    QString m_path;
};

} // namespace core
