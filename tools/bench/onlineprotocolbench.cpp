/*
 * Times the database work of requesting and cancelling online protocol numbers on the admission
 * figures' database of 1,000,000 visits. First, topUpEpikriz gives every visit of the last year an
 * epikriz row carrying its number. Then runOnlineProtocolBench picks random recent visits and
 * times reading their data, recording a number, looking it up and clearing it. numberOf yields the
 * same eleven-digit form that the top-up writes with lpad, so the lookups by number find rows.
 */
#include "tools/bench/onlineprotocolbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchtiming.h"

#include "src/core/session.h"
#include "src/platform/db/database.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

namespace {

// The large clinic's visits are dated current_date - mod(i, 3650) on the day it
// was built: visit i with mod(i, 3650) below this lies in the last year for
// the first two months after building.
constexpr int kRecentDays = 300;

// Zero-padded to eleven digits: visit 4711 becomes "00000004711".
QString numberOf(int visit) { return QStringLiteral("%1").arg(visit, 11, 10, QLatin1Char('0')); }

// One epikriz row with a protocol number for every visit of the last year,
// added once to a database built without them.
void topUpEpikriz(const QString& path, QTextStream& out)
{
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    // Any row above visit 80 means the top-up already ran, so it happens once per database. The
    // transaction is still committed before leaving.
    if (db::Query::scalar(t, QStringLiteral("select count(*) from epikriz where hastasira > 80")).toLongLong() > 0) {
        t.commit();
        d.disconnect();
        return;
    }
    out << "  adding an epikriz row with a protocol number to every visit of the last year ...\n";
    out.flush();
    // One insert ... select covers visits 81 to 1,000,000 dated within the last 365 days. Each
    // gets fixed complaint texts and its own number padded to eleven digits.
    db::Query::executeRaw(
        t,
        QStringLiteral("insert into epikriz (hastasira, doktorno, sikayeti, hikayesi, fizikmuayene, onlineprt) "
                       "select hastasira, doktorno, 'BAŞ AĞRISI, HALSİZLİK', 'İKİ GÜNDÜR SÜREN ŞİKAYETLER', 'DOĞAL', "
                       "lpad(hastasira, 11, '0') from hastakabul where hastasira between 81 and 1000000 "
                       "and hmuatar >= current_date - 365"));
    t.commit();
    d.disconnect();
}

} // namespace

using bench::report;
using bench::timeIt;

void runOnlineProtocolBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/admission.fdb");
    if (!QFileInfo::exists(path)) {
        out << "online protocol: run the admission figures first to build " << path << "\n";
        return;
    }
    topUpEpikriz(path, out);
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    db::Transaction& tr = session.ses;
    const qint64 rows = db::Query::scalar(tr, QStringLiteral("select count(*) from epikriz")).toLongLong();
    // At least 21 samples. The fixed seed makes every run time the same sequence of visits.
    const int samples = std::max(runs, 21);
    QRandomGenerator rnd(2718);
    // 3650 times 0 to 272, plus 1 to 299, gives visits up to 993,099 whose remainder by 3650 is
    // below kRecentDays. For example, 3650*100+42 = 365042 has remainder 42.
    auto recentVisit = [&] { return 3650 * rnd.bounded(0, 273) + rnd.bounded(1, kRecentDays); };

    out << "Online protocol, database side, on 1,000,000 visits and " << rows << " epikriz rows (wall time, median of "
        << samples << " runs; service calls left out)\n";
    int visit = 0;
    // pick is passed as each figure's first callable, so the visit is chosen outside the timed
    // callable.
    auto pick = [&] { visit = recentVisit(); };
    report(out, QStringLiteral("protocol request: visit data (tonlineprt)"),
           timeIt(samples, pick, [&] { onlineprotocol::readVisitData(tr, visit); }));
    report(out, QStringLiteral("protocol request: recording the number"), timeIt(samples, pick, [&] {
               onlineprotocol::onlineProtokolYaz(tr, visit, numberOf(visit), QStringLiteral("EKLE"));
           }));
    report(out, QStringLiteral("protocol request: visit data and recording"), timeIt(samples, pick, [&] {
               onlineprotocol::readVisitData(tr, visit);
               onlineprotocol::onlineProtokolYaz(tr, visit, numberOf(visit), QStringLiteral("EKLE"));
           }));
    report(out, QStringLiteral("protocol cancel: visits holding the number"), timeIt(samples, pick, [&] {
               db::Query::scalar(tr, QStringLiteral("select hastasira from epikriz where onlineprt = :no"),
                                 {{QStringLiteral("no"), numberOf(visit)}});
           }));
    report(out, QStringLiteral("protocol cancel: finding and clearing the local record"),
           timeIt(
               samples,
               [&] {
                   // Each cancel sample records the number first, so the clear always has a record
                   // to find.
                   visit = recentVisit();
                   onlineprotocol::onlineProtokolYaz(tr, visit, numberOf(visit), QStringLiteral("EKLE"));
               },
               [&] { onlineprotocol::clearLocalRecord(tr, QString::number(visit), numberOf(visit)); }));
    // Each cancel's number was recorded again before the next; the last one is too.
    onlineprotocol::onlineProtokolYaz(tr, visit, numberOf(visit), QStringLiteral("EKLE"));
}
