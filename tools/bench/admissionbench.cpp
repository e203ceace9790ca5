/*
 * Builds a large admission database in `dir` the first time it is needed, then logs in and times
 * what reception does with the admission screen's logic, and ends by printing the server's plans
 * for two statements. `fill` runs once, right after the demo clinic database is created.
 * `runAdmissionBench` then drives one `FhastaLogic` through several actions in turn: saving, two
 * kinds of lookup, adding a service line, opening a visit and a type-ahead keystroke. Each action
 * goes through `timeIt`, with an untimed prepare step. When a timed action fails, the run goes on
 * and the messages the session collected are written out.
 */
#include "tools/bench/admissionbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/admission/admissionsql.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/db/database.h"
#include "tools/dbcreate/dbcreate.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

using bench::kPatients;
using bench::paramsFor;
// The visit block below writes three lines per visit, numbered 3i, 3i+1 and 3i+2 for visit i.
constexpr int kVisits = 1000000, kLinesPerVisit = 3;

// Patients, visits and lines made by the server in blocks, on top of the demo clinic
// (its services, clinics, doctors and first 40 patients and 80 visits).
void fill(const QString& path, QTextStream& out)
{
    db::Database d;
    d.connect(paramsFor(path));
    db::Transaction t(d);
    bench::insertPatients(t);
    out << "  patients done\n";
    out.flush();
    // Visits start at 81 because the demo clinic already holds the first 80. They are written in
    // blocks of 20,000: the first block is 81..20080, and `std::min` clips the last block to
    // kVisits.
    for (int from = 81; from <= kVisits; from += 20000) {
        const int to = std::min(kVisits, from + 19999);
        // Visit i belongs to patient mod(i*7, kPatients)+1 and is dated up to 3649 days back. The
        // name expressions are given `:p`, so the surname and first name of each visit are those
        // `insertPatients` gave its patient.
        db::Query::executeRaw(
            t,
            QStringLiteral(
                "execute block as declare i integer = %1; declare p integer; declare d date; begin "
                "while (i <= %2) do begin p = mod(i * 7, %3) + 1; d = current_date - mod(i, 3650); "
                "insert into hastakabul (hastasira, hastano, hsoyad, had, hcinsiyet, hevtel, hmuatar, htip, doktorno, "
                "servisno, kuladi, saat, hhastatoplam, hkurfatsira, taburcudurum) values (:i, :p, %4, %5, 'E', "
                "'(212)5551234', :d, 'MUAYENE', 101, 1, 'admin', '10:00', 1750, 0, 0); "
                "insert into hastakabuldetay (hdetayno, hastasira, hastano, hhizmetkod, hhizmetgrupkod, hizmetadi, "
                "hhasfiyat, hhasbirfiyat, hadet, hislemtar, doktorno, servisno, kuladi) values "
                "(:i * 3, :i, :p, '520010', 1, 'NORMAL POLİKLİNİK MUAYENESİ', 450, 450, 1, :d, 101, 1, 'admin'); "
                "insert into hastakabuldetay (hdetayno, hastasira, hastano, hhizmetkod, hhizmetgrupkod, hizmetadi, "
                "hhasfiyat, hhasbirfiyat, hadet, hislemtar, doktorno, servisno, kuladi) values "
                "(:i * 3 + 1, :i, :p, '520020', 1, 'UZMAN HEKİM MUAYENESİ', 650, 650, 1, :d, 101, 1, 'admin'); "
                "insert into hastakabuldetay (hdetayno, hastasira, hastano, hhizmetkod, hhizmetgrupkod, hizmetadi, "
                "hhasfiyat, hhasbirfiyat, hadet, hislemtar, doktorno, servisno, kuladi) values "
                "(:i * 3 + 2, :i, :p, '520021', 1, 'ACİL POLİKLİNİK MUAYENESİ', 650, 650, 1, :d, 101, 1, 'admin'); "
                "i = i + 1; end end")
                .arg(from)
                .arg(to)
                .arg(kPatients)
                .arg(bench::surnameFor(QStringLiteral(":p")), bench::nameFor(QStringLiteral(":p"))));
        // Commits each block but keeps the same transaction for the next one.
        t.commitRetaining();
        // Progress is printed about every 200,000 visits. For example, to=200080 gives (200000 %
        // 200000)=0, so it prints; to=20080 gives 20000, so it stays silent.
        if ((to - 80) % 200000 < 20000) {
            out << "  visits up to " << to << "\n";
            out.flush();
        }
    }
    // Restarts the line-number sequence at 3,000,010, past the highest number written (3,000,002),
    // so lines the screen adds later do not collide with the filled ones.
    db::Query::executeRaw(t, QStringLiteral("alter sequence hdetaynosay restart with %1").arg(kVisits * 3 + 10));
    t.commit();
    d.disconnect();
}

} // namespace

using bench::report;
using bench::timeIt;

void runAdmissionBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    // An existing file is used as it stands; its contents are not checked.
    if (!QFileInfo::exists(path)) {
        out << "building " << path << " (1,000,000 visits, 3,000,000 lines, 300,000 patients) ...\n";
        out.flush();
        dbcreate::createClinicDatabase(paramsFor(path), true);
        fill(path, out);
    }
    // Collects whatever the logic shows to the user, so that `check` and `logIn` can print it.
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    admission::FhastaLogic fhasta(session);
    fhasta.formShow();
    // At least 21 samples, whatever `runs` asks for.
    const int samples = std::max(runs, 21);
    // A fixed seed makes every run pick the same patients, services and visits.
    QRandomGenerator rnd(4711);
    // Sets the same patient fields each time, so every save is a new visit of a new patient.
    auto fillVisit = [&] {
        for (auto [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{{"HSOYAD", QStringLiteral("GÜNEŞ")},
                                                                                   {"HAD", QStringLiteral("İLKNUR")},
                                                                                   {"HCINSIYET", "B"},
                                                                                   {"HEVTEL", "(212)5551234"},
                                                                                   {"SERVISNO", 1},
                                                                                   {"DOKTORNO", 101},
                                                                                   {"HTIP", "MUAYENE"}})
            fhasta.thastakabul.setValue(QString::fromLatin1(f), v);
    };
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            out << what << " failed: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
            out.flush();
        }
    };

    out << "Admission on 1,000,000 visits, 3,000,000 lines, 300,000 patients (wall time, median of " << samples
        << " runs)\n";
    // `yeni` and the field filling run untimed; only `kaydet` is measured.
    report(out, QStringLiteral("save a new visit of a new patient"),
           timeIt(
               samples,
               [&] {
                   fhasta.yeni();
                   fillVisit();
               },
               [&] { check(fhasta.kaydet(), "save"); }));

    report(out, QStringLiteral("look a patient up by number"),
           timeIt(
               samples,
               [&] {
                   fhasta.yeni();
                   // `bounded(1, kPatients)` yields 1..kPatients-1.
                   fhasta.setHno(QString::number(rnd.bounded(1, kPatients)));
               },
               [&] { fhasta.hnoLeft(); }));

    report(out, QStringLiteral("look a patient up by identity number"),
           timeIt(
               samples,
               [&] {
                   fhasta.yeni();
                   // Starts at 41 so that only the generated patients are chosen. The text
                   // rebuilds the identity number `insertPatients` stores: for i=41,
                   // 41*7919=324679, mod 100000 gives 24679, and the result is "24679 000041".
                   const int i = rnd.bounded(41, kPatients);
                   fhasta.thastakabul.setValue(QStringLiteral("HTCKIMLIK"),
                                               QStringLiteral("%1 %2")
                                                   .arg((qint64(i) * 7919) % 100000, 5, 10, QLatin1Char('0'))
                                                   .arg(i, 6, 10, QLatin1Char('0')));
               },
               [&] {
                   fhasta.tcLeft();
                   // The lookup counts as a success only if it filled the visit's HASTANO.
                   check(!fhasta.visit(QStringLiteral("HASTANO")).isNull(), "identity lookup");
               }));

    // Saves one visit first, so that `addLine` has a saved visit to re-save.
    fhasta.yeni();
    fillVisit();
    check(fhasta.kaydet(), "save");
    report(
        out, QStringLiteral("add a service line (visit re-save, totals)"),
        timeIt(
            samples, [&] { fhasta.thizmet.moveTo(rnd.bounded(0, 20)); }, [&] { check(fhasta.addLine(), "add line"); }));

    report(out, QStringLiteral("open an existing visit"),
           timeIt(
               samples, [&] { fhasta.setExistingVisit(rnd.bounded(1, kVisits)); }, [&] { fhasta.formShow(); }));

    // A new visit with "m" already typed in the service picker. Before each timed "u", the prepare
    // step calls `searchKey` with an empty key and true. `fetchAll` puts the fetching of every
    // matching row into the figure.
    fhasta.setMode(admission::FhastaLogic::Mode::NewVisit);
    fhasta.formShow();
    fhasta.searchKey(QStringLiteral("m"));
    QString next = QStringLiteral("u");
    report(out, QStringLiteral("one type-ahead keystroke in the service picker"),
           timeIt(
               samples, [&] { fhasta.searchKey({}, true); },
               [&] {
                   fhasta.searchKey(next);
                   fhasta.thizmet.fetchAll();
               }));

    out << "Plans\n";
    // Prints the identity-lookup statement's plan and the plan of the service picker's current
    // select.
    bench::reportPlan(out, session.ses, QStringLiteral("identity lookup"),
                      QString::fromLatin1(admission::sql::patientByIdentity));
    bench::reportPlan(out, session.ses, QStringLiteral("service search"), fhasta.thizmet.selectSql());
}
