#include "patientbench.h"
#include "benchtiming.h"

#include "admission/fhastalogic.h"
#include "admission/hastadetaylogic.h"
#include "admission/hastalistelogic.h"
#include "admission/soyadlistelogic.h"
#include "core/fgirislogic.h"
#include "core/session.h"
#include "database.h"
#include "dbcreate.h"
#include "query.h"
#include "ui/messageservice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

constexpr int kPatients = 300000;

db::ConnectParams paramsFor(const QString& path)
{
    db::ConnectParams p;
    p.databaseName = path;
    p.password = QStringLiteral("plumtrees");
    return p;
}

// The admission benchmark's patients (same names, numbers and identity numbers)
// without its visits, for a run of these figures alone.
void fillPatients(const QString& path)
{
    db::Database d;
    d.connect(paramsFor(path));
    db::Transaction t(d);
    const QString surnames = QStringLiteral("decode(mod(:i, 10), 0, 'YILMAZ', 1, 'KAYA', 2, 'DEMİR', 3, 'ŞAHİN', "
                                            "4, 'ÇELİK', 5, 'YILDIZ', 6, 'ÖZTÜRK', 7, 'AYDIN', 8, 'ÖZDEMİR', 'ARSLAN')");
    const QString names = QStringLiteral("decode(mod(:i, 7), 0, 'MEHMET', 1, 'AYŞE', 2, 'MUSTAFA', 3, 'FATMA', "
                                         "4, 'ALİ', 5, 'ZEYNEP', 'HÜSEYİN')");
    for (int from = 41; from <= kPatients; from += 50000) {
        const int to = std::min(kPatients, from + 49999);
        db::Query::executeRaw(t, QStringLiteral(
            "execute block as declare i integer = %1; begin while (i <= %2) do begin "
            "insert into lhasta (hastano, hsoyad, had, htckimlik, hcinsiyet, hevtel, hil, kurumno, hgelistar) values "
            "(:i, %3, %4, lpad(mod(:i * 7919, 100000), 5, '0') || ' ' || lpad(:i, 6, '0'), "
            "iif(mod(:i, 2) = 0, 'E', 'B'), '(212)' || lpad(:i, 7, '0'), 34, 1, current_date - mod(:i, 3650)); "
            "i = i + 1; end end").arg(from).arg(to).arg(surnames, names));
        t.commitRetaining();
    }
    db::Query::executeRaw(t, QStringLiteral("update evraksira set hastanosira = %1").arg(kPatients));
    t.commit();
    d.disconnect();
}

// The rows a grid shows on its first screen.
constexpr int kScreenful = 30;

void firstScreenful(db::Dataset& ds)
{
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
    QTemporaryDir programDir;
    core::FgirisLogic giris(session, programDir.path());
    if (giris.login(path, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn) {
        out << "login failed: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
        return;
    }
    admission::FhastaLogic fhasta(session);
    fhasta.formShow();
    const int samples = std::max(runs, 21);
    QRandomGenerator rnd(4711);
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
    admission::HastaListeLogic liste(fhasta);
    liste.formShow();
    report(out, QStringLiteral("search dialog, surname prefix (first screenful)"), timeIt(samples, [&] {
        liste.setField(admission::HastaListeField::Soyad, prefixes[rnd.bounded(int(prefixes.size()))]);
    }, [&] {
        liste.ara();
        firstScreenful(liste.tliste);
        check(liste.tliste.rowCount() > 0, "search");
    }));

    const QStringList pairs = {QStringLiteral("yi"), QStringLiteral("ka"), QStringLiteral("de"),
                               QStringLiteral("ay"), QStringLiteral("ar"), QStringLiteral("öz")};
    admission::SoyadListeLogic quick(fhasta);
    QString second;
    report(out, QStringLiteral("quick surname list, second letter (first screenful)"), timeIt(samples, [&] {
        const QString pair = pairs[rnd.bounded(int(pairs.size()))];
        quick.setBuffer(QString());
        quick.keyTyped(pair.left(1));
        second = pair.mid(1);
    }, [&] {
        quick.keyTyped(second);
        firstScreenful(quick.thliste);
        check(quick.thliste.rowCount() > 0, "quick list");
    }));

    admission::HastaDetayLogic card(session);
    report(out, QStringLiteral("open the patient card"), timeIt(samples, [&] {
        card.requestPatient(rnd.bounded(1, kPatients));
    }, [&] {
        card.activated();
        check(!card.thasta.isEmpty(), "card");
    }));
}
