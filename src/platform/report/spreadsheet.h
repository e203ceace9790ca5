#pragma once
// Spreadsheet export of a data source, written row by row so memory stays flat:
// the Excel XML workbook (SpreadsheetML 2003, saved as ".xls") and a real .xlsx.
// Numbers are numbers (C locale), everything else is text ("0012" stays "0012"),
// dates as dd.MM.yyyy; characters a workbook cannot hold are dropped.
#include "src/platform/report/datasource.h"

#include <QString>
#include <QVector>
#include <functional>

namespace report {

struct ExportColumn {
    QString field;
    QString title;
};

enum class SpreadsheetKind { XmlWorkbook, Xlsx };

// Rows beyond a sheet's capacity continue on the next sheet.
constexpr int kMaxSheetRows = 1048576;

// Called now and then with the rows written and the rows in all; false stops
// the export, which then leaves no file behind.
using ExportProgress = std::function<bool(int done, int total)>;
// Writes the file in full or not at all; false with a Turkish reason and the
// writer's own text as detail.
bool exportSpreadsheet(SpreadsheetKind kind, const DataSource& source, const QVector<ExportColumn>& columns,
                       const QString& path, QString* error, QString* detail = nullptr,
                       const ExportProgress& progress = {});
// The reason exportSpreadsheet gives when its progress callback stopped it.
QString exportCancelledText();

// The text without control characters and code points a workbook cannot hold.
QString cleanCellText(const QString& text);

} // namespace report
