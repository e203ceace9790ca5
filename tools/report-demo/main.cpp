// orvelta-report-demo DATABASE [--visit N] [--pdf FILE] [--list ROWS] [--export FILE]
// Shows the epikriz of a visit of DATABASE (the first visit with an epikriz when
// no number is given) in the preview window, or writes it to FILE as PDF. With
// --list it shows a list of ROWS visits instead (the database's visits repeated),
// which the preview can export; --export writes that list to FILE (.xls or .xlsx).
// Alt+T on the epikriz preview opens the report designer on it, as on the
// examination screen; once saved, the preview shows the new layout.
#include "src/platform/db/database.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/db/query.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/qtmessageservice.h"

#include <QApplication>
#include <QDir>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

namespace {

// Prints messages on the terminal; the demo has no message boxes of its own.
class ConsoleMessages : public ui::MessageService {
public:
    // Writes the caption and text, plus the detail indented on a second line when it is not empty,
    // to stderr. It always answers Ok, so any question asked through this service counts as
    // accepted.
    ui::MessageAnswer show(const ui::Message& m) override
    {
        QTextStream(stderr) << m.caption << ": " << m.text << (m.detail.isEmpty() ? "" : "\n  " + m.detail) << "\n";
        return ui::MessageAnswer::Ok;
    }
};

// Returns the argument that follows the first occurrence of name. It returns def when name is
// missing, is at index 0 (the program itself), or is the last argument. Example: {prog, db,
// --visit, 7} gives "7" for "--visit", while {prog, db, --visit} gives def.
QString option(const QStringList& args, const QString& name, const QString& def = {})
{
    const int at = int(args.indexOf(name));
    return at > 0 && at + 1 < args.size() ? args[at + 1] : def;
}

// Builds a dataset on the shared transaction, binds every entry of params by name before opening,
// and hands ownership to the caller.
std::unique_ptr<db::Dataset> open(db::Transaction& tr, const QString& sql, const QVariantHash& params = {})
{
    auto ds = std::make_unique<db::Dataset>(tr);
    ds->setSelectSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
    return ds;
}

// Reports the prepared report's problems first, then takes one of two paths. With a PDF path it
// writes the file and prints the page count, returning 1 if writing fails. Otherwise it runs the
// modal preview. The export source and columns are only used by the preview, so they have no
// effect when pdf is given.
int showOrWrite(report::PreparedReport& r, ConsoleMessages& msg, const QString& pdf,
                const report::DataSource* exportSource = nullptr, const QVector<report::ExportColumn>& columns = {})
{
    report::reportProblems(r, msg);
    if (!pdf.isEmpty()) {
        QString error;
        if (!report::writePdf(r, pdf, &error)) {
            msg.failure(QStringLiteral("PDF dosyası kaydedilemedi."), error);
            return 1;
        }
        QTextStream(stdout) << pdf << ": " << r.pageCount() << " sayfa\n";
        return 0;
    }
    report::ReportPreview preview(r, msg);
    if (exportSource)
        preview.setExportSource(*exportSource, columns);
    preview.showMaximized();
    preview.exec();
    return 0;
}

} // namespace

// Exits with 2 on a usage error, 1 on a database or output failure, and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // AppDataLocation, used later for the template directory, depends on the application name, so
    // the name must be set before that lookup.
    app.setApplicationName(QStringLiteral("Orvelta"));
    const QStringList args = app.arguments();
    // args[0] is the program, so the database must be the first real argument, not an option.
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "Kullanım: orvelta-report-demo VERITABANI [--visit N] [--pdf DOSYA] [--list SATIR] "
                               "[--export DOSYA]\n";
        return 2;
    }
    ConsoleMessages msg;
    try {
        db::Database database;
        database.connect(db::programParams(args[1]));
        // One transaction serves every dataset below and is also handed to the designer.
        db::Transaction tr(database);
        // The firma table is registered as a source in both the list report and the epikriz
        // report.
        auto firma = open(tr, QStringLiteral("select * from firma"));
        report::DatasetTable firmaTable(*firma);
        const QString pdf = option(args, QStringLiteral("--pdf"));

        // toInt gives 0 for a missing or non-numeric value, so a bad --list count behaves as if
        // --list were absent.
        const int listRows = option(args, QStringLiteral("--list"), QStringLiteral("0")).toInt();
        const QString exportPath = option(args, QStringLiteral("--export"));
        // Either option selects list mode. With --export alone, the list still gets one row
        // because of std::max(listRows, 1).
        if (listRows > 0 || !exportPath.isEmpty()) {
            auto visits =
                open(tr, QStringLiteral("select e.*, (select servisadi from tservis where servisno=e.servisno) "
                                        "servis from hastakabul e order by hastasira"));
            report::DatasetTable visitTable(*visits);
            const QStringList fields{"NO", "HSOYAD", "HAD", "HMUATAR", "HSICILNO", "HSERINO", "SERVIS", "HHASTATOPLAM"};
            report::MemoryTable list(fields);
            const report::DataSource src(QStringLiteral("v"), &visitTable);
            // Visits repeat cyclically to fill the requested row count. Example: with 3 visits and
            // --list 7, the rows come from visits 0,1,2,0,1,2,0. An empty visit table stops the
            // loop at once, which also avoids the modulo by zero.
            for (int i = 0; i < std::max(listRows, 1) && visitTable.rowCount() > 0; ++i) {
                const int r = i % visitTable.rowCount();
                // NO is a running number starting at 1, not a database value, so the copy loop
                // starts at field index 1.
                QVector<QVariant> row{i + 1};
                for (int c = 1; c < fields.size(); ++c)
                    row.append(src.value(r, src.column(fields[c])));
                list.addRow(row);
            }
            // Only these five fields are exported, each with its spreadsheet heading. NO, HSICILNO
            // and HSERINO are left out.
            const QVector<report::ExportColumn> columns{{"HSOYAD", "SOYADI"},
                                                        {"HAD", "ADI"},
                                                        {"HMUATAR", "MUA. TAR."},
                                                        {"SERVIS", "POL/SERVİS"},
                                                        {"HHASTATOPLAM", "TUTAR"}};
            report::DataSources sources;
            sources.add(QStringLiteral("thastagelisliste"), &list);
            sources.add(QStringLiteral("firma"), &firmaTable);
            // Uses the same name as the list's entry in sources, and serves both the direct export
            // and the preview's export.
            const report::DataSource listSource(QStringLiteral("thastagelisliste"), &list);
            if (!exportPath.isEmpty()) {
                QString error, detail;
                // An .xlsx ending, in any letter case, selects Xlsx; any other name gets the XML
                // workbook. Example: "liste.XLSX" gives Xlsx, "liste.xls" gives XmlWorkbook.
                const auto kind = exportPath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                                      ? report::SpreadsheetKind::Xlsx
                                      : report::SpreadsheetKind::XmlWorkbook;
                if (!report::exportSpreadsheet(kind, listSource, columns, exportPath, &error, &detail)) {
                    msg.failure(error, detail);
                    return 1;
                }
                // Returns before any layout is built, so --export ignores --pdf and never opens a
                // preview.
                QTextStream(stdout) << exportPath << ": " << list.rowCount() << " satır\n";
                return 0;
            }
            const report::Layout layout =
                report::listLayout(QStringLiteral("thastagelisliste"), QStringLiteral("HASTA GELİŞ LİSTESİ"),
                                   {{"NO", "No", 12, {}, Qt::AlignRight, false, true},
                                    {"HSOYAD", "Soyad", 36, {}, Qt::AlignLeft, false, true},
                                    {"HAD", "Ad", 32, {}, Qt::AlignLeft, false, true},
                                    {"HMUATAR", "Mua. Tar.", 22, {}, Qt::AlignLeft, false, false},
                                    {"HSICILNO", "Sicil No", 22, {}, Qt::AlignLeft, false, false},
                                    {"SERVIS", "Pol/Servis", 36, {}, Qt::AlignLeft, false, false},
                                    {"HHASTATOPLAM", "Tutar", 20, ",0.00", Qt::AlignRight, true, false}});
            report::PreparedReport r(layout, sources);
            r.prepare();
            // Passing the list source and columns lets the preview export the same list.
            return showOrWrite(r, msg, pdf, &listSource, columns);
        }

        // When --visit is absent, the smallest hastasira in epikriz is used.
        QVariant visit = option(args, QStringLiteral("--visit"));
        if (visit.toString().isEmpty())
            visit = db::Query::scalar(tr, QStringLiteral("select min(hastasira) from epikriz"));
        // The doctor is the smallest doktorno with an epikriz for that visit. Both keys are bound
        // to each of the four queries below.
        const QVariant doctor = db::Query::scalar(
            tr, QStringLiteral("select min(doktorno) from epikriz where hastasira=:h"), {{QStringLiteral("h"), visit}});
        const QVariantHash keys{{QStringLiteral("hastasira"), visit}, {QStringLiteral("doktorno"), doctor}};
        auto hasta = open(tr, QStringLiteral("select * from hastakabul where hastasira=:hastasira"), keys);
        auto epikriz = open(
            tr,
            QStringLiteral(
                "select z.*, (select yatanprotokolno from hastakabul l where l.hastasira=z.hastasira) yatanprotokolno, "
                "(select (select servisadi from tservis where servisno=r.servisno) from tdoktor r where "
                "r.doktorno=z.doktorno) servis "
                "from epikriz z where hastasira=:hastasira and doktorno=:doktorno"),
            keys);
        auto ontani = open(tr,
                           QStringLiteral("select * from polikliniktani t where hastasira=:hastasira and "
                                          "doktorno=:doktorno and tip<>'Kesin Tanı' order by icdsira"),
                           keys);
        auto kesintani = open(tr,
                              QStringLiteral("select * from polikliniktani t where hastasira=:hastasira and "
                                             "doktorno=:doktorno and tip='Kesin Tanı' order by icdsira"),
                              keys);
        // The sources hold pointers to these tables, so the tables stay alive for as long as any
        // prepared report uses them. The source names are what the layout refers to.
        report::DatasetTable t1(*hasta), t2(*epikriz), t3(*ontani), t4(*kesintani);
        report::DataSources sources;
        sources.add(QStringLiteral("hastakimlik"), &t1);
        sources.add(QStringLiteral("kabulliste"), &t2);
        sources.add(QStringLiteral("ontanii"), &t3);
        sources.add(QStringLiteral("kesintanii"), &t4);
        sources.add(QStringLiteral("firma"), &firmaTable);

        const QString dir = report::templateDirectory(
            QDir::currentPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // The template comes from the file in dir, from the copy stored in the database under
        // AYAKTANEPIKRIZ, or from the default layout. A non-empty message is reported, but the
        // code still carries on with t.layout.
        const report::LoadedTemplate t = report::loadTemplate(
            dir, report::kEpikrizTemplateFile, report::readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ")),
            report::defaultEpikrizLayout());
        if (!t.message.isEmpty())
            msg.failure(t.message, t.detail);
        // The PDF path uses console messages and never offers the designer.
        if (!pdf.isEmpty()) {
            report::PreparedReport r(t.layout, sources);
            r.prepare();
            return showOrWrite(r, msg, pdf);
        }
        // The preview, opened again on the new layout after each save in the designer.
        ui::QtMessageService boxes;
        // This copy is what the designer edits, and its saved callback replaces it.
        report::Layout layout = t.layout;
        // Each pass prepares a fresh report from the current layout. The loop ends when a preview
        // closes without a save since it was opened.
        for (bool again = true; again;) {
            // Reset at the start of each pass, so that closing the preview normally ends the loop.
            again = false;
            report::PreparedReport r(layout, sources);
            r.prepare();
            report::reportProblems(r, boxes);
            report::ReportPreview preview(r, boxes);
            // The request is built only when the shortcut fires. Because it captures by reference,
            // q.current is whatever layout the preview is showing at that moment.
            QShortcut* designer = report::installDesignerShortcut(&preview, [&] {
                report::DesignRequest q;
                q.fileName = report::kEpikrizTemplateFile;
                q.directory = dir;
                q.current = layout;
                q.fallback = report::defaultEpikrizLayout();
                q.sources = &sources;
                q.transaction = &tr;
                q.messages = &boxes;
                // Saving only records the new layout and flags another pass; the preview is closed
                // by the handler below.
                q.saved = [&](const report::Layout& l) {
                    layout = l;
                    again = true;
                };
                return q;
            });
            // After a shortcut press that led to a save, this closes the preview so the loop
            // reopens it on the new layout. A press without a save leaves the preview open.
            QObject::connect(designer, &QShortcut::activated, &preview, [&] {
                if (again)
                    preview.accept();
            });
            preview.showMaximized();
            preview.exec();
        }
        return 0;
    } catch (const db::DbError& e) {
        msg.failure(QStringLiteral("Veritabanı açılamadı."), e.message());
        return 1;
    }
}
