#include "tools/bench/duplicatebench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/admission/duplicatepatient.h"
#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

namespace {

// The benchmark's patients have no birth dates: they get dates spread over 80
// years, every tenth one on a first of January, as old registrations often are.
void giveBirthDates(db::Transaction& t, QTextStream& out)
{
    if (db::Query::scalar(t, QStringLiteral("select count(*) from lhasta where hdogtar is null and hastano = 41"))
            .toInt()
        == 0)
        return;
    out << "giving the patients birth dates ...\n";
    out.flush();
    db::Query::executeRaw(t, QStringLiteral("update lhasta set hdogtar = iif(mod(hastano, 10) = 0, "
                                            "dateadd(mod(hastano / 10, 80) year to date '1940-01-01'), "
                                            "date '1940-01-01' + mod(hastano * 7919, 29200)) where hdogtar is null"));
    t.commitRetaining();
    // The index was made while every date was empty: its statistics must see the dates.
    db::Query::executeRaw(t, QStringLiteral("set statistics index IDX_LHASTA_ADSOYAD_DOGTAR"));
    t.commit();
    // Every row now carries the version it had before: reading them all once lets
    // the engine clean those up now, as it would have long ago in a clinic's
    // database, instead of during the timed look-ups.
    t.start();
    db::Query::scalar(t, QStringLiteral("select count(*) from lhasta where hdogtar is not null"));
    t.commitRetaining();
}

struct Patient {
    QString tc, soyad, ad;
    QDate dogtar;
};

Patient patientAt(db::Transaction& t, qint64 hastano)
{
    db::Query q(t, QStringLiteral("select htckimlik, hsoyad, had, hdogtar from lhasta where hastano = :h"));
    q.setParam(QStringLiteral("h"), hastano);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate()};
}

void reportLimit(QTextStream& out, const QString& what, const bench::Times& t)
{
    out << qSetFieldWidth(46) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("wall %6.2f ms   processor %6.2f ms%s\n", t.wallMs, t.cpuMs,
                             t.wallMs <= 5.0 ? "" : "   (over 5 ms)");
    out.flush();
}

} // namespace

void runDuplicateBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    if (!QFileInfo::exists(path)) {
        out << "duplicate check: " << path << " not built (run the admission figures first)\n";
        return;
    }
    // A database built before the change stamps gets them as any upgrade would.
    if (!bench::upgradeSchema(path, out))
        return;
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    giveBirthDates(t, out);
    out << "Duplicate patient check on " << bench::kPatients << " patients (medians)\n";
    const int samples = std::max(runs, 51);
    QRandomGenerator rnd(1907);
    auto randomPatient = [&] { return patientAt(t, 41 + rnd.bounded(bench::kPatients - 41)); };
    Patient p;
    auto pick = [&] { p = randomPatient(); };
    auto pickFirstOfJanuary = [&] {
        do
            p = randomPatient();
        while (p.dogtar.month() != 1 || p.dogtar.day() != 1);
    };
    bool found = true;
    auto check = [&](const QString& tc, const QString& soyad, const QString& ad, const QDate& dogtar) {
        found = found && admission::findDuplicatePatient(t, tc, soyad, ad, dogtar).has_value();
    };
    reportLimit(out, QStringLiteral("found by identity number"),
                bench::timeBoth(samples, pick, [&] { check(p.tc, {}, {}, {}); }));
    reportLimit(out, QStringLiteral("found by surname, name, birth date"),
                bench::timeBoth(samples, pick, [&] { check({}, p.soyad, p.ad, p.dogtar); }));
    reportLimit(out, QStringLiteral("same, born on a crowded 1 January"),
                bench::timeBoth(samples, pickFirstOfJanuary, [&] { check({}, p.soyad, p.ad, p.dogtar); }));
    if (!found)
        out << "  (a patient that exists was not found)\n";
    // A new patient: neither look-up finds anyone, so both run in full.
    reportLimit(out, QStringLiteral("new patient, nothing found (both look-ups)"),
                bench::timeBoth(samples, pickFirstOfJanuary, [&] {
                    admission::findDuplicatePatient(t, QStringLiteral("99999 999999"), p.soyad,
                                                    p.ad + QStringLiteral("X"), p.dogtar);
                }));
    bench::reportPlan(out, t, QStringLiteral("  plan by identity number"),
                      QStringLiteral("select first 1 p.hastano from lhasta p where p.htckimlik = :tc"));
    bench::reportPlan(out, t, QStringLiteral("  plan by name and birth date"),
                      QStringLiteral("select first 1 p.hastano, (select max(k.hmuatar) from hastakabul k "
                                     "where k.hastano = p.hastano plan (k index (idx_hastakabul_hastano))) "
                                     "from lhasta p where trim(upper(p.hsoyad)) || '|' || trim(upper(p.had)) "
                                     "|| '|' || p.hdogtar = :anahtar"));
    t.commit();
    d.disconnect();
}
