#pragma once
// Imports an official list (ICD codes, drugs or services) from a CSV or XLSX
// file into ICDKOD, ILACLISTE or LHIZMET: the first row names the columns,
// new codes are inserted, known codes updated (only the columns the file
// has), nothing is deleted. Lines that cannot be stored are refused with the
// reason and their line number; everything else goes in one transaction, and
// a dry run writes nothing.
#include <QString>
#include <QVector>

namespace db {
class Database;
}

namespace catalogues {

enum class ListKind { Icd, Drugs, Services };

enum class ValueKind { Text, Integer, Decimal };

struct ListColumn {
    QString name; // the table's column, also the header the file uses
    ValueKind kind = ValueKind::Text;
    int length = 0;  // characters of a text column
    int scale = 0;   // decimals of a number column
    QString meaning; // Turkish, for the help text
};

struct ListTable {
    QString table;
    QVector<ListColumn> columns; // the first is the key
};

const ListTable& listTable(ListKind kind);
// "icd", "drugs" or "services"; false for anything else.
bool listKindFromName(const QString& name, ListKind* kind);

struct ImportRefusal {
    int line = 0;
    QString reason; // Turkish
};

struct ImportResult {
    int inserted = 0;
    int updated = 0;
    QVector<ImportRefusal> refused;
    QStringList ignoredColumns;
    QString error;       // Turkish: the file could not be imported at all; nothing was written
    QString errorDetail; // the database client's text, when it failed
    bool dryRun = false;
    QString encoding;

    // "Eklenen: 3, güncellenen: 1, reddedilen: 2" with the reasons, in Turkish.
    QString summary() const;
};

ImportResult importList(db::Database& database, ListKind kind, const QString& path, bool dryRun);

} // namespace catalogues
