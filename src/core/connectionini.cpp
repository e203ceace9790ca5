#include "connectionini.h"
#include <QDir>
#include <QSettings>

namespace core {

ConnectionIni::ConnectionIni(const QString& directory)
    : m_path(QDir(directory).filePath(QStringLiteral("baglanti.ini")))
{
}

QString ConnectionIni::read() const
{
    QSettings ini(m_path, QSettings::IniFormat);
    return ini.value(QStringLiteral("ayar/baglanti"), QString()).toString();
}

bool ConnectionIni::write(const QString& databaseName) const
{
    QSettings ini(m_path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("ayar/baglanti"), databaseName);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace core
