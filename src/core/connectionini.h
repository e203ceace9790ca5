#pragma once
// baglanti.ini beside the executable: section "ayar", key "baglanti", the
// database name used at login.
#include <QString>

namespace core {

class ConnectionIni {
public:
    // `directory` is the program's directory (QCoreApplication::applicationDirPath()).
    explicit ConnectionIni(const QString& directory);
    QString filePath() const { return m_path; }
    // The stored database name; empty when the file or key is missing.
    QString read() const;
    // Writes the name and puts it on disk at once; false when the file cannot be written.
    bool write(const QString& databaseName) const;

private:
    QString m_path;
};

} // namespace core
