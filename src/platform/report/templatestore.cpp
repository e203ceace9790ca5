/*
 * Links each template file name to the facility-row column that backs it, reads and writes those
 * columns, chooses a writable folder for template files, and loads or saves the files.
 * loadTemplate ties these together: it starts from the caller's fallback layout, restores a
 * missing file from the stored bytes, then parses the file with readTemplate.
 * storeDefaultTemplates and saveTemplateFile both go through writeTemplate, so they produce bytes
 * that readTemplate reads back.
 */
#include "src/platform/report/templatestore.h"

#include "src/platform/report/defaults.h"
#include "src/platform/report/templateio.h"
#include "src/platform/db/query.h"
#include "fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace report {

QString templateColumn(const QString& fileName)
{
    // Only the last path component counts, and its case is folded, so "C:/x/ReCeTe.FR3" maps to
    // the RECETE column; the name constants are lowercase, so this comparison matches them.
    const QString base = QFileInfo(fileName).fileName().toLower();
    if (base == kEpikrizTemplateFile)
        return fields::FIRMA::AYAKTANEPIKRIZ;
    if (base == kPrescriptionTemplateFile)
        return fields::FIRMA::RECETE;
    if (base == QLatin1String("yatanepikriz.fr3"))
        return fields::FIRMA::YATANEPIKRIZ;
    return {};
}

namespace {
// Both readStoredTemplate and storeTemplate go through this guard, so only these three names are
// ever put into SQL text; any other name makes them do nothing.
bool knownColumn(const QString& column)
{
    return column == fields::FIRMA::AYAKTANEPIKRIZ || column == fields::FIRMA::RECETE
           || column == fields::FIRMA::YATANEPIKRIZ;
}
} // namespace

QByteArray readStoredTemplate(db::Transaction& tr, const QString& column)
{
    // An unknown column gives empty bytes, just like a row without a template. "order by firmano
    // rows 1" reads the row with the lowest firmano.
    if (!knownColumn(column))
        return {};
    // The column name comes from the fixed list above, never from input.
    return db::Query::scalar(tr, QStringLiteral("select %1 from firma order by firmano rows 1").arg(column))
        .toByteArray();
}

void storeTemplate(db::Transaction& tr, const QString& column, const QByteArray& bytes)
{
    if (!knownColumn(column))
        return;
    // The update has no where clause, so every row of firma receives the bytes.
    db::Query::execute(tr, QStringLiteral("update firma set %1 = :bytes").arg(column),
                       {{QStringLiteral("bytes"), bytes}});
}

void storeDefaultTemplates(db::Transaction& tr)
{
    storeTemplate(tr, fields::FIRMA::AYAKTANEPIKRIZ, writeTemplate(defaultEpikrizLayout()));
    storeTemplate(tr, fields::FIRMA::RECETE, writeTemplate(defaultPrescriptionLayout()));
}

QString templateDirectory(const QString& workDir, const QString& dataDir)
{
    // Writability is tried, not guessed from permission bits (root, network shares).
    QTemporaryFile probe(QDir(workDir).filePath(QStringLiteral(".orvelta-yazma-XXXXXX")));
    // The probe file is removed when probe goes out of scope, so the check leaves nothing behind.
    // If it cannot be created, dataDir is created when needed and returned.
    if (probe.open())
        return workDir;
    QDir().mkpath(dataDir);
    return dataDir;
}

LoadedTemplate loadTemplate(const QString& dir, const QString& fileName, const QByteArray& stored,
                            const Layout& fallback)
{
    // Each early return below hands back this fallback with isDefault still true.
    LoadedTemplate r;
    r.layout = fallback;
    const QString path = QDir(dir).filePath(fileName);
    // Only a missing file is restored from the stored bytes; an existing file is read as it is,
    // even when it differs from the row.
    if (!QFileInfo::exists(path)) {
        if (stored.isEmpty())
            return r;
        QSaveFile out(path);
        // QSaveFile writes to a temporary file and renames it only on commit, so a failed restore
        // leaves no partial file at path.
        if (!out.open(QIODevice::WriteOnly) || out.write(stored) != stored.size() || !out.commit()) {
            r.message = QStringLiteral("Rapor şablonu \"%1\" yazılamadı; standart düzen kullanılıyor.").arg(path);
            r.detail = out.errorString();
            // The stored bytes can still be used without the file.
            const TemplateReadResult read = readTemplate(stored);
            // When the stored bytes parse, the message is cleared and the user sees nothing;
            // r.path stays empty on this route because no file was used.
            if (read.layout) {
                r.layout = *read.layout;
                r.isDefault = false;
                r.message.clear();
            }
            return r;
        }
    }
    // path is set only once a file exists on disk.
    r.path = path;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        r.message = QStringLiteral("Rapor şablonu \"%1\" okunamadı; standart düzen kullanılıyor.").arg(path);
        r.detail = in.errorString();
        return r;
    }
    // One byte more than allowed is enough to tell that the file is too large.
    const QByteArray bytes = in.read(kMaxTemplateBytes + 1);
    const TemplateReadResult read = readTemplate(bytes);
    if (!read.layout) {
        // Joins readTemplate's Turkish reason with the file path, and the reader's own text goes
        // to detail.
        r.message = QStringLiteral("%1 (%2) Standart düzen kullanılıyor.").arg(read.error, path);
        r.detail = read.detail;
        return r;
    }
    r.layout = *read.layout;
    r.isDefault = false;
    return r;
}

bool saveTemplateFile(const QString& path, const Layout& layout, QString* error)
{
    QSaveFile out(path);
    const QByteArray bytes = writeTemplate(layout);
    // On any failure, the uncommitted QSaveFile discards its temporary file, so the previous file
    // stays whole; error may be null.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace report
