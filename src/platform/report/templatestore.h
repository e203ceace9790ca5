#pragma once
// Where templates live: the files "ayaktanepikriz.fr3" and "recete.fr3" in the
// working directory (the user's data folder when that cannot be written), backed
// by the bytes in the facility row. A missing file is restored from the row; an
// existing file is never written over except by an explicit save.
#include "src/platform/report/layout.h"

#include <QByteArray>
#include <QString>

namespace db {
class Transaction;
}

namespace report {

inline const QString kEpikrizTemplateFile = QStringLiteral("ayaktanepikriz.fr3");
inline const QString kPrescriptionTemplateFile = QStringLiteral("recete.fr3");

// The FIRMA column of a template file name (AYAKTANEPIKRIZ, RECETE), empty for others.
QString templateColumn(const QString& fileName);
// The template bytes stored in the facility row (empty when none).
QByteArray readStoredTemplate(db::Transaction& tr, const QString& column);
void storeTemplate(db::Transaction& tr, const QString& column, const QByteArray& bytes);
// Writes the standard epikriz and prescription templates into the facility row.
void storeDefaultTemplates(db::Transaction& tr);

// The folder template files are kept in: `workDir` when it can be written, else `dataDir`.
QString templateDirectory(const QString& workDir, const QString& dataDir);

struct LoadedTemplate {
    Layout layout;
    QString path;          // the file used, empty when none
    bool isDefault = true; // the standard layout is used
    QString message;       // Turkish, for the user, when the file was refused
    QString detail;
};

// Finds the template file in `dir`, writing `stored` there first when the file is
// missing and the row holds a template; then reads it. Anything unreadable gives
// `fallback` and a message; nothing stored and no file gives `fallback` silently.
LoadedTemplate loadTemplate(const QString& dir, const QString& fileName, const QByteArray& stored,
                            const Layout& fallback);

// The user's explicit save: replaces the file as a whole or leaves it as it was.
bool saveTemplateFile(const QString& path, const Layout& layout, QString* error);

} // namespace report
