/*
 * Reads and writes one integer, the planner column width, in an ini file through core::plainini,
 * and checks it with parse against kMin..kMax. The file defaults to orvelta.ini in
 * os::settingsFolder() unless setFile names another. A separate width is remembered for the
 * program's run in a function-local static; atOpen reads the file and stores what it finds there.
 */
#include "src/appointments/columnwidth.h"

#include "src/core/connectionini.h"

#include "src/platform/os/paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace appointments {

namespace {
const QString kSection = QStringLiteral("sutun1");
const QString kKey = QStringLiteral("id");
// An empty path here means the default file is used.
QString& filePath()
{
    static QString path;
    return path;
}
int& rememberedWidth()
{
    static int width = 0;
    return width;
}
} // namespace

QString ColumnWidth::file()
{
    if (!filePath().isEmpty())
        return filePath();
    return QDir(os::settingsFolder()).filePath(QStringLiteral("orvelta.ini"));
}

void ColumnWidth::setFile(const QString& path) { filePath() = path; }

std::optional<int> ColumnWidth::read()
{
    QFile f(file());
    // A missing, unreadable or oversized file gives nothing rather than an error.
    if (!f.open(QIODevice::ReadOnly) || f.size() > core::ConnectionIni::kMaxFileSize)
        return std::nullopt;
    // A missing or empty value fails toInt in parse, so it becomes nullopt.
    return parse(core::plainini::value(f.read(core::ConnectionIni::kMaxFileSize), kSection, kKey)).width;
}

bool ColumnWidth::write(int width)
{
    QByteArray old;
    QFile existing(file());
    // When the file is missing, old stays empty and withValue builds the file from the section and
    // key alone.
    if (existing.exists()) {
        // A file that cannot be read or is no settings file is not overwritten.
        if (!existing.open(QIODevice::ReadOnly) || existing.size() > core::ConnectionIni::kMaxFileSize)
            return false;
        old = existing.readAll();
        existing.close();
    }
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile out(file());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(core::plainini::withValue(old, kSection, kKey, QString::number(width)));
    return out.commit();
}

int ColumnWidth::remembered() { return rememberedWidth(); }
void ColumnWidth::remember(int width) { rememberedWidth() = width; }

ColumnWidth::Parsed ColumnWidth::parse(const QString& text)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    if (!ok)
        return {std::nullopt, QStringLiteral("Sütun genişliği tam sayı olmalıdır.")};
    // For example, "  120 " gives 120 after trimming, while "35" is refused as below kMin.
    if (w < kMin || w > kMax)
        return {std::nullopt,
                QStringLiteral("Sütun genişliği %1 ile %2 piksel arasında olmalıdır.").arg(kMin).arg(kMax)};
    return {w, {}};
}

int ColumnWidth::atOpen()
{
    if (const auto w = read()) {
        remember(*w);
        return *w;
    }
    return kDefault;
}

} // namespace appointments
