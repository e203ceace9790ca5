#pragma once
// baglanti.ini beside the executable: section "ayar", key "baglanti", the
// database name used at login.
//
// The file is an ordinary Windows INI file that other editors and tools also
// write, so it is read and written as plain text: no escapes, backslashes and
// line endings kept as they stand.
#include <QByteArray>
#include <QString>

namespace core {

// Plain INI text: "[section]" lines, "key=value" lines, ";" or "#" comments.
// Names compare without regard to case; values are trimmed of blanks.
namespace plainini {
// The value of section/key in the file's bytes (UTF-8, or Windows-1254 when the
// bytes are not UTF-8); an empty string when missing.
QString value(const QByteArray& content, const QString& section, const QString& key);
// The file's bytes with section/key set to value: the line is replaced where it
// stands, or added to the section (the section is added when missing). Every
// other line, and the file's line ending (CRLF or LF), is kept.
QByteArray withValue(const QByteArray& content, const QString& section, const QString& key, const QString& value);
} // namespace plainini

class ConnectionIni {
public:
    // `directory` is the program's directory (QCoreApplication::applicationDirPath()).
    explicit ConnectionIni(const QString& directory);
    QString filePath() const { return m_path; }
    // The stored database name; empty when the file or key is missing, or the
    // file is unreadable or absurdly large.
    QString read() const;
    // Writes the name and puts it on disk at once; false when the file cannot be written.
    bool write(const QString& databaseName) const;

    // Larger files are not settings files; they are left alone.
    static constexpr qint64 kMaxFileSize = qint64(64) * 1024;

private:
    QString m_path;
};

} // namespace core
