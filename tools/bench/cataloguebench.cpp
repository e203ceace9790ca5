/*
 * Builds a catalogue database once, with extra services, service types, doctors and districts,
 * then times catalogue screens on it. The figures are opening each screen to its first frame,
 * posting one changed row, a key typed into the services filter, and importing a generated drug
 * list. Screen figures use `timeBoth` and print wall and processor time next to a limit: 50 ms for
 * opening and filtering, 5 ms for a post. The import figure is a plain median of wall times.
 */
#include "tools/bench/cataloguebench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchtiming.h"

#include "fields.h"
#include "src/catalogues/listimport.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/catalogues/screens/fdoktor.h"
#include "src/catalogues/screens/fhizmet.h"
#include "src/catalogues/screens/fhizmettur.h"
#include "src/catalogues/screens/fhizmetturgrup.h"
#include "src/catalogues/screens/fililce.h"
#include "src/catalogues/screens/fservis.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include "tools/dbcreate/dbcreate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>
#include <functional>

namespace {

constexpr int kServices = 5000, kDoctors = 300, kDistricts = 1000, kDrugs = 25000;

void fillCatalogue(const QString& path)
{
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    // Reads the highest province and district codes so that new districts get codes above them.
    // Services are coded 'B' plus six digits, for example 'B000042'. Types 1..20 use
    // update-or-insert matching turno. Doctors are numbered 10000..10299, and districts spread
    // over provinces 1..81.
    db::Query::executeRaw(t, QStringLiteral(R"(execute block as
declare i integer = 0;
declare il integer;
declare ilce integer;
begin
  select coalesce(max(ilkod), 0) from til into :il;
  select coalesce(max(ilcekod), 0) from tilce into :ilce;
  while (i < %1) do begin
    insert into lhizmet (hizmetkod, hizmetadi, hizmetgrupkod, ozelfiyat, aktif, pasif, altturno)
      values ('B' || lpad(:i, 6, '0'), 'BENCH HİZMET ' || :i, mod(:i, 20) + 1, 10 + mod(:i, 90), '1', '0',
              mod(:i, 5) + 1);
    i = i + 1;
  end
  i = 0;
  while (i < 20) do begin
    update or insert into hizmettur (turno, turadi, turrenk) values (:i + 1, 'TÜR ' || :i, :i * 123457)
      matching (turno);
    i = i + 1;
  end
  i = 0;
  while (i < %2) do begin
    insert into tdoktor (doktorno, doktoradi, servisno, doktorunvan) values (10000 + :i, 'DOKTOR ' || :i, 1, 'Dr.');
    i = i + 1;
  end
  i = 0;
  while (i < %3) do begin
    insert into tilce (ilcekod, ilkod, ilcead) values (:ilce + :i + 1, mod(:i, 81) + 1, 'İLÇE ' || :i);
    i = i + 1;
  end
end)")
                                 .arg(kServices)
                                 .arg(kDoctors)
                                 .arg(kDistricts));
    t.commit();
    d.disconnect();
}

// A drug list of kDrugs lines with Turkish letters, as the importer reads it.
QString writeDrugFile(const QString& dir)
{
    QString path = dir + QStringLiteral("/ilaclar.csv");
    // An existing file is reused as it is; an empty path is returned if the file cannot be opened.
    if (QFileInfo::exists(path))
        return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray bytes = "ILACNO;ILACADI;SGKILACKODU;AMBALAJMIKTAR;TEKDOZMIKTAR;AKTIF;TUR\n";
    // Both %1 markers take the padded number. For i=7 the line is "8690000000007;ŞURUP İĞNE
    // ÇÖZELTİ 00000007;7;7,50;1;1;RECETE", with a decimal comma.
    for (int i = 0; i < kDrugs; ++i)
        bytes += QStringLiteral("86900%1;ŞURUP İĞNE ÇÖZELTİ %1;%2;%3,50;1;1;RECETE\n")
                     .arg(i, 8, 10, QLatin1Char('0'))
                     .arg(i)
                     .arg(i % 100)
                     .toUtf8();
    f.write(bytes);
    return path;
}

// The limit is printed for the reader; it is not compared.
void reportBoth(QTextStream& out, const QString& what, const bench::Times& t, double limitMs)
{
    out << qSetFieldWidth(46) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("wall %8.2f ms   processor %8.2f ms   (limit %.0f ms)\n", t.wallMs, t.cpuMs, limitMs);
    out.flush();
}

// Shows the screen and draws its first frame; hides it again.
void openOnce(QDialog& screen)
{
    screen.show();
    QCoreApplication::processEvents();
    // `grab` renders the widget, so the timed open includes painting its first frame.
    screen.grab();
}

} // namespace

void runCatalogueBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/catalogue.fdb");
    if (!QFileInfo::exists(path)) {
        out << "building " << path << " (5,000 services, 300 doctors, 1,000 districts) ...\n";
        out.flush();
        dbcreate::createClinicDatabase(bench::paramsFor(path), false);
        fillCatalogue(path);
    }
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    const int samples = std::max(runs, 21);
    out << "Catalogue screens (wall time, median of " << samples << " runs; " << kServices << " services, " << kDoctors
        << " doctors, " << kDistricts << " districts)\n";

    catalogues::Fhizmet fhizmet(session);
    catalogues::Fhizmettur fhizmettur(session);
    catalogues::Fhizmetturgrup fhizmetturgrup(session);
    catalogues::Fservis fservis(session);
    catalogues::Fdoktor fdoktor(session);
    catalogues::Fililce fililce(session);
    const std::pair<const char*, QDialog*> screens[] = {
        {"open Hizmet Listesi (first frame)", &fhizmet},
        {"open Hizmet Türleri (first frame)", &fhizmettur},
        {"open Hizmet Tür Grup (first frame)", &fhizmetturgrup},
        {"open Servis/Poliklinik (first frame)", &fservis},
        {"open Doktor (first frame)", &fdoktor},
        {"open İl/İlçe (first frame)", &fililce},
    };
    for (const auto& [what, screen] : screens) {
        QDialog* s = screen;
        reportBoth(out, QString::fromUtf8(what),
                   bench::timeBoth(
                       samples, [s] { s->hide(); }, [s] { openOnce(*s); }),
                   50);
        s->hide();
    }

    // One post each: a changed name, committed.
    int n = 0;
    // `n` grows across all posts, so every sample writes a name different from the stored one.
    // `row` is the dataset row that gets edited.
    const auto postOne = [&](QDialog& screen, catalogues::CatalogueGrid* grid, const QString& field, int row) {
        screen.show();
        db::Dataset& ds = grid->model()->dataset();
        return bench::timeBoth(
            samples,
            [&] {
                ds.moveTo(row);
                ds.setValue(field, QStringLiteral("DEĞİŞEN %1").arg(++n));
            },
            [&] { grid->kaydet(); });
    };
    reportBoth(out, QStringLiteral("post a service"),
               postOne(fhizmet, fhizmet.grid(), fields::LHIZMET::HIZMETADI, kServices / 2), 5);
    reportBoth(out, QStringLiteral("post a doctor"), postOne(fdoktor, fdoktor.grid(), fields::TDOKTOR::DOKTORADI, 150),
               5);
    reportBoth(out, QStringLiteral("post a clinic"), postOne(fservis, fservis.grid(), fields::TSERVIS::SERVISADI, 0),
               5);
    fililce.show();
    reportBoth(out, QStringLiteral("post a district"), postOne(fililce, fililce.ilceGrid(), fields::TILCE::ILCEAD, 0),
               5);
    // A key typed into a filter box of the services grid: every row matched and shown or hidden again.
    fhizmet.show();
    // Column 2's filter box. Each sample resets it to "hizmet 1", then the timed key appends a
    // digit cycling 0..9.
    QLineEdit* nameFilter = fhizmet.grid()->filterEdit(2);
    int typed = 0;
    reportBoth(out, QStringLiteral("filter 5,000 services by name (a key)"),
               bench::timeBoth(
                   samples, [&] { nameFilter->setText(QStringLiteral("hizmet 1")); },
                   [&] { nameFilter->setText(QStringLiteral("hizmet 1%1").arg(++typed % 10)); }),
               50);
    nameFilter->clear();
    if (!messages.isEmpty())
        out << "messages: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
    for (QDialog* s : {static_cast<QDialog*>(&fhizmet), static_cast<QDialog*>(&fdoktor),
                       static_cast<QDialog*>(&fservis), static_cast<QDialog*>(&fililce)})
        s->hide();

    // Importing 25,000 drugs into an empty drug list, one transaction.
    const QString drugs = writeDrugFile(dir);
    // At least 3 imports; for example, runs=21 gives 7.
    const int importRuns = std::max(3, runs / 3);
    std::vector<double> ms;
    int inserted = 0;
    for (int i = 0; i < importRuns; ++i) {
        // Empties and commits the drug list before each run, so every import inserts into an empty
        // table; only `importList` is timed.
        db::Query::execute(session.ses, QStringLiteral("delete from ilacliste"));
        session.ses.commitRetaining();
        QElapsedTimer t;
        t.start();
        const catalogues::ImportResult r =
            catalogues::importList(session.dbase, catalogues::ListKind::Drugs, drugs, false);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // The count printed is the last run's.
        inserted = r.inserted;
        if (!r.error.isEmpty())
            out << r.summary() << "\n";
    }
    out << qSetFieldWidth(52) << Qt::left
        << QStringLiteral("import %1 drugs from CSV (%2 inserted)").arg(kDrugs).arg(inserted) << qSetFieldWidth(0)
        << QString::asprintf("%8.0f ms (median of %d)\n", bench::median(ms), importRuns);
    out.flush();
}
