/*
 * Measures two prescription tasks of clinical::ReceteLogic on the admission database that an
 * earlier benchmark builds: adding a drug line to an opened visit, and preparing the prescription
 * print up to its laid-out pages. topUpPrescriptions first widens two ERECETE columns if needed
 * and, only while EREceteANA is empty, gives every recent visit a three-line prescription and a
 * diagnosis. runPrescriptionBench then logs a session in, opens visits picked by a fixed-seed
 * generator, and reports medians through reportTimes. Any message the scripted message service
 * collects, or a print other than one page, is printed as unexpected.
 */
#include "tools/bench/prescriptionbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchtiming.h"

#include "src/clinical/prescription/recetelogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/report/paginator.h"
#include "src/platform/ui/messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// Used as the exclusive upper bound of the random part of a visit number in openVisit.
constexpr int kRecentDays = 300; // as the online protocol figures: visits of the last year

// Once per database: the quantity and line-number columns as wide as the schema
// now has them, and a prescription of three drug lines and one final diagnosis
// on every visit of the last year.
void topUpPrescriptions(const QString& path, QTextStream& out)
{
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    // Reads the declared length of ERECETE.ROMAGOSTRIM from the Firebird system tables; the
    // widening below runs only while it is under 80, so it happens once per database.
    const int width =
        db::Query::scalar(t, QStringLiteral("select f.rdb$field_length from rdb$relation_fields r join rdb$fields f "
                                            "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = "
                                            "'ERECETE' and r.rdb$field_name = 'ROMAGOSTRIM'"))
            .toInt();
    if (width < 80) {
        db::Query::executeRaw(t, QStringLiteral("alter table erecete alter romagostrim type varchar(80)"));
        db::Query::executeRaw(t, QStringLiteral("alter table erecete alter sira type varchar(15)"));
        t.commit();
    }
    // A non-empty EREceteANA means this database was already topped up, so the inserts below never
    // run twice and never duplicate prescriptions.
    if (db::Query::scalar(t, QStringLiteral("select count(*) from ereceteana")).toLongLong() > 0) {
        t.commit();
        d.disconnect();
        return;
    }
    out << "  adding a prescription of three lines to every visit of the last year ...\n";
    out.flush();
    // erecetesira is set equal to hastasira, so each visit gets exactly one prescription, numbered
    // by its visit; the doctor falls back to 0 when it is null.
    db::Query::executeRaw(
        t, QStringLiteral("insert into ereceteana (hastasira, erecetesira, doktorno, recetetarihi, "
                          "receteturu, recetealttur) select hastasira, hastasira, coalesce(doktorno, 0), hmuatar, "
                          "1, 1 from hastakabul where hastasira between 81 and 1000000 and "
                          "hmuatar >= current_date - 365"));
    // Copies every EREceteANA row three times; sira becomes "I", "II" or "III" from QString(line,
    // 'I'), and ilacsira is the line number.
    for (int line = 1; line <= 3; ++line)
        db::Query::executeRaw(
            t, QStringLiteral("insert into erecete (hastasira, erecetesira, doktorno, ilacsira, sira, ilacad, barkod, "
                              "adet, romagostrim, kullanimsekli, periyotbirim, aralik, doz, ilaciklamatur, aktif) "
                              "select hastasira, erecetesira, doktorno, %1, '%2', 'PAROL 500 MG 20 TABLET', "
                              "'8699546090119', 1, 'DIB (BİR)', 1, 3, '1', '2', 2, '1' from ereceteana")
                   .arg(line)
                   .arg(QString(line, QLatin1Char('I'))));
    // Adds the final diagnosis only to visits that have none yet, so existing diagnoses stay as
    // they are.
    db::Query::executeRaw(t, QStringLiteral("insert into polikliniktani (hastasira, icdsira, doktorno, icdkod, "
                                            "icdaciklama, tip, birinciltani) select hastasira, 1, doktorno, 'J06.9', "
                                            "'AKUT ÜST SOLUNUM YOLU ENFEKSİYONU', 'Kesin Tanı', 'E' from ereceteana "
                                            "where not exists (select 1 from polikliniktani p where "
                                            "p.hastasira = ereceteana.hastasira)"));
    // Moves the erecetesirasay generator up to the highest erecetesira, so later prescriptions do
    // not reuse an inserted number; for example, with max 5000 and generator 120, n is 4880 and
    // the generator ends at 5000. It is left alone when it is already at or above the maximum.
    db::Query::executeRaw(t, QStringLiteral("execute block as declare n integer; begin select max(erecetesira) from "
                                            "ereceteana into :n; n = n - gen_id(erecetesirasay, 0); if (n > 0) then "
                                            "n = gen_id(erecetesirasay, n); end"));
    t.commit();
    d.disconnect();
}

void reportTimes(QTextStream& out, const QString& what, const bench::Times& t)
{
    out << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%8.2f ms wall %8.2f ms processor\n", t.wallMs, t.cpuMs);
    out.flush();
}

} // namespace

void runPrescriptionBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    // The database is only extended here, never created, so without it the figures are skipped
    // with a note.
    if (!QFileInfo::exists(path)) {
        out << "prescriptions: run the admission figures first to build " << path << "\n";
        return;
    }
    topUpPrescriptions(path, out);
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    // On a failed log-in nothing is timed.
    if (!bench::logIn(session, messages, path, out))
        return;
    db::Transaction& tr = session.ses;
    const qint64 lines = db::Query::scalar(tr, QStringLiteral("select count(*) from erecete")).toLongLong();
    const int samples = std::max(runs, 21);
    // A fixed seed makes every run open the same sequence of visits, so figures from different
    // runs can be compared.
    QRandomGenerator rnd(1618);
    clinical::ReceteLogic logic(session);
    // A visit of the last year that has its prescription, opened as the tab opens it.
    auto openVisit = [&] {
        for (;;) {
            // Visit numbers fall between 1 and 3650*272 + 299 = 993,099. The loop retries until it
            // hits a visit with a prescription; a visit with no EREceteANA row, or with a null
            // doctor, returns null and is skipped.
            const int visit = 3650 * rnd.bounded(0, 273) + rnd.bounded(1, kRecentDays);
            const QVariant doctor =
                db::Query::scalar(tr, QStringLiteral("select doktorno from ereceteana where hastasira=:h"),
                                  {{QStringLiteral("h"), visit}});
            if (doctor.isNull())
                continue;
            clinical::ReceteVisit v;
            v.hastasira = visit;
            v.doktorno = doctor;
            v.htip = QStringLiteral("MUAYENE");
            // The visit is opened with today's date and type MUAYENE, whatever date the admission
            // had.
            v.hmuatar = QDate::currentDate();
            logic.open(v);
            return;
        }
    };
    out << "Prescriptions on 1,000,000 visits and " << lines << " drug lines (median of " << samples << " runs)\n";
    const clinical::ChosenDrug drug{QStringLiteral("8699514090019"), QStringLiteral("AUGMENTİN BID 1000 MG 14 TABLET"),
                                    QStringLiteral("1")};
    reportTimes(out, QStringLiteral("add a drug line (post, numbering, words)"),
                bench::timeBoth(samples, openVisit, [&] { logic.pickDrug(drug); }));
    // The tab's "Reçete Yazdır" up to the preview: data sources read, template loaded, pages laid out.
    const QString cwd = QDir::currentPath();
    // The print is prepared with dir as the working directory, and the previous one is restored
    // after the figure.
    QDir::setCurrent(dir);
    int pages = 0;
    reportTimes(out, QStringLiteral("prepare the prescription print"), bench::timeBoth(samples, openVisit, [&] {
                    auto r = logic.prepareReport();
                    // When prepareReport gives nothing, the sample lays out no pages and pages
                    // keeps its old value, which the check at the end may then flag.
                    if (!r)
                        return;
                    report::PreparedReport prepared(r->layout, r->sources);
                    prepared.prepare();
                    pages = prepared.pageCount();
                }));
    QDir::setCurrent(cwd);
    // A good run leaves no messages and a one-page print.
    if (!messages.isEmpty() || pages != 1)
        out << "  unexpected: " << messages.texts().join(QStringLiteral(" | ")) << " pages " << pages << "\n";
}
