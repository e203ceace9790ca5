#pragma once
// Reads the first sheet of a CSV or XLSX file into rows of cell texts, with
// the file line (CSV) or row number (XLSX) of each row. Everything read is
// bounded: the file's size, a sheet's unpacked size (a zip bomb), the number
// of rows and cells, the length of a cell and the depth of the XML. A bad
// file is answered with a Turkish message, never a crash.
#include <QString>
#include <QStringList>
#include <QVector>

namespace catalogues {

struct SheetRow {
    int line = 0; // where the row starts in the file (1 = the first line)
    QStringList cells;
};

struct Sheet {
    QVector<SheetRow> rows;
    QString error;    // Turkish; empty when the file was read
    QString encoding; // CSV: "UTF-8" or "Windows-1254"
};

struct SheetLimits {
    qint64 maxFileBytes = 64LL * 1024 * 1024;      // the file as stored
    qint64 maxUnpackedBytes = 256LL * 1024 * 1024; // one XLSX part once unpacked
    int maxRows = 1'000'000;
    int maxCells = 200;      // per row
    int maxCellChars = 4000; // per cell
    int maxXmlDepth = 32;
};

// CSV text: the separator (";", "," or a tab) is the one the header line uses
// most; quotes as spreadsheets write them. UTF-8 when the bytes are valid
// UTF-8 (a byte-order mark is dropped), Windows-1254 otherwise.
Sheet readCsv(const QByteArray& bytes, const SheetLimits& limits = {});
// The first worksheet of an XLSX workbook.
Sheet readXlsx(const QString& path, const SheetLimits& limits = {});
// By the file's content: a zip archive is read as XLSX, anything else as CSV.
Sheet readSheet(const QString& path, const SheetLimits& limits = {});

} // namespace catalogues
