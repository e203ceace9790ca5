/*
 * Reads and writes the file hesap.ini in a given folder, which holds one password under the key
 * parola of the section hesap. Reading refuses the file step by step, each time with its own
 * Turkish message: the file is missing, open to other users, not a plain file or too large, cannot
 * be opened, or holds a password that fails passwordProblem. Writing checks the password with the
 * same rule before anything touches the disk. When generatePassword returns a password, it passes
 * that rule.
 */
#include "src/core/accountfile.h"
#include "src/core/connectionini.h"
#include "src/platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/rand.h>

namespace core {

namespace {
const QString kSection = QStringLiteral("hesap");
const QString kKey = QStringLiteral("parola");
const QString kSigns = QStringLiteral("-_.+=!@#%*");
} // namespace

AccountFile::AccountFile(const QString& directory) : m_path(QDir(directory).filePath(QStringLiteral("hesap.ini"))) {}

AccountFile::ReadResult AccountFile::read() const
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return {{},
                QStringLiteral("Sunucudaki veritabanına bağlanmak için gereken parola dosyası bulunamadı: %1\n"
                               "Sistem yöneticiniz bu dosyayı veritabanını kurduğu bilgisayardan kopyalamalı ya da "
                               "bu bilgisayarda \"orvelta-db hesap\" komutunu çalıştırmalıdır.")
                    .arg(m_path)};
    // The permission check comes before the file is opened, so a password that others could read
    // or replace is never loaded.
    if (os::othersMayAccess(m_path))
        return {{},
                QStringLiteral("Parola dosyasını başka kullanıcılar da okuyabiliyor ya da değiştirebiliyor; dosya "
                               "kullanılmadı: %1\nDosyayı yalnız sahibinin okuyabileceği biçimde ayarlayınız "
                               "(chmod 600) ve parolayı \"orvelta-db hesap\" ile yenileyiniz.")
                    .arg(m_path)};
    const QString broken = QStringLiteral("Parola dosyası bozuk: %1\nSistem yöneticiniz dosyayı \"orvelta-db hesap\" "
                                          "komutuyla yeniden yazmalıdır.")
                               .arg(m_path);
    // A directory, or a file over 4096 bytes, is reported as broken instead of being read.
    if (!info.isFile() || info.size() > kMaxFileSize)
        return {{}, broken};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("Parola dosyası okunamadı: %1\nDosyanın sahibinin bu kullanıcı olduğunu kontrol "
                               "ediniz.")
                    .arg(m_path)};
    const QString password = plainini::value(file.read(kMaxFileSize + 1), kSection, kKey);
    // A missing section or key yields an empty string, which is shorter than 12 characters and so
    // counts as a broken file. So does a stored password with signs outside kSigns.
    if (!passwordProblem(password).isEmpty())
        return {{}, broken};
    return {password, {}};
}

QString AccountFile::write(const QString& password) const
{
    if (QString problem = passwordProblem(password); !problem.isEmpty())
        return problem;
    // mkpath creates the folder and any missing parents, so the write does not fail because the
    // folder is absent.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Built from empty content, withValue yields the lines [hesap] and parola=<password>, each
    // ended with \r\n, after this comment line.
    const QByteArray content = QByteArrayLiteral("; Programın veritabanı kullanıcısının parolası. Yalnız sahibi "
                                                 "okuyabilir; başkalarıyla paylaşmayın.\n")
                               + plainini::withValue({}, kSection, kKey, password);
    QString reason;
    if (!os::writeOwnerOnlyFile(m_path, content, &reason))
        return QStringLiteral("Parola dosyası yazılamadı: %1\nAyrıntı: %2").arg(m_path, reason);
    return {};
}

QString AccountFile::passwordProblem(const QString& password)
{
    // Length counts UTF-16 units: an 11-character password fails, and one of 12 to 64 characters
    // passes this test.
    if (password.size() < kMinLength || password.size() > kMaxLength)
        return QStringLiteral("Parola %1 ile %2 karakter arasında olmalıdır.").arg(kMinLength).arg(kMaxLength);
    for (const QChar c : password) {
        // Only ASCII letters and digits count as plain, so a Turkish letter such as ş is refused
        // like any sign missing from kSigns.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!plain && !kSigns.contains(c))
            return QStringLiteral("Parolada yalnız İngiliz alfabesinin harfleri, rakamlar ve %1 işaretleri "
                                  "bulunabilir.")
                .arg(kSigns);
    }
    return {};
}

QString AccountFile::generatePassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kAlphabet = 62;
    QString out;
    // tries counts every round, successful or not. One round of 32 bytes usually yields all 24
    // characters, since only bytes 248 to 255 are dropped.
    for (int tries = 0; out.size() < 24; ++tries) {
        unsigned char bytes[32];
        // When RAND_bytes fails, the round is retried until tries passes 8. Then any characters
        // already gathered are discarded and the result is empty.
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            if (tries > 8)
                return {}; // no randomness to be had; the caller refuses the empty password
            continue;
        }
        for (const unsigned char b : bytes) {
            // Bytes above the last whole multiple of the alphabet are dropped,
            // so that every character is equally likely.
            if (b < 248 && out.size() < 24)
                out += QLatin1Char(alphabet[b % kAlphabet]);
        }
    }
    return out;
}

} // namespace core
