/*
 * Times the visit list, the service reports, the patient export and the printed visit list on the
 * admission figures' database, then prints the plans of their statements. runListsBench logs one
 * session in and drives the list logic objects through it. Each timing goes to reportSlow with a
 * limit in milliseconds, so a figure above its limit is flagged. The database must already exist
 * and is upgraded before the log-in. The filters are built from today's date, so the rows they
 * select move with the calendar.
 */
#include "tools/bench/listsbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/core/session.h"
#include "src/lists/fhastagelislistelogic.h"
#include "src/lists/fhastakayitlogic.h"
#include "src/lists/fhizmethastaraporlogic.h"
#include "src/lists/fhizmetraporlogic.h"
#include "src/platform/db/database.h"
#include "src/platform/db/query.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/messageservice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Resident memory of this process in kB.
qint64 residentKb()
{
    // Reads the Linux process status file. Where it can't be opened, every reading is 0 and the
    // export's memory growth shows as +0 MB.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The line looks like "VmRSS:    81234 kB": dropping the six-character tag and the spaces
        // leaves "81234 kB", whose first word is the number returned. When no such line is found,
        // the result is also 0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void reportSlow(QTextStream& out, const QString& what, double ms, double limitMs)
{
    // The label fills a 60-character left-aligned column and the time has one decimal. "  OVER" is
    // added only when the time exceeds the limit, so 163.2 against 150 is flagged while 150.0 is
    // not.
    out << qSetFieldWidth(60) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%9.1f ms   (limit %.0f ms)%s\n", ms, limitMs, ms <= limitMs ? "" : "  OVER");
    // Flushed after each figure, so results appear while the later, longer figures still run.
    out.flush();
}

} // namespace

using bench::timeIt;

void runListsBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    // The lists need the visits that the admission figures create; without their database these
    // figures are skipped, not built here.
    if (!QFileInfo::exists(path)) {
        out << "lists: run the admission figures first to build " << path << "\n";
        return;
    }
    // The schema upgrade must succeed before the log-in; if it fails, nothing is timed.
    if (!bench::upgradeSchema(path, out))
        return;
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    db::Transaction& tr = session.ses;
    // At least seven samples, however small --runs is.
    const int samples = std::max(runs, 7);
    const QDate today = QDate::currentDate();
    out << "Lists and reports (wall time, median of " << samples << " runs, first screenful unless said)\n";

    // ------------------------------------------------------------ visit list
    lists::FhastagelislisteLogic gelis(session);
    // In each sample the filter is assigned in timeIt's first callable and the search runs in the
    // second.
    auto visitList = [&](const lists::VisitFilter& f) {
        return timeIt(
            samples, [&] { gelis.filter = f; }, [&] { gelis.bul(); });
    };
    lists::VisitFilter month;
    month.tar1 = today.addMonths(-1);
    month.tar2 = today;
    reportSlow(out, QStringLiteral("visit list: one month"), visitList(month), 150);
    reportSlow(out, QStringLiteral("visit list: no filter, newest first"), visitList({}), 100);
    // The surname of visit 500000 is read from the visits themselves, so its prefix matches at
    // least that visit.
    const QString someone =
        db::Query::scalar(tr, QStringLiteral("select first 1 hsoyad from hastakabul where hastasira = 500000"))
            .toString();
    lists::VisitFilter surname;
    surname.soyad = someone.left(3);
    reportSlow(out, QStringLiteral("visit list: surname prefix \"%1\"").arg(surname.soyad), visitList(surname), 50);
    lists::VisitFilter monthAndClinic = month;
    monthAndClinic.poliklinik = 1;
    reportSlow(out, QStringLiteral("visit list: one month, one clinic"), visitList(monthAndClinic), 150);

    // The printed list of one month.
    gelis.filter = month;
    // One search before timing leaves the month's visits in place. Each timed run searches again
    // first, then builds the print rows, binds them and the company data to the layout under the
    // given names, and prepares the report.
    gelis.bul();
    int printedRows = 0;
    const double print = timeIt(
        3, [&] { gelis.bul(); },
        [&] {
            std::unique_ptr<report::MemoryTable> rows = gelis.printRows({});
            report::DatasetTable firma(session.fveriler.tfirma);
            report::DataSources sources;
            sources.add(QStringLiteral("thastagelisliste"), rows.get());
            sources.add(QStringLiteral("firma"), &firma);
            report::PreparedReport r(lists::FhastagelislisteLogic::printLayout(), sources);
            r.prepare();
            // Kept from the last run only to put the row count in the label.
            printedRows = rows->rowCount();
        });
    reportSlow(out, QStringLiteral("printed visit list of one month (%1 rows) prepared").arg(printedRows), print, 2000);

    // ------------------------------------------------------------- reports
    lists::FhizmetraporLogic hizmet(session);
    // The first callable is empty, so opening the form and reading each chooser dataset to its end
    // is all inside the timed callable.
    reportSlow(out, QStringLiteral("service report: open, choosers filled"),
               timeIt(samples, {},
                      [&] {
                          hizmet.formShow();
                          hizmet.thizmetgrup.fetchAll();
                          hizmet.thizmetliste.fetchAll();
                          hizmet.tkurumgrup.fetchAll();
                      }),
               200);
    lists::FhizmethastaraporLogic hasta(session);
    reportSlow(out, QStringLiteral("service/patient report: open, choosers filled"),
               timeIt(samples, {},
                      [&] {
                          hasta.formShow();
                          hasta.tdoktor.fetchAll();
                          hasta.thizmetgrup.fetchAll();
                          hasta.thizmetliste.fetchAll();
                      }),
               200);
    // The same one-year filter drives the report timings and, below, the count, the totals and the
    // plan statements.
    lists::ServiceFilter year;
    year.tar1 = today.addDays(-365);
    year.tar2 = today;
    reportSlow(out, QStringLiteral("service/patient report: one year"),
               timeIt(
                   3, [&] { hasta.filter = year; }, [&] { hasta.bul(); }),
               1500);
    reportSlow(out, QStringLiteral("service report: one year, every row"),
               timeIt(
                   3, [&] { hizmet.filter = year; },
                   [&] {
                       // Unlike the visit list figures, fetchAll makes this figure cover every row
                       // of the result, not just the first screenful.
                       hizmet.bul();
                       hizmet.trapor.fetchAll();
                   }),
               1500);
    // Grouping needs every row of the result: read to its end and grouped by visit.
    size_t groupedRows = 0, groups = 0;
    const double grouped = timeIt(
        3, [&] { hasta.bul(); },
        [&] {
            const auto rows = hasta.allRows({});
            // A null result counts as zero rows and zero groups; otherwise the rows are grouped on
            // the visit number column alone.
            groupedRows = rows ? rows->size() : 0;
            groups = rows ? lists::groupServiceRows(*rows, {lists::GroupColumn::GelisSira}).size() : 0;
        });
    reportSlow(out,
               QStringLiteral("service/patient report: one year grouped by visit (%1 rows, %2 groups)")
                   .arg(groupedRows)
                   .arg(groups),
               grouped, 15000);
    QString refusal;
    // The count and totals statements are built once, outside the timing, so only their execution
    // against tr is measured.
    const lists::BoundSql count = lists::FhizmethastaraporLogic::countStatement(year, &refusal);
    reportSlow(out, QStringLiteral("service/patient report: visit count of one year"),
               timeIt(3, {}, [&] { db::Query::scalar(tr, count.sql, count.params); }), 1000);
    const lists::BoundSql totals = lists::FhizmethastaraporLogic::totalsStatement(year, &refusal);
    reportSlow(out, QStringLiteral("service/patient report: column totals of one year"),
               timeIt(3, {}, [&] { db::Query::scalar(tr, totals.sql, totals.params); }), 1000);

    // --------------------------------------------------------- patient export
    lists::FhastakayitLogic kayit(session);
    kayit.formShow();
    kayit.temizle();
    kayit.bul();
    QTemporaryDir tmp;
    for (const auto kind : {report::SpreadsheetKind::XmlWorkbook, report::SpreadsheetKind::Xlsx}) {
        // Each kind writes its own file in the temporary directory, which QTemporaryDir removes
        // when tmp goes out of scope.
        const QString file =
            tmp.filePath(kind == report::SpreadsheetKind::Xlsx ? QStringLiteral("h.xlsx") : QStringLiteral("h.xls"));
        const qint64 before = residentKb();
        // Resident memory is sampled before the export and at each progress callback. The largest
        // reading minus the starting one is the growth reported.
        qint64 peak = before;
        QString error, detail;
        QElapsedTimer t;
        t.start();
        kayit.exportTo(
            file, kind,
            [&](int, int) {
                peak = std::max(peak, residentKb());
                return true;
            },
            &error, &detail);
        // Nanoseconds to milliseconds.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // File size is shown in decimal megabytes and memory growth in kB divided by 1024: a peak
        // 51200 kB above the start prints as +50 MB.
        reportSlow(out,
                   QStringLiteral("export of every patient to %1 (%2 MB; resident +%3 MB)")
                       .arg(kind == report::SpreadsheetKind::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls"))
                       .arg(QFileInfo(file).size() / 1000000)
                       .arg((peak - before) / 1024),
                   ms, 15000);
        // An export error is printed under its figure instead of stopping the run.
        if (!error.isEmpty())
            out << "  " << error << " " << detail << "\n";
    }

    // ---------------------------------------------------------------- plans
    out << "Plans:\n";
    // Only the SQL text reaches reportPlan; the bound parameters are not passed.
    auto plan = [&](const QString& what, const lists::BoundSql& b) { bench::reportPlan(out, tr, what, b.sql); };
    QString r;
    plan(QStringLiteral("visit list, one month"), lists::FhastagelislisteLogic::statement(month, &r));
    plan(QStringLiteral("visit list, no filter"), lists::FhastagelislisteLogic::statement({}, &r));
    plan(QStringLiteral("visit list, surname"), lists::FhastagelislisteLogic::statement(surname, &r));
    plan(QStringLiteral("visit list, month and clinic"), lists::FhastagelislisteLogic::statement(monthAndClinic, &r));
    lists::PatientFilter group;
    group.kurumgrup = 1;
    plan(QStringLiteral("patient list, institution group"), lists::FhastakayitLogic::statement(group, &r));
    lists::PatientFilter patientSurname;
    patientSurname.soyad = surname.soyad;
    plan(QStringLiteral("patient list, surname"), lists::FhastakayitLogic::statement(patientSurname, &r));
    plan(QStringLiteral("service report, one year"), lists::FhizmetraporLogic::statement(year, &r));
    lists::ServiceFilter clinicYear = year;
    clinicYear.poliklinik = 1;
    clinicYear.kurumgrup = 1;
    plan(QStringLiteral("service report, clinic and institution group"),
         lists::FhizmetraporLogic::statement(clinicYear, &r));
    plan(QStringLiteral("service/patient report, one year"), lists::FhizmethastaraporLogic::statement(year, &r));
    plan(QStringLiteral("service/patient report, count"), count);
    // The chooser statements are planned as well, under one shared label.
    for (const QString& sql :
         {lists::serviceGroupChooserSql(), lists::serviceChooserSql(true, false), lists::doctorChooserSql()})
        bench::reportPlan(out, tr, QStringLiteral("chooser"), sql);
}
