/*
 * Times finding patients: the surname search dialog, the quick surname list and opening the
 * patient card, then prints the plans of their statements. runPatientBench uses the admission
 * figures' database when present; otherwise it builds a database of the same patients alone once
 * and reuses it. The search and quick list are built from one FhastaLogic form, and the card from
 * the session. Each figure picks its input at random in the first callable, then searches and
 * reads the first screenful in the second.
 */
#include "tools/bench/patientbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/admission/fhastalogic.h"
#include "src/admission/fhastadetaylogic.h"
#include "src/admission/fhastalistelogic.h"
#include "src/admission/soyadlistelogic.h"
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

// The admission benchmark's patients (same names, numbers and identity numbers)
// without its visits, for a run of these figures alone.
void fillPatients(const QString& path)
{
    db::Database d;
    d.connect(paramsFor(path));
    db::Transaction t(d);
    // All patients go in under one transaction, committed only after bench::insertPatients
    // returns.
    bench::insertPatients(t);
    t.commit();
    d.disconnect();
}

// The rows a grid shows on its first screen.
constexpr int kScreenful = 30;

void firstScreenful(db::Dataset& ds)
{
    // Stops early when moveTo fails, so a result shorter than 30 rows, or an empty one, reads only
    // the rows that exist, one field each.
    for (int row = 0; row < kScreenful && ds.moveTo(row); ++row)
        ds.value(QStringLiteral("HSOYAD"));
}

} // namespace

using bench::report;
using bench::timeIt;

void runPatientBench(QTextStream& out, const QString& dir, int runs)
{
    // The admission benchmark's database when it has been built, else one of patients only.
    QString path = dir + QStringLiteral("/admission.fdb");
    // The admission database, which also has visits, is preferred. patients.fdb is created and
    // filled only when neither file exists.
    if (!QFileInfo::exists(path)) {
        path = dir + QStringLiteral("/patients.fdb");
        if (!QFileInfo::exists(path)) {
            out << "building " << path << " (300,000 patients) ...\n";
            out.flush();
            dbcreate::createClinicDatabase(paramsFor(path), true);
            fillPatients(path);
        }
    }
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    admission::FhastaLogic fhasta(session);
    fhasta.formShow();
    // At least 21 samples, and a fixed seed so every run draws the same inputs.
    const int samples = std::max(runs, 21);
    QRandomGenerator rnd(4711);
    // A failed check prints the message texts collected so far but does not stop the figure.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            out << what << " failed: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
            out.flush();
        }
    };

    out << "Finding patients among 300,000 (wall time, median of " << samples << " runs)\n";

    // Each surname is carried by 30,000 patients; YIL starts two of them.
    const QStringList prefixes = {QStringLiteral("YIL"), QStringLiteral("KAY"), QStringLiteral("DEM"),
                                  QStringLiteral("ÖZT"), QStringLiteral("ŞAH"), QStringLiteral("AR")};
    admission::FhastalisteLogic liste(fhasta);
    liste.formShow();
    report(out, QStringLiteral("search dialog, surname prefix (first screenful)"),
           timeIt(
               samples,
               [&] { liste.setField(admission::FhastalisteField::Soyad, prefixes[rnd.bounded(int(prefixes.size()))]); },
               [&] {
                   liste.ara();
                   firstScreenful(liste.tliste);
                   // An empty result is reported, since every prefix in the list is meant to
                   // match.
                   check(liste.tliste.rowCount() > 0, "search");
               }));

    // A prefix no surname has: the search must stop where the prefix's stretch ends.
    report(out, QStringLiteral("search dialog, a surname prefix nobody has"),
           timeIt(
               samples, [&] { liste.setField(admission::FhastalisteField::Soyad, QStringLiteral("KZ")); },
               [&] {
                   liste.ara();
                   firstScreenful(liste.tliste);
               }));

    const QStringList pairs = {QStringLiteral("yi"), QStringLiteral("ka"), QStringLiteral("de"),
                               QStringLiteral("ay"), QStringLiteral("ar"), QStringLiteral("öz")};
    admission::SoyadlisteLogic quick(fhasta);
    QString second;
    report(out, QStringLiteral("quick surname list, second letter (first screenful)"),
           timeIt(
               samples,
               [&] {
                   // The setup clears the buffer and types the first letter, so only the second
                   // letter's key is in the timed part.
                   const QString& pair = pairs[rnd.bounded(int(pairs.size()))];
                   quick.setBuffer(QString());
                   quick.keyTyped(pair.left(1));
                   second = pair.mid(1);
               },
               [&] {
                   quick.keyTyped(second);
                   firstScreenful(quick.thliste);
                   check(quick.thliste.rowCount() > 0, "quick list");
               }));

    // The letters of a surname the alphabet puts after Z in byte order, and
    // letters no surname starts with (the list reads to the end of its stretch).
    for (const QString& pair : {QStringLiteral("şa"), QStringLiteral("zq")}) {
        report(out, QStringLiteral("quick surname list, \"%1\" (first screenful)").arg(pair),
               timeIt(
                   samples,
                   [&] {
                       // The same split as above: the first letter is typed untimed, and the
                       // second letter is timed.
                       quick.setBuffer(QString());
                       quick.keyTyped(pair.left(1));
                   },
                   [&] {
                       quick.keyTyped(pair.mid(1));
                       firstScreenful(quick.thliste);
                   }));
    }

    admission::FhastadetayLogic card(session);
    report(out, QStringLiteral("open the patient card"),
           timeIt(
               samples, [&] { card.requestPatient(rnd.bounded(1, kPatients)); },
               [&] {
                   card.activated();
                   check(!card.thasta.isEmpty(), "card");
               }));

    out << "Plans\n";
    // The plans are of the datasets' statements as the last searches left them.
    bench::reportPlan(out, session.ses, QStringLiteral("search dialog, surname prefix"), liste.tliste.selectSql());
    bench::reportPlan(out, session.ses, QStringLiteral("quick surname list"), quick.thliste.selectSql());
    bench::reportPlan(out, session.ses, QStringLiteral("provinces"), session.fveriler.til.selectSql());
    bench::reportPlan(out, session.ses, QStringLiteral("districts of a province"), session.fveriler.tilce.selectSql());
}
