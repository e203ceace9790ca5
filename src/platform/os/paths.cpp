#include "src/platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace os {

namespace {
// The settings files an installation brings; templates are not among them, since
// a template file in the user's folder would hide the facility's own template
// kept in the database.
const QStringList kDefaultFiles = {QStringLiteral("baglanti.ini"), QStringLiteral("orvelta.ini")};

QString programDir() { return QCoreApplication::applicationDirPath(); }
} // namespace

bool isBuildTree(const QString& programDir)
{
    QDir dir(programDir);
    return dir.cdUp() && QFileInfo(dir.filePath(QStringLiteral("CMakeCache.txt"))).isFile();
}

QString defaultsFolder(const QString& programDir)
{
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/orvelta")));
}

QStringList copyMissingDefaults(const QString& defaultsDir, const QString& settingsDir)
{
    QStringList copied;
    if (!QDir().mkpath(settingsDir))
        return copied;
    for (const QString& name : kDefaultFiles) {
        const QString from = QDir(defaultsDir).filePath(name);
        const QString to = QDir(settingsDir).filePath(name);
        if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
            continue;
        // The installed copy is read-only; the user's copy must be writable.
        if (QFile::copy(from, to)) {
            QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
            copied << name;
        }
    }
    return copied;
}

QString userSettingsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("orvelta"));
}

QString userDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("orvelta"));
}

QString settingsFolder() { return isBuildTree(programDir()) ? programDir() : userSettingsFolder(); }

QString workFolder()
{
    if (isBuildTree(programDir()))
        return QDir::currentPath();
    QDir().mkpath(userDataFolder());
    return userDataFolder();
}

void prepareUserFolders()
{
    if (isBuildTree(programDir()))
        return;
    QDir().mkpath(userDataFolder());
    copyMissingDefaults(defaultsFolder(programDir()), userSettingsFolder());
}

} // namespace os
