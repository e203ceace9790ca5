#pragma once
// Backup, restore and validation through the engine's own service manager: the
// embedded engine for a local file, the server's for host[/port]:/path. The
// backup file is a path the engine itself opens: on a server, a path on the
// server machine.
#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"

#include <QStringList>
#include <functional>

namespace db {

// Where the service runs and the database path as that service sees it.
struct ServiceTarget {
    QString serviceManager; // "service_mgr" or "host[/port]:service_mgr"
    QString path;           // the database file
};
ServiceTarget serviceTarget(const QString& databaseName);

// A refusal of the service: a Turkish text and the engine's own as detail.
class ServiceError : public DbError {
public:
    ServiceError(const QString& text, const QString& detail = {}, QVector<long> codes = {})
        : DbError(text, std::move(codes)), m_detail(detail)
    {}
    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

struct ServiceRun {
    // The service's output, a line at a time, as it comes.
    std::function<void(const QString&)> output;
    // The longest stretch without a line of output before the run is given up
    // (the service reports every so many rows, so a healthy run never waits long).
    int idleSeconds = 300;
};

// Each throws ServiceError.
void backupDatabase(const ConnectParams& database, const QString& backupFile, const ServiceRun& run);
// `replace` lets the engine overwrite an existing database; without it the
// engine refuses one.
void restoreDatabase(const QString& backupFile, const ConnectParams& database, bool replace, const ServiceRun& run);

// The engine's online validation of every table and index; `findings` are the
// lines that report an error or warning (empty for a sound database).
struct ValidationResult {
    QStringList lines;
    QStringList findings;
};
ValidationResult validateDatabase(const ConnectParams& database, const ServiceRun& run);

// The number of rows of every table of the program (system tables aside), by name.
struct TableCount {
    QString table;
    qint64 rows = 0;
};
QList<TableCount> countRows(const ConnectParams& database);

} // namespace db
