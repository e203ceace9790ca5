/*
 * Measures the examination record screen on the admission benchmark database. topUp first gives
 * last year's visits the rows the screen expects. runClinicalBench then logs a session in and
 * times opening a record, posting a diagnosis and its parts, the protocol number proposal and
 * preparing the printed epikriz. Each figure pairs an untimed step that picks or prepares a visit
 * with a timed step. All direct statements share the session's transaction with the screen logic,
 * and commitRetaining keeps it open between steps. It ends by printing the plans of the screen's
 * statements.
 */
#include "tools/bench/clinicalbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/clinical/epikrizprint.h"
#include "src/clinical/ficdkodgirislogic.h"
#include "src/clinical/ficdkodgirissql.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The last year's visits (as the protocol figures count them).
const char* const kRecent =
    "from hastakabul h where h.hastasira between 81 and 1000000 and h.hmuatar >= current_date - 365";

// Adds what is missing for the last year's visits: the epikriz row of the
// visit's doctor with a protocol number and a discharge status, and one
// preliminary and one final diagnosis. Run again, it adds nothing.
void topUp(const QString& path, QTextStream& out)
{
    // topUp uses a connection of its own and commits and disconnects at the end, so its rows are
    // in place before the benchmark's session logs in.
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    const QString recent = QString::fromLatin1(kRecent);
    // The count only feeds the progress line; each insert below carries its own not exists guard
    // and runs even when the count is zero.
    const qint64 missing =
        db::Query::scalar(t, QStringLiteral("select count(*) ") + recent
                                 + QStringLiteral(" and not exists (select 1 from polikliniktani p where "
                                                  "p.hastasira=h.hastasira and p.doktorno=h.doktorno)"))
            .toLongLong();
    if (missing > 0) {
        out << "  adding epikriz rows and two diagnoses to " << missing << " visits of the last year ...\n";
        out.flush();
    }
    // Only visits of the last year without an epikriz row for the same doctor get one, so a visit
    // that already has a row keeps it unchanged.
    db::Query::execute(t, QStringLiteral("insert into epikriz (hastasira, doktorno, sikayeti) select h.hastasira, "
                                         "h.doktorno, 'BAŞ AĞRISI' ")
                              + recent
                              + QStringLiteral(" and not exists (select 1 from epikriz e where e.hastasira=h.hastasira "
                                               "and e.doktorno=h.doktorno)"));
    // Any epikriz row past visit 80 that has no protocol number gets its own visit number as one,
    // whether or not it was just added.
    db::Query::execute(t, QStringLiteral("update epikriz set protokolno = hastasira, taburcudurum = 2 where "
                                         "hastasira > 80 and protokolno is null"));
    // Two passes, one per diagnosis number. The guard checks icdsira too, so the first pass's
    // preliminary rows do not stop the second pass from adding the final ones.
    for (const auto& [sira, tip, birincil, kod] :
         {std::tuple{1, "Ön Tanı", "H", "J06.9"}, std::tuple{2, "Kesin Tanı", "E", "J02.9"}}) {
        db::Query::execute(
            t,
            QStringLiteral("insert into polikliniktani (hastasira, icdkod, icdaciklama, tip, "
                           "birinciltani, icdsira, doktorno) select h.hastasira, :kod, 'TEST TANISI', "
                           ":tip, :bir, :sira, h.doktorno ")
                + recent
                + QStringLiteral(" and not exists (select 1 from polikliniktani p where "
                                 "p.hastasira=h.hastasira and p.doktorno=h.doktorno and p.icdsira=:sira)"),
            {{QStringLiteral("kod"), QString::fromLatin1(kod)},
             {QStringLiteral("tip"), QString::fromUtf8(tip)},
             {QStringLiteral("bir"), QString::fromLatin1(birincil)},
             {QStringLiteral("sira"), sira}});
    }
    // The inserts and the update are committed together.
    t.commit();
    d.disconnect();
}

} // namespace

using bench::timeIt;

void runClinicalBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    // The database comes from the admission figures; without it nothing here is timed.
    if (!QFileInfo::exists(path)) {
        out << "clinical: run the admission figures first to build " << path << "\n";
        return;
    }
    // Runs before logging in, so the session's transaction starts after the topped-up rows are
    // committed.
    topUp(path, out);
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    // Statements run directly below go through the session's own transaction, the one the screen
    // logic works in, so both see the same rows.
    db::Transaction& tr = session.ses;
    // At least 21 samples, whatever runs asks for.
    const int samples = std::max(runs, 21);
    // Fixed seed: each run of the program picks the same visits. recentVisit gives 3650·k + r,
    // with k from 0 to 272 and r from 81 to 299. The largest is 3650·272 + 299 = 993,099, inside
    // the 1,000,000 visits, and r starts at kRecent's lower bound of 81.
    QRandomGenerator rnd(1414);
    // Visits i with mod(i, 3650) below 300 lie in the last year (see the protocol figures).
    auto recentVisit = [&] { return qint64(3650) * rnd.bounded(0, 273) + rnd.bounded(81, 300); };
    // Counted once for the heading; rows added later by the timed posts are not included.
    const qint64 rows = db::Query::scalar(tr, QStringLiteral("select count(*) from polikliniktani")).toLongLong();
    out << "Examination record on 1,000,000 visits and " << rows << " diagnoses (wall time, median of " << samples
        << " runs)\n";

    // One logic object serves every figure, so each formShow replaces the visit shown before.
    clinical::FicdkodgirisLogic logic(session);
    qint64 visit = 0;
    // pick runs untimed before each sample; only formShow is measured.
    auto pick = [&] { visit = recentVisit(); };
    bench::report(out, QStringLiteral("open the record of a visit"),
                  timeIt(samples, pick, [&] { logic.formShow(visit); }));
    bench::report(out, QStringLiteral("open the record of a visit seen for the first time"),
                  timeIt(
                      samples,
                      [&] {
                          // A visit of years ago; an epikriz row a run before left is taken away untimed.
                          visit = qint64(3650) * rnd.bounded(0, 273) + rnd.bounded(2000, 3600);
                          // Here r runs from 2000 to 3599, outside recentVisit's range of 81 to
                          // 299. commitRetaining keeps tr open for the timed step.
                          db::Query::execute(tr, QStringLiteral("delete from epikriz where hastasira=:h"),
                                             {{QStringLiteral("h"), visit}});
                          tr.commitRetaining();
                      },
                      [&] { logic.formShow(visit); }));
    bench::report(out, QStringLiteral("post a final diagnosis"),
                  timeIt(
                      samples, [&] { logic.formShow(recentVisit()); },
                      [&] {
                          logic.pickDiagnosis(clinical::DiagnosisMode::Final, QStringLiteral("R51"),
                                              QStringLiteral("Baş ağrısı"));
                      }));
    bench::report(out, QStringLiteral("  of which the next diagnosis number (tmax)"),
                  timeIt(
                      samples, [&] { visit = recentVisit(); },
                      [&] {
                          // Runs the screen's next-number statement with doctor 1 for every visit,
                          // whichever doctor the visit has.
                          db::Query::scalar(tr, QString::fromLatin1(clinical::sql::kMaxIcdSira),
                                            {{QStringLiteral("hastasira"), visit}, {QStringLiteral("doktorno"), 1}});
                      }));
    qint64 sira = 0;
    bench::report(out, QStringLiteral("  a bare insert and commit of a diagnosis row"),
                  timeIt(
                      samples,
                      [&] {
                          visit = recentVisit();
                          // The next free icdsira for doctor 1 is read untimed, so the timed
                          // insert never repeats a number: a visit already holding numbers 1 and 2
                          // gets 3.
                          sira = db::Query::scalar(tr,
                                                   QStringLiteral("select coalesce(max(icdsira), 0) + 1 from "
                                                                  "polikliniktani where hastasira=:h and doktorno=1"),
                                                   {{QStringLiteral("h"), visit}})
                                     .toLongLong();
                      },
                      [&] {
                          db::Query::execute(tr,
                                             QStringLiteral("insert into polikliniktani (hastasira, icdsira, doktorno, "
                                                            "icdkod, tip, birinciltani) values (:h, :s, 1, 'R51', "
                                                            "'Kesin Tanı', 'H')"),
                                             {{QStringLiteral("h"), visit}, {QStringLiteral("s"), sira}});
                          // The commit is part of the timed step, and retaining keeps tr open for
                          // the next sample.
                          tr.commitRetaining();
                      }));
    QVariant doctor;
    bench::report(out, QStringLiteral("protocol number proposal (pronosay)"),
                  timeIt(
                      samples,
                      [&] {
                          // The visit's doctor is read untimed; after the loop, doctor keeps the
                          // value read in the last sample.
                          doctor = db::Query::scalar(
                              tr, QStringLiteral("select doktorno from hastakabul where hastasira=:h"),
                              {{QStringLiteral("h"), recentVisit()}});
                      },
                      [&] { clinical::FicdkodgirisLogic::pronosay(tr, doctor); }));
    QTemporaryDir templates;
    clinical::EpikrizPrint print(tr);
    // Uses the doctor left by the last pronosay sample, together with a newly drawn random visit.
    print.prepare(templates.path(), recentVisit(), doctor); // writes the template file once
    bench::report(out, QStringLiteral("prepare the printed epikriz (first page laid out)"),
                  timeIt(
                      samples,
                      [&] {
                          visit = recentVisit();
                          // The visit is opened untimed, so logic holds it when the timed step
                          // asks it for selectedDoctor.
                          logic.formShow(visit);
                      },
                      [&] {
                          print.prepare(templates.path(), visit, logic.selectedDoctor());
                          // The timing covers both prepare and laying out page 0.
                          print.report()->page(0); // laid out as the preview shows it
                      }));
    // Messages the scripted service collected during all the runs are printed on one line,
    // separated by |.
    if (!messages.isEmpty())
        out << "  messages: " << messages.texts().join(QStringLiteral(" | ")) << "\n";

    namespace S = clinical::sql;
    // Each of the screen's statements goes to reportPlan under its label, on the session's
    // transaction.
    const QList<std::pair<const char*, const char*>> plans{{"visit", S::kVisitSelect},
                                                           {"doctors of the visit", S::kDoctorsSelect},
                                                           {"epikriz row", S::kEpikrizSelect},
                                                           {"pronosay", S::kPronosay},
                                                           {"history", S::kHistory},
                                                           {"preliminary diagnoses", S::kPreliminarySelect},
                                                           {"final diagnoses", S::kFinalSelect},
                                                           {"next diagnosis number", S::kMaxIcdSira},
                                                           {"primary diagnoses", S::kPrimaryCount},
                                                           {"ICD lookup", S::kIcdLookup},
                                                           {"lab / x-ray lines", S::kLinesOfGroup}};
    for (const auto& [what, sql] : plans)
        bench::reportPlan(out, tr, QString::fromLatin1(what), QString::fromUtf8(sql));
}
