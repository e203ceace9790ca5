/*
 * Exports the rows of a data source to a workbook file in one of two formats, writing row by row.
 * exportSpreadsheet first resolves every requested field to a column index and only then calls the
 * XML writer or the xlsx writer. Both writers use cellOf to type each value, goOn for progress and
 * cancellation, and cleanCellText for strings. Both start a new numbered sheet, each with its own
 * title row, whenever a sheet is full, and both write to a side file that replaces the target only
 * after everything has succeeded.
 */
#include "src/platform/report/spreadsheet.h"

#include "src/platform/report/expression.h"
#include "src/platform/ui/numberformat.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>

namespace report {

namespace {

// Long text is cut to this length in cellOf; number text is never cut.
constexpr int kMaxCellChars = 32767; // what a cell of either format may hold
constexpr int kProgressEvery = 500;  // rows between two progress calls

// False when the caller asked to stop at this row.
bool goOn(const ExportProgress& progress, int row, int rows)
{
    // Progress is reported only on rows that are multiples of kProgressEvery, counting from row 0,
    // so the callback sees 0, 500, 1000 and so on; with no callback, every row goes on.
    return !progress || row % kProgressEvery != 0 || progress(row, rows);
}

// One cell ready for either writer: empty text leaves the cell blank, and number tells the writer
// to store the text as a numeric value.
struct Cell {
    bool number = false;
    QString text; // C-locale digits for numbers
};

// Null gives a blank cell; decimals, the integer types and the floating types become numbers; any
// other type, bool included, becomes formatted and cleaned text.
Cell cellOf(const QVariant& v)
{
    Cell c;
    if (v.isNull())
        return c;
    const int type = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) {
        c.number = true;
        c.text = v.value<db::Decimal>().toString();
    } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short
               || type == QMetaType::UInt || type == QMetaType::ULongLong) {
        c.number = true;
        c.text = QString::number(v.toLongLong());
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        c.number = true;
        // Fifteen significant digits, so 0.1 + 0.2 is written as 0.3 rather than
        // 0.30000000000000004.
        c.text = QString::number(v.toDouble(), 'g', 15);
    } else {
        // The text is cleaned before it is cut, so dropped characters do not count against the
        // length limit.
        c.text = cleanCellText(formatValue(v, {})).left(kMaxCellChars);
    }
    return c;
}

// Every column gets an index, -1 when the source has no such field; only the first missing field
// name is kept, so the caller can report it.
QVector<int> columnIndexes(const DataSource& source, const QVector<ExportColumn>& columns, QString* missing)
{
    QVector<int> idx;
    for (const ExportColumn& c : columns) {
        const int i = source.column(c.field);
        if (i < 0 && missing->isEmpty())
            *missing = c.field;
        idx.append(i);
    }
    return idx;
}

bool writeXmlWorkbook(const DataSource& source, const QVector<ExportColumn>& columns, const QVector<int>& idx,
                      const QString& path, QString* error, QString* detail, const ExportProgress& progress)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a cancel or a
    // failure leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
        *detail = file.errorString();
        return false;
    }
    QXmlStreamWriter w(&file);
    w.writeStartDocument();
    w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    w.writeDefaultNamespace(ss);
    w.writeNamespace(ss, QStringLiteral("ss"));
    w.writeStartElement(QStringLiteral("Workbook"));
    const int rows = source.rowCount();
    int row = 0, sheet = 0;
    // A do-while loop, so an empty source still yields one sheet that holds the title row.
    do {
        ++sheet;
        w.writeStartElement(QStringLiteral("Worksheet"));
        w.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Sayfa%1").arg(sheet));
        w.writeStartElement(QStringLiteral("Table"));
        w.writeStartElement(QStringLiteral("Row"));
        for (const ExportColumn& c : columns) {
            w.writeStartElement(QStringLiteral("Cell"));
            w.writeStartElement(QStringLiteral("Data"));
            w.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
            w.writeCharacters(cleanCellText(c.title));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
        // n counts the rows on this sheet, with the title row as row 0, so each sheet takes
        // kMaxSheetRows - 1 data rows. For example, 2,000,000 rows put 1,048,575 on sheet one and
        // 951,425 on sheet two. row is not reset, so the next sheet resumes where this one
        // stopped.
        for (int n = 1; row < rows && n < kMaxSheetRows; ++row, ++n) {
            if (!goOn(progress, row, rows)) {
                file.cancelWriting();
                *error = exportCancelledText();
                return false;
            }
            w.writeStartElement(QStringLiteral("Row"));
            for (int i : idx) {
                const Cell c = cellOf(source.value(row, i));
                // An empty Cell element is still written for blank values, because cells are
                // placed by order and skipping one would shift the later values one column left.
                w.writeStartElement(QStringLiteral("Cell"));
                if (!c.text.isEmpty()) {
                    w.writeStartElement(QStringLiteral("Data"));
                    w.writeAttribute(ss, QStringLiteral("Type"),
                                     c.number ? QStringLiteral("Number") : QStringLiteral("String"));
                    w.writeCharacters(c.text);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    } while (row < rows);
    w.writeEndElement();
    w.writeEndDocument();
    // commit is not called once the stream has failed; the QSaveFile destructor then discards the
    // temporary file.
    if (w.hasError() || !file.commit()) {
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
        *detail = file.errorString();
        return false;
    }
    return true;
}

// Uses the same sheet and row layout as the XML writer, through libxlsxwriter in constant-memory
// mode, which needs rows written in ascending order, as these loops do.
bool writeXlsx(const DataSource& source, const QVector<ExportColumn>& columns, const QVector<int>& idx,
               const QString& path, QString* error, QString* detail, const ExportProgress& progress)
{
    // Written beside the target and renamed at the end, so a failure leaves no half file.
    const QString partial = path + QStringLiteral(".yaziliyor");
    const QByteArray partialName = QFile::encodeName(partial);
    const QByteArray tmpDir = QFile::encodeName(QFileInfo(path).absolutePath());
    {
        // Opening the side file first turns an unwritable folder into a Qt error message before
        // the library starts; the open creates or empties the file, which the library then
        // overwrites.
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
            *detail = probe.errorString();
            return false;
        }
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* book = workbook_new_opt(partialName.constData(), &options);
    if (!book) {
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
        return false;
    }
    lxw_error status = LXW_NO_ERROR;
    bool stopped = false;
    const int rows = source.rowCount();
    int row = 0, sheet = 0;
    do {
        ++sheet;
        const QByteArray name = QStringLiteral("Sayfa%1").arg(sheet).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        for (int c = 0; c < columns.size() && ws; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), cleanCellText(columns[c].title).toUtf8().constData(), nullptr);
        for (int n = 1; ws && row < rows && n < kMaxSheetRows; ++row, ++n) {
            if (!goOn(progress, row, rows)) {
                stopped = true;
                break;
            }
            for (int c = 0; c < idx.size(); ++c) {
                const Cell cell = cellOf(source.value(row, idx[c]));
                if (cell.text.isEmpty())
                    continue;
                lxw_error e =
                    cell.number ? worksheet_write_number(ws, lxw_row_t(n), lxw_col_t(c), cell.text.toDouble(), nullptr)
                                : worksheet_write_string(ws, lxw_row_t(n), lxw_col_t(c), cell.text.toUtf8().constData(),
                                                         nullptr);
                // Only the first write error is kept; the later cells are still written.
                if (e != LXW_NO_ERROR && status == LXW_NO_ERROR)
                    status = e;
            }
        }
    } while (row < rows && !stopped);
    // The book is closed whether or not the export was cancelled, so the library releases it
    // before the side file is removed.
    const lxw_error closed = workbook_close(book);
    if (stopped) {
        QFile::remove(partial);
        *error = exportCancelledText();
        return false;
    }
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        QFile::remove(partial);
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
        *detail = QString::fromUtf8(lxw_strerror(status));
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the target is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        *error = QStringLiteral("Dosya yazılamadı: %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString exportCancelledText() { return QStringLiteral("Aktarma iptal edildi; dosya yazılmadı."); }

// Keeps a high surrogate only together with the low surrogate that follows it, and drops unpaired
// surrogates, U+FFFE, U+FFFF and control characters below U+0020 except tab and line feed;
// "a\r\nb" becomes "a\nb".
QString cleanCellText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        out += c;
    }
    return out;
}

bool exportSpreadsheet(SpreadsheetKind kind, const DataSource& source, const QVector<ExportColumn>& columns,
                       const QString& path, QString* error, QString* detail, const ExportProgress& progress)
{
    // The writers assign detail without checking it, so a null pointer is replaced by a pointer to
    // a local.
    QString ignored;
    if (!detail)
        detail = &ignored;
    QString missing;
    // Fields are checked before any file is touched, so a missing field leaves the target
    // unchanged.
    const QVector<int> idx = columnIndexes(source, columns, &missing);
    if (!missing.isEmpty()) {
        *error = QStringLiteral("Aktarılacak listede \"%1\" alanı yok.").arg(missing);
        return false;
    }
    return kind == SpreadsheetKind::Xlsx ? writeXlsx(source, columns, idx, path, error, detail, progress)
                                         : writeXmlWorkbook(source, columns, idx, path, error, detail, progress);
}

} // namespace report
