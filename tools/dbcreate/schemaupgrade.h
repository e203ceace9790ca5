#pragma once
// Brings a database of an older schema to the program's schema, step by step.
// The steps are the files schema/upgrade/NNN_name.sql (compiled in): step NNN
// brings version NNN-1 to NNN. Each step's statements run in one transaction
// together with the row that records the new version, so a step is either
// done and recorded or not done at all; a failed step leaves the database at
// the version before it.
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Database;
}

namespace dbcreate {

struct UpgradeStep {
    int version = 0;
    QString description; // Turkish, from the file's first line "-- Adım: ..."
    QString resource;    // the compiled-in file
};

// Every step, in order of version.
QList<UpgradeStep> upgradeSteps();

struct UpgradeResult {
    int from = 0;
    int to = 0;
    QStringList done; // a Turkish line for each step applied
    QString error;    // Turkish, empty on success
    QString detail;   // the client's text for the error
};

// Applies the steps the connected database lacks; `progress` hears a Turkish
// line as each step starts and ends. Refuses a database newer than the program.
UpgradeResult upgradeDatabase(db::Database& database, const std::function<void(const QString&)>& progress = {});

} // namespace dbcreate
