// orvelta-report-bench [--runs N] [--only WORD]: speed of the report engine.
// Lists come from a table model that makes its rows as they are read, so the
// memory figures show what the engine itself keeps.
#include "tools/bench/benchtiming.h"
#include "tools/bench/designerbench.h"
#include "src/platform/db/decimal.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/spreadsheet.h"
#include "src/platform/report/tablemodels.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// Builds every cell from its row number when it is read and stores nothing but the row count, so a
// list of any length costs no memory here.
class GeneratedVisits : public QAbstractTableModel {
public:
    explicit GeneratedVisits(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return 7; }
    QVariant headerData(int s, Qt::Orientation, int role) const override
    {
        static const char* f[] = {"NO", "HSOYAD", "HAD", "HMUATAR", "HSICILNO", "SERVIS", "TUTAR"};
        return role == Qt::DisplayRole ? QString::fromLatin1(f[s]) : QVariant();
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        static const QStringList names{"ŞAHİN", "ÇELİK", "ÖZTÜRK", "IŞIK", "GÜNEŞ", "AYDIN", "KOÇ"};
        static const QStringList given{"AYŞE", "MEHMET", "GÜLŞEN", "İBRAHİM", "ÖMER", "ÇAĞRI"};
        static const QStringList clinics{"DAHİLİYE", "GÖZ", "KARDİYOLOJİ", "ÇOCUK", "KADIN DOĞUM"};
        const int r = i.row();
        switch (i.column()) {
        case 0: return r + 1;
        case 1: return names[r % names.size()];
        case 2: return given[r % given.size()];
        case 3: return QDate(2026, 1, 1).addDays(r % 365);
        // Zero-padded to six digits: row 42 gives "000042", and row 10042 gives the same.
        case 4: return QStringLiteral("%1").arg(r % 10000, 6, 10, QLatin1Char('0'));
        case 5: return clinics[r % clinics.size()];
        // The integer part runs from 1000 (r % 5000 == 0) to 4999 * 25 + 1000 = 125,975, passed to
        // db::Decimal with 2.
        default: return QVariant::fromValue(db::Decimal(qint64(r % 5000) * 25 + 1000, 2));
        }
    }

private:
    int m_rows;
};

// Resident set size in kB, read from the Linux /proc status file; returns 0 when the file cannot
// be opened or has no VmRSS line, and then the memory figures read zero.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

report::Layout visitList()
{
    return report::listLayout(QStringLiteral("liste"), QStringLiteral("HASTA GELİŞ LİSTESİ"),
                              {{"NO", "No", 14, {}, Qt::AlignRight, false, true},
                               {"HSOYAD", "Soyad", 36, {}, Qt::AlignLeft, false, true},
                               {"HAD", "Ad", 30, {}, Qt::AlignLeft, false, true},
                               {"HMUATAR", "Mua. Tar.", 22, {}, Qt::AlignLeft, false, false},
                               {"HSICILNO", "Sicil No", 22, {}, Qt::AlignLeft, false, false},
                               {"SERVIS", "Pol/Servis", 36, {}, Qt::AlignLeft, false, false},
                               {"TUTAR", "Tutar", 20, ",0.00", Qt::AlignRight, true, false}});
}

// Adds "OVER" when the median exceeds its limit; extra is appended after it.
void line(QTextStream& out, const QString& what, double ms, double limit, const QString& extra = {})
{
    out << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%9.1f ms  (limit %.0f ms)%s %s\n", ms, limit, ms <= limit ? "" : "  OVER",
                             qPrintable(extra));
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to Qt's offscreen platform only when none is set, so the benchmark runs without a
    // display but an explicit choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the designer's figures need widgets
    const QStringList args = app.arguments();
    const int runsAt = int(args.indexOf(QStringLiteral("--runs")));
    // Index 0 is the program itself, so a flag is only taken from later arguments that have a
    // value after them; the default is 5 runs.
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args[runsAt + 1].toInt() : 5;
    const int onlyAt = int(args.indexOf(QStringLiteral("--only")));
    const QString only = onlyAt > 0 && onlyAt + 1 < args.size() ? args[onlyAt + 1] : QString();
    // Case-sensitive substring match on the section's name: "--only 20" runs only the 20,000-row
    // figure, and with no --only every section runs.
    auto wanted = [&](const QString& name) { return only.isEmpty() || name.contains(only); };
    QTextStream out(stdout);
    QTemporaryDir tmp;

    // The company table is shared by the list and 20,000-row sections, which both register it as
    // "firma".
    report::MemoryTable firma({"UNVAN", "TESISKOD"});
    firma.addRow({QStringLiteral("ÖRNEK TIP MERKEZİ"), QStringLiteral("11223344")});
    out << "Report engine (wall time, median of " << runs << " runs)\n";

    if (wanted(QStringLiteral("list"))) {
        GeneratedVisits rows(1000);
        report::DataSources sources;
        sources.add(QStringLiteral("liste"), &rows);
        sources.add(QStringLiteral("firma"), &firma);
        const report::Layout layout = visitList();
        int pages = 0;
        // Each run builds and prepares a new report, so the figure includes setup; pages keeps the
        // last run's count.
        const double prep = bench::timeIt(runs, {}, [&] {
            report::PreparedReport r(layout, sources);
            r.prepare();
            pages = r.pageCount();
        });
        line(out, QStringLiteral("1,000-row list prepared (%1 pages)").arg(pages), prep, 300);
        // Prepared once outside the clock, so the next figure times only laying out and drawing
        // page 0 at 96 dpi.
        report::PreparedReport r(layout, sources);
        r.prepare();
        const double first = bench::timeIt(runs, {}, [&] {
            const QImage img = report::pageImage(r.page(0), 96);
            Q_UNUSED(img);
        });
        line(out, QStringLiteral("first preview page laid out and drawn"), first, 100);
    }

    if (wanted(QStringLiteral("20,000"))) {
        // Memory is compared with a 2,000-row run in the same process, after it, so
        // fonts and caches count once: what grows with the rows is what the engine keeps.
        const report::Layout layout = visitList();
        auto run = [&](int count, int* pages, long* grown) {
            GeneratedVisits rows(count);
            report::DataSources sources;
            sources.add(QStringLiteral("liste"), &rows);
            sources.add(QStringLiteral("firma"), &firma);
            // Memory is read before the report is built and again every 20 pages and at the end;
            // the growth is the highest reading minus the first.
            const long before = residentKb();
            long peak = before;
            report::PreparedReport r(layout, sources);
            r.prepare();
            *pages = r.pageCount();
            // Every page once, as paging through the preview to the end would.
            for (int p = 0; p < *pages; ++p) {
                const report::PreparedPage page = r.page(p);
                Q_UNUSED(page);
                if (p % 20 == 0)
                    peak = std::max(peak, residentKb());
            }
            *grown = std::max(peak, residentKb()) - before;
        };
        int pages = 0;
        long small = 0, large = 0;
        // The untimed 2,000-row run comes first so that one-time costs are already paid when the
        // 20,000-row run measures its growth.
        run(2000, &pages, &small);
        // At most three runs, because each one builds every page; large keeps the growth of the
        // last run, and both growths are converted from kB to MB.
        const double ms = bench::timeIt(std::min(runs, 3), {}, [&] { run(20000, &pages, &large); });
        line(out, QStringLiteral("20,000-row list prepared, every page laid out"), ms, 4000,
             QStringLiteral("(%1 pages; resident memory +%2 MB, 2,000 rows +%3 MB)")
                 .arg(pages)
                 .arg(large / 1024.0, 0, 'f', 1)
                 .arg(small / 1024.0, 0, 'f', 1));
    }

    if (wanted(QStringLiteral("epikriz"))) {
        report::MemoryTable visit({"HAD", "HSOYAD", "HDOGTAR", "HCINSIYET", "HMUATAR"});
        visit.addRow({"ŞÜKRÜ", "ÇAĞLAYAN", QDate(1961, 3, 9), "E", QDate(2026, 12, 12)});
        report::MemoryTable epikriz({"SIKAYETI", "HIKAYESI", "OZGECMIS", "SOYGECMIS", "FIZIKMUAYENE", "LABACIKLAMA",
                                     "RADACIKLAMA", "EKGACIKLAMA", "YNOT", "PROTOKOLNO", "SERVIS"});
        epikriz.addRow({"Boğaz ağrısı, öksürük", "Üç gündür öksürük ve ateş.", "Hipertansiyon", "Annede diyabet",
                        "Farenks hiperemik.", "Hemogram, CRP", "Akciğer grafisi", "", "Kontrol 1 hafta sonra.", 315,
                        "DAHİLİYE"});
        report::MemoryTable diag({"ICDKOD", "ICDACIKLAMA", "TIP"});
        diag.addRow({"J06.9", "Akut üst solunum yolu enfeksiyonu", "Ön Tanı"});
        report::DataSources sources;
        sources.add(QStringLiteral("hastakimlik"), &visit);
        sources.add(QStringLiteral("kabulliste"), &epikriz);
        sources.add(QStringLiteral("ontanii"), &diag);
        // The same diagnosis table serves both the preliminary and the final diagnosis sources.
        sources.add(QStringLiteral("kesintanii"), &diag);
        const report::Layout layout = report::defaultEpikrizLayout();
        // The PDF goes into the temporary directory, which QTemporaryDir deletes when main
        // returns; each run overwrites it.
        const QString path = tmp.filePath(QStringLiteral("epikriz.pdf"));
        const double ms = bench::timeIt(runs, {}, [&] {
            report::PreparedReport r(layout, sources);
            r.prepare();
            QString error;
            // A write error is kept in error but not reported, so the figure times the attempt
            // whatever its outcome.
            report::writePdf(r, path, &error);
        });
        line(out, QStringLiteral("one-page epikriz prepared and written as PDF"), ms, 100);
    }

    const QVector<report::ExportColumn> columns{{"NO", "No"},
                                                {"HSOYAD", "SOYADI"},
                                                {"HAD", "ADI"},
                                                {"HMUATAR", "MUA. TAR."},
                                                {"HSICILNO", "SİCİL NO"},
                                                {"SERVIS", "POL/SERVİS"},
                                                {"TUTAR", "TUTAR"}};
    // The two export formats share one loop; each entry is the format, the name used by --only and
    // in the output, and the file extension.
    for (const auto& [kind, name, ext] : {std::tuple{report::SpreadsheetKind::XmlWorkbook, "XML workbook", ".xls"},
                                          std::tuple{report::SpreadsheetKind::Xlsx, "xlsx", ".xlsx"}}) {
        if (!wanted(QString::fromLatin1(name)))
            continue;
        // 300,000 generated rows per format, made fresh for each format.
        GeneratedVisits rows(300000);
        const report::DataSource source(QStringLiteral("liste"), &rows);
        const QString path = tmp.filePath(QStringLiteral("liste") + QLatin1String(ext));
        // after holds the highest reading taken at the end of any run, so the growth reported
        // covers the largest run, not the average.
        const long before = residentKb();
        long after = before;
        const report::SpreadsheetKind format = kind;
        const double ms = bench::timeIt(std::min(runs, 3), {}, [&] {
            QString error;
            // `format`, not the binding itself: a lambda may not capture a structured binding in clang 14.
            if (!report::exportSpreadsheet(format, source, columns, path, &error))
                out << error << "\n";
            after = std::max(after, residentKb());
        });
        line(out, QStringLiteral("300,000 rows to the %1").arg(QLatin1String(name)), ms, 10000,
             QStringLiteral("(%1 MB file, resident memory +%2 MB)")
                 .arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1)
                 .arg((after - before) / 1024.0, 0, 'f', 1));
    }
    // Designer figures run last and only when their name is selected.
    if (wanted(QStringLiteral("designer")))
        bench::designerBench(out, runs);
    return 0;
}
