#pragma once
// The schema version a database records (table SEMASURUM) against the one this
// program was built for, and the check made when the program connects.
#include <QString>

namespace db {

class Transaction;

// The version of the newest upgrade step built into the program.
int programSchemaVersion();

// The highest version the database records; 1 when it records none (the first
// released schema had no version table).
int databaseSchemaVersion(Transaction& tr);
bool hasVersionTable(Transaction& tr);

enum class SchemaFit { Same, Older, Newer };

struct SchemaCheck {
    SchemaFit fit = SchemaFit::Same;
    int database = 0;
    int program = 0;
    // For the user, in Turkish: empty when the versions match; for an older
    // database it names the command that upgrades it.
    QString message;
};

// Compares the connected database's version with the program's.
SchemaCheck checkSchemaVersion(Transaction& tr, const QString& databaseName);
SchemaCheck compareSchemaVersions(int database, int program, const QString& databaseName);

} // namespace db
