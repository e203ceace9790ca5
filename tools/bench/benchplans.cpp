/*
 * Prepares a statement without running it and reads the plan the server reports, through
 * Firebird's interface API. Named parameters are first turned into plain SQL by `parseNamedSql`,
 * and the text is encoded in Windows-1254 before it is prepared. When preparing fails, the
 * formatted error takes the plan's place, so the report still prints a line.
 */
#include "tools/bench/benchplans.h"

#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/namedsql.h"
#include "src/platform/db/win1254.h"

#include <firebird/Interface.h>

namespace bench {

QString planOf(db::Transaction& tr, const QString& namedSql)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IStatus* status = master->getStatus();
    // Errors reported into `status` are raised as `FbException` and caught below.
    ThrowStatusWrapper st{status};
    const QByteArray sql = db::toWin1254(db::parseNamedSql(namedSql).sql);
    IStatement* stmt = nullptr;
    QString plan;
    try {
        stmt = tr.database().attachment()->prepare(&st, tr.handle(), 0, sql.constData(), SQL_DIALECT_V6,
                                                   IStatement::PREPARE_PREFETCH_LEGACY_PLAN);
        // `getPlan` with false returns the plain plan, not the detailed one. The plan is decoded
        // from Windows-1254 and trimmed.
        plan = db::fromWin1254(QByteArray(stmt->getPlan(&st, false))).trimmed();
        stmt->free(&st);
    } catch (const FbException& e) {
        char text[512];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        plan = QStringLiteral("(not prepared: %1)").arg(QString::fromLocal8Bit(text));
        if (stmt)
            stmt->release();
    }
    // Disposed on both paths, after success or after a caught error.
    status->dispose();
    return plan;
}

void reportPlan(QTextStream& out, db::Transaction& tr, const QString& what, const QString& namedSql)
{
    // Multi-line plans are joined into one report line.
    out << "  " << what << ": " << planOf(tr, namedSql).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
    out.flush();
}

} // namespace bench
