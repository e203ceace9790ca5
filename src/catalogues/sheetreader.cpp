/*
 * Parses CSV bytes and XLSX workbooks into Sheet rows. Every SheetLimits bound is checked as the
 * data is read, and the first breach stops the parse with a Turkish message in sheet.error.
 * readSheet opens the file, refuses one over the size limit and looks at its first four bytes: the
 * zip signature goes to readXlsx, and anything else is read whole and passed to readCsv. The CSV
 * path decodes the text, picks a separator from the header line and runs a quote-aware loop over
 * the characters. The XLSX path unpacks the shared strings, then the first worksheet, through a
 * depth-bounded XML walker. Rows whose cells are all blank are dropped on both paths.
 */
#include "src/catalogues/sheetreader.h"
#include "src/platform/db/win1254.h"
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace catalogues {

namespace {

QString tooLarge(const SheetLimits& l)
{
    // Integer division gives whole megabytes: the default limit of 64 × 1024 × 1024 bytes shows as
    // 64.
    return QStringLiteral("Dosya çok büyük (en çok %1 MB okunur).").arg(l.maxFileBytes / (1024LL * 1024));
}

QChar separatorOf(const QString& headerLine)
{
    // Counts in the header line decide. "a;b,c;d" has 2 semicolons and 1 comma, so ';' wins. A tab
    // wins only when it is strictly more frequent than both. A tie between semicolon and comma
    // goes to ';', and a line with none of the three gives ','.
    const qsizetype semi = headerLine.count(u';');
    const qsizetype comma = headerLine.count(u',');
    const qsizetype tab = headerLine.count(u'\t');
    if (tab > semi && tab > comma)
        return u'\t';
    return semi >= comma && semi > 0 ? QChar(u';') : QChar(u',');
}

bool allEmpty(const QStringList& cells)
{
    // Cells holding only whitespace count as empty, so a line like " ; ;" is skipped.
    return std::all_of(cells.cbegin(), cells.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
}

} // namespace

Sheet readCsv(const QByteArray& bytes, const SheetLimits& limits)
{
    Sheet sheet;
    if (bytes.size() > limits.maxFileBytes) {
        sheet.error = tooLarge(limits);
        return sheet;
    }
    // The decoder records invalid sequences. Any error means all the bytes are decoded again as
    // Windows-1254.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    sheet.encoding = QStringLiteral("UTF-8");
    if (utf8.hasError()) {
        text = db::fromWin1254(bytes);
        sheet.encoding = QStringLiteral("Windows-1254");
    }
    // The byte-order mark is removed so it does not become part of the first header cell.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // indexOf gives -1 when there is no newline, and left(-1) returns the whole text, so a
    // one-line file serves as its own header.
    const QChar sep = separatorOf(text.left(text.indexOf(u'\n')));

    // line counts the newlines seen so far, including those inside quotes. rowLine is the line
    // where the current row began; it is used in messages and in SheetRow.line.
    int line = 1, rowLine = 1;
    bool quoted = false;
    QString cell;
    QStringList cells;
    const auto endCell = [&]() -> bool {
        // A cell is refused when it is too long or when the row already holds maxCells cells; with
        // the default of 200, the 201st cell fails.
        if (cell.size() > limits.maxCellChars || cells.size() >= limits.maxCells) {
            sheet.error = QStringLiteral("Satır %1: hücre ya da sütun sayısı sınırı aşıldı.").arg(rowLine);
            return false;
        }
        cells << cell;
        cell.clear();
        return true;
    };
    const auto endRow = [&]() -> bool {
        if (!endCell())
            return false;
        // The row limit counts only kept rows, so blank lines never use it up.
        if (!allEmpty(cells)) {
            if (sheet.rows.size() >= limits.maxRows) {
                sheet.error = QStringLiteral("Dosyada çok fazla satır var (en çok %1).").arg(limits.maxRows);
                return false;
            }
            sheet.rows.append({rowLine, cells});
        }
        cells.clear();
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // The newline is counted before the quote test, so a newline inside a quoted cell still
        // advances line while it stays part of the cell.
        if (ch == u'\n')
            ++line;
        if (quoted) {
            if (ch == u'"') {
                // Inside quotes, a doubled quote is an escaped quote, so "a""b" yields a"b. A
                // single quote ends the quoting, and characters after it still join the same cell.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
        } else if (ch == u'"' && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
        } else if (ch == sep) {
            if (!endCell())
                return sheet;
        } else if (ch == u'\n') {
            if (!endRow())
                return sheet;
            // The next row begins on the current line, which already counts this newline.
            rowLine = line;
        } else if (ch != u'\r') {
            cell += ch;
        }
        // The length is checked after each character, so an overlong cell stops the parse at once
        // instead of growing.
        if (cell.size() > limits.maxCellChars) {
            sheet.error =
                QStringLiteral("Satır %1: hücre çok uzun (en çok %2 karakter).").arg(rowLine).arg(limits.maxCellChars);
            return sheet;
        }
    }
    if (quoted) {
        sheet.error = QStringLiteral("Satır %1: tırnak kapanmamış; dosya bozuk.").arg(rowLine);
        return sheet;
    }
    // A last line without a trailing newline is still ended; if it breaks a limit, the message
    // stays in sheet.error.
    if (!cell.isEmpty() || !cells.isEmpty())
        endRow();
    return sheet;
}

namespace {

// The deleter closes the minizip handle, so each early return below closes the archive.
struct ZipCloser {
    void operator()(void* z) const
    {
        if (z)
            unzClose(z);
    }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// One part of the archive, unpacked up to `cap` bytes; false when missing,
// broken or larger.
enum class Part { Ok, Missing, Broken, TooLarge };
// The part name is matched case-sensitively (third argument 1). Data is read in 64 KiB chunks, and
// reading stops as soon as the total would pass cap, without unpacking the rest.
Part readPart(unzFile z, const char* name, qint64 cap, QByteArray& out)
{
    out.clear();
    if (unzLocateFile(z, name, 1) != UNZ_OK)
        return Part::Missing;
    if (unzOpenCurrentFile(z) != UNZ_OK)
        return Part::Broken;
    char buffer[65536];
    Part result = Part::Ok;
    for (;;) {
        const int n = unzReadCurrentFile(z, buffer, sizeof buffer);
        if (n < 0) {
            result = Part::Broken;
            break;
        }
        if (n == 0)
            break;
        if (out.size() + n > cap) {
            result = Part::TooLarge;
            break;
        }
        out.append(buffer, n);
    }
    if (unzCloseCurrentFile(z) != UNZ_OK && result == Part::Ok)
        result = Part::Broken; // the checksum did not match
    return result;
}

// The first worksheet's part name: sheet1, or the first in name order.
QByteArray firstSheetName(unzFile z)
{
    // sheet1.xml is tried first. Otherwise the smallest name in byte order among entries directly
    // under xl/worksheets/ is taken, so sheet10.xml comes before sheet2.xml. At most 10000 entries
    // are looked at.
    if (unzLocateFile(z, "xl/worksheets/sheet1.xml", 1) == UNZ_OK)
        return "xl/worksheets/sheet1.xml";
    QByteArray best;
    int entries = 0;
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK && entries < 10000; rc = unzGoToNextFile(z), ++entries) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QByteArray n(name);
        // Exactly two slashes keeps only entries directly in xl/worksheets/, not in folders below
        // it.
        if (n.startsWith("xl/worksheets/") && n.endsWith(".xml") && n.count('/') == 2 && (best.isEmpty() || n < best))
            best = n;
    }
    return best;
}

// Column index of a cell reference ("C7" -> 2); -1 when it is not one.
int columnOf(QStringView ref)
{
    // The letters are read in base 26 with A = 1: "AB12" gives 1×26+2 = 28, returned as index 27.
    // More than three letters, or a reference that does not start with a capital letter, gives -1.
    int col = 0, letters = 0;
    for (QChar ch : ref) {
        if (ch >= u'A' && ch <= u'Z') {
            col = col * 26 + (ch.unicode() - 'A' + 1);
            if (++letters > 3)
                return -1;
        } else {
            break;
        }
    }
    return letters ? col - 1 : -1;
}

// A number cell as the text a user typed: integral values without an exponent.
QString numberText(const QString& v)
{
    // Text without an exponent is kept as written. "1.2345E+5" becomes 123450. "1.5E-3" is not
    // integral and keeps its text, as do values of 1e17 or more.
    if (!v.contains(u'E') && !v.contains(u'e'))
        return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && std::isfinite(d) && std::fabs(d) < 1e17 && d == std::floor(d))
        return QString::number(d, 'f', 0);
    return v;
}

// Walks the XML with a bound on its depth; the reader refuses DTD entities.
class BoundedXml {
public:
    BoundedXml(const QByteArray& data, int maxDepth) : m_xml(data), m_maxDepth(maxDepth)
    {
        // An expansion limit of zero keeps entity references from enlarging the text.
        m_xml.setEntityExpansionLimit(0);
    }
    // The next start or end element; false at the end or on an error.
    bool next()
    {
        while (!m_xml.atEnd()) {
            const auto t = m_xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // The depth counts open elements, so a 33rd level of nesting fails with the
                // default limit of 32.
                if (++m_depth > m_maxDepth) {
                    m_tooDeep = true;
                    return false;
                }
                return true;
            }
            if (t == QXmlStreamReader::EndElement) {
                --m_depth;
                return true;
            }
            if (t == QXmlStreamReader::DTD) {
                m_tooDeep = true; // a workbook part never carries one
                return false;
            }
        }
        return false;
    }
    bool failed() const { return m_tooDeep || m_xml.hasError(); }
    QXmlStreamReader& xml() { return m_xml; }
    // The text inside the current element, as one string (bounded).
    QString text(int maxChars)
    {
        QString s;
        // Called on a start element, it reads up to the matching end and also gathers the
        // characters of nested elements. It keeps at most maxChars + 1 characters, so callers can
        // see that the limit was passed.
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            const auto t = m_xml.readNext();
            if (t == QXmlStreamReader::Characters && s.size() < maxChars + 1)
                s += m_xml.text().left(maxChars + 1 - s.size());
            else if (t == QXmlStreamReader::StartElement)
                ++depth;
            else if (t == QXmlStreamReader::EndElement)
                --depth;
        }
        // The matching end element was consumed here instead of by next(), so the depth is lowered
        // here.
        --m_depth;
        return s;
    }

private:
    QXmlStreamReader m_xml;
    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
};

const QString kBroken = QStringLiteral("XLSX dosyası okunamadı; dosya bozuk ya da bir Excel çalışma kitabı değil.");

} // namespace

Sheet readXlsx(const QString& path, const SheetLimits& limits)
{
    Sheet sheet;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        sheet.error = QStringLiteral("Dosya açılamadı: %1").arg(path);
        return sheet;
    }
    if (f.size() > limits.maxFileBytes) {
        sheet.error = tooLarge(limits);
        return sheet;
    }
    f.close();
    Zip zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip) {
        sheet.error = kBroken;
        return sheet;
    }
    unzFile z = zip.get();
    const QString bomb = QStringLiteral("XLSX dosyasının içeriği açıldığında çok büyük (en çok %1 MB okunur).")
                             .arg(limits.maxUnpackedBytes / (1024LL * 1024));

    QStringList shared;
    QByteArray data;
    // Shared strings are optional: a workbook with only numeric or inline cells has none, so
    // Missing goes on to the sheet.
    switch (readPart(z, "xl/sharedStrings.xml", limits.maxUnpackedBytes, data)) {
    case Part::TooLarge: sheet.error = bomb; return sheet;
    case Part::Broken: sheet.error = kBroken; return sheet;
    case Part::Missing: break;
    case Part::Ok: {
        BoundedXml x(data, limits.maxXmlDepth);
        while (x.next()) {
            // Each si element starts a new shared string. Every t inside it, including rich-text
            // runs, is appended to it, so positions in shared match the values of "s" cells.
            if (x.xml().isStartElement() && x.xml().name() == u"si") {
                shared << QString();
            } else if (x.xml().isStartElement() && x.xml().name() == u"t" && !shared.isEmpty()) {
                shared.last() += x.text(limits.maxCellChars);
            }
        }
        if (x.failed()) {
            sheet.error = kBroken;
            return sheet;
        }
    }
    }

    const QByteArray name = firstSheetName(z);
    if (name.isEmpty()) {
        sheet.error = kBroken;
        return sheet;
    }
    switch (readPart(z, name.constData(), limits.maxUnpackedBytes, data)) {
    case Part::TooLarge: sheet.error = bomb; return sheet;
    case Part::Ok: break;
    default: sheet.error = kBroken; return sheet;
    }
    BoundedXml x(data, limits.maxXmlDepth);
    data.clear();
    SheetRow row;
    // col stays -1 outside a cell, so v and t elements elsewhere are ignored. nextCol is the
    // column a cell without a usable reference takes: one past the previous cell.
    int col = -1, nextCol = 0;
    QString type, value;
    while (x.next()) {
        QXmlStreamReader& r = x.xml();
        const QStringView n = r.name();
        if (r.isStartElement()) {
            if (n == u"row") {
                row = {};
                // A row without an r attribute gets 0 here and is numbered when it ends.
                row.line = r.attributes().value(QLatin1String("r")).toInt();
                nextCol = 0;
            } else if (n == u"c") {
                const int c = columnOf(r.attributes().value(QLatin1String("r")));
                col = c >= 0 ? c : nextCol;
                type = r.attributes().value(QLatin1String("t")).toString();
                value.clear();
            } else if ((n == u"v" || n == u"t") && col >= 0) {
                value += x.text(limits.maxCellChars);
            }
        } else if (n == u"c" && col >= 0) {
            // col counts from zero, so with maxCells at 200 any cell in column 201 or beyond is
            // refused.
            if (col >= limits.maxCells || value.size() > limits.maxCellChars) {
                sheet.error = QStringLiteral("Satır %1: hücre ya da sütun sayısı sınırı aşıldı.").arg(row.line);
                return sheet;
            }
            QString cell;
            // An "s" cell holds an index into shared. A value that is not a number or is out of
            // range marks the file as broken.
            if (type == u"s") {
                bool ok = false;
                const int i = value.toInt(&ok);
                if (!ok || i < 0 || i >= shared.size()) {
                    sheet.error = kBroken;
                    return sheet;
                }
                cell = shared.at(i);
            } else if (type == u"b") {
                // A boolean cell becomes "1" only for the value 1; anything else becomes "0".
                cell = value == u"1" ? QStringLiteral("1") : QStringLiteral("0");
            } else if (type == u"e") {
                // Error cells such as #DIV/0! are read as empty.
                cell.clear();
            } else if (type.isEmpty() || type == u"n") {
                cell = numberText(value.trimmed());
            } else {
                cell = value;
            }
            // Cells missing before col are filled with empty strings, so a row holding only C1
            // gives three cells.
            while (row.cells.size() <= col)
                row.cells << QString();
            row.cells[col] = cell;
            nextCol = col + 1;
            col = -1;
        } else if (n == u"row") {
            if (!allEmpty(row.cells)) {
                if (sheet.rows.size() >= limits.maxRows) {
                    sheet.error = QStringLiteral("Dosyada çok fazla satır var (en çok %1).").arg(limits.maxRows);
                    return sheet;
                }
                // A row without a number gets the number after the previous kept row, or 1 when it
                // is the first.
                if (row.line <= 0)
                    row.line = sheet.rows.isEmpty() ? 1 : sheet.rows.last().line + 1;
                sheet.rows.append(row);
            }
        }
    }
    // A reader error or excess depth found only at the end still discards the result as broken,
    // though the rows read so far stay in sheet.rows.
    if (x.failed())
        sheet.error = kBroken;
    return sheet;
}

Sheet readSheet(const QString& path, const SheetLimits& limits)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Sheet s;
        s.error = QStringLiteral("Dosya açılamadı: %1").arg(path);
        return s;
    }
    if (f.size() > limits.maxFileBytes) {
        Sheet s;
        s.error = tooLarge(limits);
        return s;
    }
    // peek reads ahead without consuming, so the bytes are still there for readAll.
    const QByteArray head = f.peek(4);
    if (head == QByteArray("PK\x03\x04", 4)) {
        // The file is closed before readXlsx opens it again by path.
        f.close();
        return readXlsx(path, limits);
    }
    return readCsv(f.readAll(), limits);
}

} // namespace catalogues
