// The visit list, the patient-visits window, the patient lists and the two
// service reports on a real clinic database: filters as tables of cases, the
// report sums against a small fixture worked out by hand, the workbooks read
// back by programs that are not ours, the printed list as PDF text and the
// protocol run over every listed visit against the local HTTPS test service.
#include "tests/admission/clinic.h"
#include "tests/onlineprotocol/soaptestservice.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/lists/fhastagelislistelogic.h"
#include "src/lists/fhastagelislogic.h"
#include "src/lists/fhastakayitlogic.h"
#include "src/lists/fhizmethastaraporlogic.h"
#include "src/lists/fhizmetraporlogic.h"
#include "src/lists/screens/fhastagelisliste.h"
#include "src/lists/screens/fhastakayit.h"
#include "src/lists/screens/fhizmethastarapor.h"
#include "src/lists/screens/fhizmetrapor.h"
#include "src/lists/screens/listscreens.h"
#include "src/lists/screens/servicegroupbox.h"
#include "src/lists/screens/servicereportfields.h"
#include "src/lists/servicegrouping.h"
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/screenregistry.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lists;

namespace {

// Namespace of the test SOAP service; it is written into the settings and substituted for NS in
// the recorded replies, so the two always agree.
const QString kNs = QStringLiteral("http://test.orvelta/onlineprotokol/");
// The fixture's days lie past the demo data, so a date range sees only them.
const QDate kDay(2031, 3, 15);

// A column of every row of a dataset, in order.
QList<qint64> column(db::Dataset& ds, const QString& field)
{
    // An unopened dataset gives an empty list instead of failing.
    QList<qint64> out;
    if (!ds.isOpen())
        return out;
    // fetchAll reads every block, so the list covers all rows and not only the first block
    // fetched.
    ds.fetchAll();
    const int col = ds.fieldIndex(field);
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.valueAt(r, col).toLongLong();
    return out;
}

// Runs a program, bounded in time; its standard output.
QByteArray run(const QString& program, const QStringList& args, int seconds = 120)
{
    // Standard error is not read; only standard output is returned.
    QProcess p;
    p.start(program, args);
    // On a timeout the program is killed and nothing is returned, so a caller never gets half an
    // output.
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return p.readAllStandardOutput();
}

// The cells of a workbook as openpyxl reads them: one line per row, cells
// joined by '|', each "type:value" (s text, n number, - empty).
QStringList workbookCells(const QString& xlsx)
{
    // Runs with the workbook path as its first argument; each cell prints as s:text, n:repr of a
    // number, or - for empty, and a row's cells are joined with '|'.
    const QString script = QStringLiteral("import sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                          "for row in ws.iter_rows():\n"
                                          "    out = []\n"
                                          "    for c in row:\n"
                                          "        v = c.value\n"
                                          "        if v is None: out.append('-')\n"
                                          "        elif isinstance(v, str): out.append('s:' + v)\n"
                                          "        else: out.append('n:' + repr(v))\n"
                                          "    print('|'.join(out))\n");
    // The script is passed inline with -c, so no file needs to be written.
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, xlsx});
    // Empty lines are dropped, so the trailing newline adds no row; a row of empty cells still
    // prints as dashes and is kept.
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The .xls workbook opened by LibreOffice and saved as .xlsx beside it.
QString throughLibreOffice(const QString& xls)
{
    // The converted file is written next to the source, and LibreOffice's profile is kept in its
    // own lo folder inside that directory.
    const QString dir = QFileInfo(xls).absolutePath();
    // A user profile of its own under the output directory stops this headless LibreOffice from
    // using or locking the desktop user's profile.
    run(QStringLiteral("soffice"),
        {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + dir + QStringLiteral("/lo"),
         QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir, xls},
        180);
    // Returns where the conversion writes, the same base name with .xlsx: /tmp/x/hastalar.xls
    // gives /tmp/x/hastalar.xlsx.
    return dir + QLatin1Char('/') + QFileInfo(xls).completeBaseName() + QStringLiteral(".xlsx");
}

// A null amount prints "null" (for example a service with no catalogue price); any other value
// prints as the decimal's text.
QString decimalText(const QVariant& v) { return v.isNull() ? QStringLiteral("null") : ui::toDecimal(v).toString(); }

} // namespace

// Tests of the list screens and their logic classes, run on a shared fixture database or on a new
// database per case.
class TestLists : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QString m_shared; // one database for the read-only cases
    // Holds the PDF and the online-protocol settings file written by the tests.
    QTemporaryDir m_dir;

    // The visits of the visit-list fixture, by name.
    QHash<QString, qint64> v;
    // Maps each fixture name to its patient number, which the "#name" filters resolve against.
    QHash<QString, qint64> patientOf;

    // Creates one patient and one visit per row, dated daysBefore days before kDay; rows with
    // lineServis also get a detail line in that clinic.
    void buildVisitFixture(db::Transaction& tr)
    {
        // lineServis is the clinic of the optional detail line; randevu is an appointment time,
        // and an empty one stores null.
        struct Row {
            const char* name;
            QString soyad, ad, tc;
            int daysBefore, servis;
            QVariant lineServis;
            QString randevu;
        };
        // Only "cam" has an appointment time, which is what makes its row highlighted; "celik" has
        // visit clinic 1 but a line in clinic 2, the case for filtering by line clinic.
        const Row rows[] = {
            {"celik", "ÖZÇELİK", "ŞULE", "11111 111111", 40, 1, 2, {}},
            {"cam", "ÖZÇAM", "AHMET", "22222 222222", 10, 1, {}, "10:30"},
            {"oneil", "O'NEİL", "İPEK", "33333 333333", 10, 2, 2, {}},
            {"ozturk", "ÖZTÜRKİ", "ÇAĞLA", "44444 444444", 0, 1, {}, {}},
            {"cam2", "ÖZÇAMLI", "ZEKİ", "55555 555555", 40, 3, {}, {}},
        };
        for (const Row& r : rows) {
            // The identity number is stored on the patient and copied onto the visit, where the
            // visit list reads it.
            const qint64 p = build::patient(tr, r.soyad, r.ad, {{"HTCKIMLIK", r.tc}});
            const qint64 s = build::visit(tr, p,
                                          {{"HSOYAD", r.soyad},
                                           {"HAD", r.ad},
                                           {"HTCKIMLIK", r.tc},
                                           {"HMUATAR", kDay.addDays(-r.daysBefore)},
                                           {"SERVISNO", r.servis},
                                           {"RANDEVUSAAT", r.randevu.isEmpty() ? QVariant() : r.randevu}});
            // The row-initialiser {} leaves lineServis null, so only "celik" and "oneil" get a
            // line.
            if (!r.lineServis.isNull()) {
                const qint64 line = build::line(tr, s, 10);
                db::Query::execute(tr, "update hastakabuldetay set servisno = :s where hdetayno = :d",
                                   {{"s", r.lineServis}, {"d", line}});
                // Commits the line's clinic but keeps the transaction open for the next row.
                tr.commitRetaining();
            }
            v.insert(r.name, s);
            patientOf.insert(r.name, p);
        }
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        // The name of the shared database; the read-only cases each open their own Clinic on it.
        m_shared = m_db->fresh().databaseName;
        Clinic c(m_shared);
        // The visit fixture lives in the shared database, so every visit-list case sees the same
        // five visits.
        buildVisitFixture(c.session.ses);
    }

    // ------------------------------------------------------------ visit list

    void visitListFilters_data()
    {
        // Keys match the VisitFilter fields; "@name" and "#name" values are turned into real
        // numbers by the test.
        QTest::addColumn<QVariantMap>("filter");
        QTest::addColumn<QStringList>("expected"); // visit names in the list's order
        const QDate d40 = kDay.addDays(-40), d10 = kDay.addDays(-10);
        // "ÖZÇ" matches ÖZÇAM, ÖZÇAMLI and ÖZÇELİK but not ÖZTÜRKİ, and they are listed by surname
        // in that order.
        QTest::newRow("surname prefix with Turkish letters, by surname")
            << QVariantMap{{"soyad", "ÖZÇ"}} << QStringList{"cam", "cam2", "celik"};
        QTest::newRow("surname and name, by name") << QVariantMap{{"soyad", "ÖZÇ"}, {"ad", "Z"}} << QStringList{"cam2"};
        QTest::newRow("apostrophe searched as typed") << QVariantMap{{"soyad", "O'N"}} << QStringList{"oneil"};
        QTest::newRow("identity number") << QVariantMap{{"tcno", "33333 333333"}} << QStringList{"oneil"};
        // The visit number of "oneil", resolved from "@oneil" when the test runs.
        QTest::newRow("visit number") << QVariantMap{{"prtno", "@oneil"}} << QStringList{"oneil"};
        // A visit number of 0 is ignored, leaving only the surname: "ÖZÇA" matches ÖZÇAM and
        // ÖZÇAMLI.
        QTest::newRow("visit number 0 adds nothing")
            << QVariantMap{{"prtno", "0"}, {"soyad", "ÖZÇA"}} << QStringList{"cam", "cam2"};
        QTest::newRow("visit number of letters adds nothing")
            << QVariantMap{{"prtno", "AB"}, {"soyad", "ÖZÇA"}} << QStringList{"cam", "cam2"};
        QTest::newRow("patient number") << QVariantMap{{"hno", "#celik"}} << QStringList{"celik"};
        // With only a start date, the list keeps just that day: both visits ten days before kDay.
        QTest::newRow("from date alone is that day, newest first")
            << QVariantMap{{"tar1", d10}} << QStringList{"oneil", "cam"};
        // From 40 days before kDay to kDay: ozturk (day 0), then the two 10-day visits, then the
        // two 40-day visits.
        QTest::newRow("date range, newest first")
            << QVariantMap{{"tar1", d40}, {"tar2", kDay}} << QStringList{"ozturk", "oneil", "cam", "cam2", "celik"};
        // An end date with no start is ignored, so only the surname selects.
        QTest::newRow("to date alone adds nothing")
            << QVariantMap{{"tar2", d10}, {"soyad", "ÖZTÜRKİ"}} << QStringList{"ozturk"};
        // Clinic 2 matches oneil (visit and line in 2) and celik (visit in 1, line in 2); cam2's
        // visit in clinic 3 has no line and is left out.
        QTest::newRow("clinic of a service line, not of the visit")
            << QVariantMap{{"poliklinik", 2}, {"tar1", d40}, {"tar2", kDay}} << QStringList{"oneil", "celik"};
        // The surname sets the order here: cam (10 days), cam2 and celik (40 days) come in surname
        // order, not newest first.
        QTest::newRow("combined: surname and range")
            << QVariantMap{{"soyad", "ÖZÇ"}, {"tar1", d40}, {"tar2", d10}} << QStringList{"cam", "cam2", "celik"};
        QTest::newRow("nobody") << QVariantMap{{"soyad", "ZQX"}} << QStringList{};
    }
    void visitListFilters()
    {
        QFETCH(QVariantMap, filter);
        QFETCH(QStringList, expected);
        Clinic c(m_shared);
        // formShow puts today into both dates; temizle clears them, so each case starts with only
        // its own filter.
        FhastagelislisteLogic logic(c.session);
        logic.formShow();
        logic.temizle();
        VisitFilter& f = logic.filter;
        // "@name" is that visit's number, "#name" its patient's.
        auto value = [&](const QString& key) {
            QString text = filter.value(key).toString();
            if (text.startsWith('@'))
                return QString::number(v.value(text.mid(1)));
            if (text.startsWith('#'))
                return QString::number(patientOf.value(text.mid(1)));
            return text;
        };
        f.hno = value("hno");
        f.prtno = value("prtno");
        f.tcno = value("tcno");
        f.soyad = value("soyad");
        f.ad = value("ad");
        // An absent key gives an invalid QVariant and an absent date gives a null QDate, both
        // meaning no filter.
        f.poliklinik = filter.value("poliklinik");
        f.tar1 = filter.value("tar1").toDate();
        f.tar2 = filter.value("tar2").toDate();
        // If the search is refused, the message the user would have seen goes into the failure
        // output.
        QVERIFY2(logic.bul(), qPrintable(c.msg.texts().join('|')));
        QList<qint64> want;
        for (const QString& n : expected)
            want << v.value(n);
        // The visit numbers are compared in the list's order, so both the filter and the sort are
        // checked.
        QCOMPARE(column(logic.thastagelisliste, "HASTASIRA"), want);
        QVERIFY(c.msg.isEmpty());
    }

    void visitListRefusesBeforeQuerying_data()
    {
        QTest::addColumn<QString>("hno");
        QTest::addColumn<QDate>("tar1");
        QTest::addColumn<QDate>("tar2");
        QTest::addColumn<QString>("message");
        // A patient number must be digits only.
        QTest::newRow("letters in the patient number")
            << "12A" << QDate() << QDate() << "\"H. Kayıt No\" yalnız rakamlardan oluşmalıdır.";
        // The message shows both dates as dd.MM.yyyy, end date first.
        QTest::newRow("end before start") << "" << kDay << kDay.addDays(-1)
                                          << "Bitiş tarihi (14.03.2031) başlangıç tarihinden (15.03.2031) önce olamaz. "
                                             "Lütfen tarihleri düzeltiniz.";
    }
    void visitListRefusesBeforeQuerying()
    {
        QFETCH(QString, hno);
        QFETCH(QDate, tar1);
        QFETCH(QDate, tar2);
        QFETCH(QString, message);
        Clinic c(m_shared);
        FhastagelislisteLogic logic(c.session);
        logic.formShow();
        logic.temizle();
        // A valid search first fills the list with three rows, so the test can show the refused
        // search leaves them in place.
        logic.filter.soyad = "ÖZÇ";
        QVERIFY(logic.bul());
        logic.filter.hno = hno;
        logic.filter.tar1 = tar1;
        logic.filter.tar2 = tar2;
        // The bad filter is refused before any query runs.
        QVERIFY(!logic.bul());
        // Exactly one message, with this exact text.
        QCOMPARE(c.msg.texts(), QStringList{message});
        // The list shown before stays as it was.
        QCOMPARE(logic.thastagelisliste.rowCount(), 3);
    }

    // Opening and "Bul" lists today's visits; "Temizle" then "Bul" every visit, newest first.
    void visitListOpensOnTodayAndClearedListsEverything()
    {
        Clinic c(m_shared);
        FhastagelislisteLogic logic(c.session);
        logic.formShow();
        // Opening the screen puts today in both dates, and the list stays empty until "Bul".
        QCOMPARE(logic.filter.tar1, QDate::currentDate());
        QCOMPARE(logic.filter.tar2, QDate::currentDate());
        QVERIFY(logic.thastagelisliste.isEmpty());
        // After clearing, "Bul" runs with no filter at all and lists every visit.
        logic.temizle();
        QVERIFY(logic.bul());
        // Only the first block is read: the list shows at once however long it is.
        QVERIFY(logic.thastagelisliste.canFetchMore() || logic.thastagelisliste.rowCount() < 100);
        // ozturk is the newest visit of all, since the fixture's dates lie after the demo data.
        QCOMPARE(logic.thastagelisliste.valueAt(0, logic.thastagelisliste.fieldIndex("HASTASIRA")).toLongLong(),
                 v.value("ozturk"));
        const QList<qint64> all = column(logic.thastagelisliste, "HASTASIRA");
        // After all blocks are fetched, the list holds every visit in the table.
        QCOMPARE(all.size(), c.scalar("select count(*) from hastakabul").toInt());
        QList<QDate> dates;
        for (int r = 0; r < logic.thastagelisliste.rowCount(); ++r)
            dates << logic.thastagelisliste.valueAt(r, logic.thastagelisliste.fieldIndex("HMUATAR")).toDate();
        // Checking the reversed range for ascending order means the dates in list order never
        // increase.
        QVERIFY(std::is_sorted(dates.rbegin(), dates.rend()));
    }

    // The screen: a visit with an appointment time is drawn highlighted, the
    // count follows the rows read, the printed list carries the rows as text.
    void visitListScreenHighlightsAndPrints()
    {
        Clinic c(m_shared);
        ui::ScreenRegistry screens;
        // Both registrations are needed, because the list screen is found through the same
        // registry as the admission screens.
        admission::registerAdmissionScreens(screens, c.session);
        registerListScreens(screens, c.session);
        auto* f = screens.screenAs<Fhastagelisliste>("fhastagelisliste");
        QVERIFY(f);
        f->show();
        // Clearing first drops the default of today, which none of the fixture dates match.
        f->temizleButton()->click();
        qobject_cast<QLineEdit*>(f->editor("soyad"))->setText("ÖZÇ");
        f->bulButton()->click();
        ui::DatasetModel* model = f->grid()->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(f->countLabel()->text(), QString("Listelenen: 3 geliş"));
        // Row 0 is ÖZÇAM AHMET with an appointment time.
        QCOMPARE(model->index(0, 4).data().toString(), QString("AHMET"));
        // The appointment time gives row 0 this background colour; a row without one has no
        // background colour at all.
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 255));
        QVERIFY(!model->index(1, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
        // No fixture visit has an online protocol number, so that column is empty.
        QCOMPARE(model->index(0, Fhastagelisliste::kOnlinePrtColumn).data().toString(), QString());

        // The printed list, written as PDF and read back as text.
        std::unique_ptr<report::MemoryTable> rows = f->logic().printRows({});
        QVERIFY(rows);
        // The firm's record is given as a second source, so the report header can print its title.
        report::DatasetTable firma(c.session.fveriler.tfirma);
        report::DataSources sources;
        sources.add("thastagelisliste", rows.get());
        sources.add("firma", &firma);
        report::PreparedReport r(FhastagelislisteLogic::printLayout(), sources);
        // Pages are laid out before the PDF is written.
        r.prepare();
        const QString pdf = m_dir.filePath("gelisler.pdf");
        QString error;
        QVERIFY2(report::writePdf(r, pdf, &error), qPrintable(error));
        // -layout keeps the columns in order, and "-" sends the text to standard output.
        const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
        const QString unvan = c.session.fveriler.tfirma.value("UNVAN").toString();
        QVERIFY2(text.contains(unvan), qPrintable(text));
        // Column headers, a surname, a given name, the date of celik's visit and the page footer
        // must all appear.
        for (const QString& expected : {QString("No"), QString("Pol/Servis"), QString("Karne No"), QString("ÖZÇAM"),
                                        QString("ŞULE"), kDay.addDays(-40).toString("dd.MM.yyyy"), QString("Sayfa 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
        f->close();
    }

    // ----------------------------------------------------- patient-visits window

    void patientVisitsListInOrderAndLoadBack()
    {
        // A new database, so the patient has only the three visits made here.
        Clinic c(m_db->fresh().databaseName);
        db::Transaction& tr = c.session.ses;
        // The three visits are made in this order, so their numbers rise from a to d.
        const qint64 p = build::patient(tr, "ÜÇGÜL", "İLKER");
        const qint64 a = build::visit(tr, p), b = build::visit(tr, p), d = build::visit(tr, p);
        // The second visit is loaded into the admission screen before the window opens.
        c.fhasta->loadVisit(b);
        FhastagelisLogic logic(*c.fhasta);
        logic.formShow();
        // The window lists the patient's visits with the oldest first.
        QCOMPARE(column(logic.tgelis, "HASTASIRA"), (QList<qint64>{a, b, d}));
        // The current row starts on the visit loaded in the admission screen.
        QCOMPARE(logic.tgelis.value("HASTASIRA").toLongLong(), b);
        // Moving to the third row and loading it back shows visit d in the admission screen.
        logic.tgelis.moveTo(2);
        QVERIFY(logic.loadIntoAdmission());
        QCOMPARE(c.fhasta->visit("HASTASIRA").toLongLong(), d);
    }

    // --------------------------------------------------------- protocol numbers

    void protocolForEveryListedVisitGoesOnPastARefusal()
    {
        SoapTestService service;
        // A service that cannot start shows its setup error.
        QVERIFY2(service.isReady(), qPrintable(service.setupError()));
        QVERIFY(service.start());
        service.setNamespace(kNs);
        // The settings point to the local service and trust its certificate; saving them and
        // setting the file makes the protocol code read them.
        onlineprotocol::OnlineProtocolSettings s;
        s.address = QUrl(service.url());
        s.ns = kNs;
        s.extraCaFile = service.certificateFile();
        s.timeoutSeconds = 20;
        const QString ini = m_dir.filePath("orvelta.ini");
        s.save(ini);
        onlineprotocol::OnlineProtocolSettings::setFile(ini);

        Clinic c(m_db->fresh().databaseName);
        db::Transaction& tr = c.session.ses;
        // The firm's service credentials and institution code, which a protocol request needs.
        db::Query::execute(tr, "update FIRMA set SAGNETKULLANICI = 'tesis.kullanici', SAGNETPRTSIFRE = 'x', "
                               "SBAGLIKURUMKOD = 11068");
        tr.commitRetaining();
        // The session's firm data is read again so it picks up the new credentials.
        c.session.fveriler.reloadAtLogin();
        QList<qint64> visits;
        // Four visits with the same identity number, time and date, differing only in name and
        // surname.
        for (const char* ad : {"A", "B", "C", "D"}) {
            const qint64 p = build::patient(tr, QStringLiteral("PROTOKOLOĞLU") + ad, ad);
            visits << build::visit(
                tr, p,
                {{"HAD", ad}, {"HTCKIMLIK", "78698 555812"}, {"SAAT", "09:30"}, {"HMUATAR", QDate(2024, 5, 17)}});
        }
        // The third visit holds a number already.
        onlineprotocol::onlineProtokolYaz(tr, int(visits[2]), "24051700999", "EKLE");
        auto reply = [](const QString& name) {
            return SoapTestService::recorded(QStringLiteral(ORVELTA_SOAP_REPLIES_DIR "/") + name, {{"NS", kNs}});
        };
        // Six replies in call order, two per visit that is asked: an empty list then a number for
        // A, an empty list then a refusal for B, skipping C, and an empty list then a number for
        // D.
        service.enqueue(reply("protokol_listesi_empty.xml"));
        service.enqueue(reply("protokol_ver_ok.xml").replace("24051700123", "24051700001"));
        service.enqueue(reply("protokol_listesi_empty.xml"));
        service.enqueue(reply("protokol_ver_refused.xml"));
        service.enqueue(reply("protokol_listesi_empty.xml"));
        service.enqueue(reply("protokol_ver_ok.xml").replace("24051700123", "24051700004"));

        FhastagelislisteLogic logic(c.session);
        logic.formShow();
        logic.temizle();
        logic.filter.soyad = "PROTOKOLOĞLU";
        QVERIFY(logic.bul());
        QList<int> asked;
        // Progress calls always answer true, so the run is never stopped.
        const BulkProtocolResult r = logic.protocolForAll(nullptr, [&](int done, int) {
            asked << done;
            return true;
        });
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Two numbers taken, one already held and one refused; the refused entry starts with that
        // visit's number.
        QCOMPARE(r.taken, 2);
        QCOMPARE(r.held, 1);
        QCOMPARE(r.refused.size(), 1);
        QVERIFY2(r.refused[0].startsWith(QString::number(visits[1]) + ": Vatandaş TC kimlik numarası geçersiz"),
                 qPrintable(r.refused[0]));
        // All six replies were used up, so no visit was asked twice and C was not asked.
        QCOMPARE(service.queued(), 0);
        // The list was read again: every visit that got a number shows it.
        QStringList numbers;
        // Fetching all rows lets locate find every visit, whatever the block size.
        logic.thastagelisliste.fetchAll();
        for (qint64 visit : visits) {
            QVERIFY(logic.thastagelisliste.locate("HASTASIRA", visit));
            numbers << logic.thastagelisliste.value(kOnlinePrt).toString();
        }
        // B has no number, and C keeps the number written before the run.
        QCOMPARE(numbers, (QStringList{"24051700001", "", "24051700999", "24051700004"}));
        // The summary gives the three counts and the reason for the refusal.
        const QString summary = FhastagelislisteLogic::summary(r);
        QVERIFY2(summary.contains("Alınan protokol: 2") && summary.contains("Önceden alınmış: 1")
                     && summary.contains("Alınamayan: 1") && summary.contains("geçersiz"),
                 qPrintable(summary));

        // One visit with a number: refused without asking the service.
        service.clearRequests();
        // Row 0 holds a visit that already has a number, so the call is refused before any request
        // is sent.
        QVERIFY(!logic.protocolForRow(0));
        QCOMPARE(c.msg.last().text, QString("Daha Önceden Bu Hastaya Online Protokol Alınmıştır. Önceki Silinmeden "
                                            "Yenisi Alınamaz!"));
        // No request reached the service.
        QVERIFY(service.requests().isEmpty());
    }

    // ------------------------------------------------------------ patient lists

    void patientListFilters_data()
    {
        // Given names, in the order the list shows them.
        QTest::addColumn<QVariantMap>("filter");
        QTest::addColumn<QStringList>("expected"); // given names in the list's order
        // "ŞİŞ" matches ŞİŞÇİ, ŞİŞMAN and ŞİŞMANOĞLU, sorted by surname with Ç before M; BAŞKA
        // does not match.
        QTest::newRow("surname prefix, Turkish letters, by surname")
            << QVariantMap{{"soyad", "ŞİŞ"}} << QStringList{"OĞUZ", "ÇİĞDEM", "İSMAİL"};
        QTest::newRow("surname and name, by name")
            << QVariantMap{{"soyad", "ŞİŞ"}, {"ad", "İ"}} << QStringList{"İSMAİL"};
        QTest::newRow("identity number") << QVariantMap{{"tcno", "90000 000002"}} << QStringList{"İSMAİL"};
        QTest::newRow("registry number") << QVariantMap{{"sicil", "S-77"}} << QStringList{"OĞUZ"};
        // A series number with an apostrophe is searched as typed.
        QTest::newRow("series number") << QVariantMap{{"seri", "K'9"}} << QStringList{"ÇİĞDEM"};
        QTest::newRow("institution") << QVariantMap{{"kurum", 902}} << QStringList{"İSMAİL"};
        // Group 90 holds institutions 901 and 902, which are ÇİĞDEM's and İSMAİL's.
        QTest::newRow("institution group, with surname")
            << QVariantMap{{"kurumgrup", 90}, {"soyad", "ŞİŞ"}} << QStringList{"ÇİĞDEM", "İSMAİL"};
        // Group 91 holds only 903, BAŞKA OĞUZ's institution; ŞİŞÇİ OĞUZ has no institution and
        // does not match.
        QTest::newRow("institution group alone") << QVariantMap{{"kurumgrup", 91}} << QStringList{"OĞUZ"};
        // Institution 903 belongs to BAŞKA, who does not match "ŞİŞ", so no patient is left.
        QTest::newRow("nobody") << QVariantMap{{"soyad", "ŞİŞ"}, {"kurum", 903}, {"ad", "Ç"}} << QStringList{};
    }
    void patientListFilters()
    {
        QFETCH(QVariantMap, filter);
        QFETCH(QStringList, expected);
        // Each row gets a new database with only the four fixture patients added.
        Clinic c(m_db->fresh().databaseName);
        patientFixture(c);
        FhastakayitLogic logic(c.session);
        logic.formShow();
        PatientFilter& f = logic.filter;
        f.hno = filter.value("hno").toString();
        f.tcno = filter.value("tcno").toString();
        f.soyad = filter.value("soyad").toString();
        f.ad = filter.value("ad").toString();
        f.sicil = filter.value("sicil").toString();
        f.seri = filter.value("seri").toString();
        f.kurum = filter.value("kurum");
        f.kurumgrup = filter.value("kurumgrup");
        QVERIFY(logic.bul());
        QStringList names;
        logic.thasta.fetchAll();
        for (int r = 0; r < logic.thasta.rowCount(); ++r)
            names << logic.thasta.valueAt(r, logic.thasta.fieldIndex("HAD")).toString();
        // Only this row's filter gives no order, so its names are sorted before comparing.
        if (filter.size() == 1 && filter.contains("kurumgrup"))
            names.sort(); // no order asked for
        QCOMPARE(names, expected);
    }

    // The workbook of the patient list, read back cell by cell: the header row,
    // text cells only, Turkish letters, an empty institution cell. Once as
    // .xls opened by LibreOffice, once as .xlsx read by openpyxl.
    void patientListExportReadBack_data()
    {
        QTest::addColumn<int>("kind");
        // Two data rows, one for each kind of spreadsheet the list writes.
        QTest::newRow("xml workbook (.xls)") << int(report::SpreadsheetKind::XmlWorkbook);
        QTest::newRow(".xlsx") << int(report::SpreadsheetKind::Xlsx);
    }
    void patientListExportReadBack()
    {
        QFETCH(int, kind);
        Clinic c(m_db->fresh().databaseName);
        patientFixture(c);
        ui::ScreenRegistry screens;
        Fhastakayit f(c.session, screens);
        QTemporaryDir out;
        // A kind of 0 takes .xls and any other .xlsx, which matches the two data rows while
        // XmlWorkbook is the enum's zero value.
        const QString path = out.filePath(kind ? "hastalar.xlsx" : "hastalar.xls");
        // Stands in for the save dialog and returns the temporary path and the kind for this row.
        f.chooser = [&](QWidget*, const QString& name) {
            // QCOMPARE returns from the function it is in, and this chooser must return an
            // ExportTarget, so the check runs inside a void lambda called at once.
            [&] { QCOMPARE(name, QString("Hasta Listesi")); }();
            return ExportTarget{path, report::SpreadsheetKind(kind)};
        };
        f.show();
        qobject_cast<QLineEdit*>(f.editor("soyad"))->setText("ŞİŞ");
        f.bulButton()->click();
        // The next question, whether to open the file, is answered Cancel, so no viewer is
        // started.
        c.msg.answerNext(ui::MessageAnswer::Cancel); // do not open the file
        f.excelButton()->click();
        // The question about opening the file is the only message shown.
        QCOMPARE(c.msg.texts().size(), 1);
        QVERIFY2(c.msg.last().text.contains("Dosya açılsın mı?"), qPrintable(c.msg.last().text));
        QVERIFY(QFile::exists(path));
        // The .xls is converted by LibreOffice first, since openpyxl reads only .xlsx.
        const QString readable = kind ? path : throughLibreOffice(path);
        const QStringList cells = workbookCells(readable);
        // Every cell is text, so the dates and the phone number "0012" keep their form and their
        // leading zeros; a missing value is an empty cell.
        QCOMPARE(cells, (QStringList{
                            "s:ADI|s:SOYADI|s:BABA ADI|s:DOĞ TAR.|s:KURUM|s:EV TEL|s:CEP TEL",
                            "s:OĞUZ|s:ŞİŞÇİ|-|-|-|-|-",
                            "s:ÇİĞDEM|s:ŞİŞMAN|s:ĞÜLTEKİN|s:01.02.1980|s:İLK KURUM|s:(212)5551234|s:0012",
                            "s:İSMAİL|s:ŞİŞMANOĞLU|-|-|s:İKİNCİ KURUM|-|-",
                        }));
        f.close();
    }

    // A stopped export leaves no file behind, a half-written one neither.
    void patientListExportStoppedLeavesNoFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("xml workbook (.xls)") << int(report::SpreadsheetKind::XmlWorkbook);
        QTest::newRow(".xlsx") << int(report::SpreadsheetKind::Xlsx);
    }
    void patientListExportStoppedLeavesNoFile()
    {
        QFETCH(int, kind);
        // The shared database, where a cleared search lists every patient, so there are rows to
        // export.
        Clinic c(m_shared);
        FhastakayitLogic logic(c.session);
        logic.formShow();
        logic.temizle();
        QVERIFY(logic.bul());
        QTemporaryDir out;
        const QString path = out.filePath(kind ? "tum.xlsx" : "tum.xls");
        QString error, detail;
        int calls = 0;
        // Stopped once the file is open and its header written.
        const bool ok = logic.exportTo(
            path, report::SpreadsheetKind(kind),
            [&](int, int) {
                ++calls;
                return false;
            },
            &error, &detail);
        QVERIFY(!ok);
        // The export stops at the first check and calls back no more.
        QCOMPARE(calls, 1);
        QCOMPARE(error, report::exportCancelledText());
        // The directory is empty, so the stopped export left neither a finished file nor a partial
        // one.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    // ---------------------------------------------------------- service reports

    void serviceReportSums_data()
    {
        QTest::addColumn<QVariantMap>("filter");
        // Each expected row is code, name, institution quantity, institution amount, cash-desk
        // quantity, cash-desk amount and possible amount, the last being 12.5 times both
        // quantities: 12.5 × (3 + 5) = 100 for TSR1 here.
        QTest::addColumn<QStringList>("expected"); // code|name|kurumadet|kurumfiyat|vezneadet|veznefiyat|olasi
        QTest::addColumn<QString>("title");
        const QDate from(2031, 3, 1), to(2031, 3, 31);
        QTest::newRow("range") << QVariantMap{{"tar1", from}, {"tar2", to}}
                               << QStringList{"TSR1|MUAYENE DENEME|3|140.125|5|125.750|100.000",
                                              "TSR2|FİLM|1|10.000|1|5.000|null"}
                               << "01.03.2031 - 31.03.2031 TARİHLER ARASI HİZMET RAPORU";
        QTest::newRow("from date alone is that day")
            << QVariantMap{{"tar1", from}}
            << QStringList{"TSR1|MUAYENE DENEME|1|100.125|2|50.500|37.500", "TSR2|FİLM|1|10.000|1|5.000|null"}
            << "01.03.2031 TARİHLİ HİZMET RAPORU";
        // Only the line the fixture marks as an operation, FİLM with group code 4, is left.
        QTest::newRow("operations only") << QVariantMap{{"tar1", from}, {"tar2", to}, {"ameliyat", true}}
                                         << QStringList{"TSR2|FİLM|1|10.000|1|5.000|null"}
                                         << "01.03.2031 - 31.03.2031 TARİHLER ARASI HİZMET RAPORU";
        // Service type 92 is TSR1's second type, and with no dates the April line adds 1 to the
        // cash-desk count: 6 and 126.75.
        QTest::newRow("service group type, as the second group")
            << QVariantMap{{"tur", 92}, {"hizmet", "TSR1"}}
            << QStringList{"TSR1|MUAYENE DENEME|3|140.125|6|126.750|112.500"} << "HİZMET RAPORU";
        // The clinic matched is the visit's: every line is stored with clinic 1, and only visit B
        // is in clinic 3.
        QTest::newRow("clinic of the visit") << QVariantMap{{"pol", 3}, {"tar1", from}, {"tar2", to}}
                                             << QStringList{"TSR1|MUAYENE DENEME|2|40.000|3|75.250|62.500"}
                                             << "01.03.2031 - 31.03.2031 TARİHLER ARASI HİZMET RAPORU";
        // An end date alone is ignored, so visit A's April line counts too: cash desk 2 + 1 = 3,
        // 50.5 + 1 = 51.5, possible 12.5 × 4 = 50.
        QTest::newRow("institution group of the visit")
            << QVariantMap{{"kurumgrup", 93}, {"tar2", to}}
            << QStringList{"TSR1|MUAYENE DENEME|1|100.125|3|51.500|50.000", "TSR2|FİLM|1|10.000|1|5.000|null"}
            << "HİZMET RAPORU";
    }
    void serviceReportSums()
    {
        QFETCH(QVariantMap, filter);
        QFETCH(QStringList, expected);
        QFETCH(QString, title);
        // A new database per row, holding only the service fixture's lines.
        Clinic c(m_db->fresh().databaseName);
        serviceFixture(c);
        FhizmetraporLogic logic(c.session);
        logic.formShow();
        fillServiceFilter(logic.filter, filter);
        QVERIFY2(logic.bul(), qPrintable(c.msg.texts().join('|')));
        std::unique_ptr<report::MemoryTable> rows = logic.printRows({});
        QStringList got;
        for (int r = 0; r < rows->rowCount(); ++r) {
            // EditRole gives the raw stored values, not the grid's formatted text.
            auto at = [&](int col) { return rows->data(rows->index(r, col), Qt::EditRole); };
            // Columns 6 and 7 hold the totals and are left out; column 8 is the possible amount.
            got << QStringList{at(0).toString(),
                               at(1).toString(),
                               QString::number(at(2).toLongLong()),
                               decimalText(at(3)),
                               QString::number(at(4).toLongLong()),
                               decimalText(at(5)),
                               decimalText(at(8))}
                       .join('|');
        }
        QCOMPARE(got, expected);
        // The title states the date filter: a range, a single day, or no date.
        QCOMPARE(logic.title(), title);
    }

    void serviceReportWorkbookReadBack()
    {
        Clinic c(m_db->fresh().databaseName);
        serviceFixture(c);
        Fhizmetrapor f(c.session);
        QTemporaryDir out;
        const QString path = out.filePath("hizmet.xls");
        // The chooser always returns the temporary .xls path, in place of the save dialog.
        f.chooser = [&](QWidget*, const QString&) { return ExportTarget{path, report::SpreadsheetKind::XmlWorkbook}; };
        f.show();
        // The dates are set on the logic's filter directly, before showFilter.
        f.logic().filter.tar1 = QDate(2031, 3, 1);
        f.logic().filter.tar2 = QDate(2031, 3, 31);
        f.showFilter();
        f.bulButton()->click();
        // The footer shows the cash-desk sums of both rows, 5 + 1 = 6 and 125.75 + 5 = 130.75,
        // with a decimal comma.
        QCOMPARE(f.grid()->footerText(2), QString("6"));
        QCOMPARE(f.grid()->footerText(3), QString("130,75"));
        // The save shows no message.
        f.xmlKaydet();
        QVERIFY(c.msg.isEmpty());
        const QStringList cells = workbookCells(throughLibreOffice(path));
        // Quantities and amounts are number cells; each total adds both sides, for example 140.125
        // + 125.75 = 265.875; the totals row skips TSR2's empty possible amount.
        QCOMPARE(cells, (QStringList{
                            "s:Hizmet Kod|s:Hizmet Adı|s:Kurum Adet|s:Kurum Tutar|s:Vezne Adet|s:Vezne Tutar|"
                            "s:Toplam Adet|s:Toplam Tutar|s:Olası Tutar",
                            "s:TSR1|s:MUAYENE DENEME|n:3|n:140.125|n:5|n:125.75|n:8|n:265.875|n:100",
                            "s:TSR2|s:FİLM|n:1|n:10|n:1|n:5|n:2|n:15|-",
                            "s:Toplamlar|-|n:4|n:150.125|n:6|n:130.75|n:10|n:280.875|n:100",
                        }));
    }

    void servicePatientReportSumsAndCount_data()
    {
        QTest::addColumn<QVariantMap>("filter");
        // Each expected row is visit, name, code, institution quantity and amount, cash-desk
        // quantity and amount; visits is the expected count of distinct visits.
        QTest::addColumn<QStringList>("expected"); // visit|name|code|kadet|kfiyat|vadet|vfiyat
        QTest::addColumn<int>("visits");
        const QDate from(2031, 3, 1), to(2031, 3, 31);
        // B's two TSR1 lines are one row, 0+2 and 3+0; A's FİLM line stores a cash-desk quantity
        // of 1 and shows 0 here.
        QTest::newRow("range") << QVariantMap{{"tar1", from}, {"tar2", to}}
                               << QStringList{"A|AYŞE RAPORCU|TSR1|1|100.125|1|50.500",
                                              "B|ÖMER RAPORCU|TSR1|2|40.000|3|75.250",
                                              "A|AYŞE RAPORCU|TSR2|1|10.000|0|5.000"}
                               << 2;
        // Doctor 777 is only on visit B's lines, and no date filter is set.
        QTest::newRow("doctor") << QVariantMap{{"doktor", 777}} << QStringList{"B|ÖMER RAPORCU|TSR1|2|40.000|3|75.250"}
                                << 1;
        QTest::newRow("visit type") << QVariantMap{{"geltip", "ACİL"}, {"tar1", from}, {"tar2", to}}
                                    << QStringList{"A|AYŞE RAPORCU|TSR1|1|100.125|1|50.500",
                                                   "A|AYŞE RAPORCU|TSR2|1|10.000|0|5.000"}
                                    << 1;
        // A code ending in an apostrophe matches nothing and still gives a valid, empty report.
        QTest::newRow("nothing") << QVariantMap{{"hizmet", "YOK'"}} << QStringList{} << 0;
    }
    void servicePatientReportSumsAndCount()
    {
        QFETCH(QVariantMap, filter);
        QFETCH(QStringList, expected);
        QFETCH(int, visits);
        Clinic c(m_db->fresh().databaseName);
        const QHash<QString, qint64> keys = serviceFixture(c);
        FhizmethastaraporLogic logic(c.session);
        logic.formShow();
        fillServiceFilter(logic.filter, filter);
        QVERIFY(logic.bul());
        // summarize gives the visit count, as text, and the footer totals.
        QVERIFY(logic.summarize());
        QCOMPARE(logic.hsayi(), QString::number(visits));
        std::unique_ptr<report::MemoryTable> rows = logic.printRows({});
        QStringList got;
        ServiceTotals sums;
        for (int r = 0; r < rows->rowCount(); ++r) {
            auto at = [&](int col) { return rows->data(rows->index(r, col), Qt::EditRole); };
            // Visit numbers are turned into the fixture letters so the expected rows do not depend
            // on the generated numbers.
            const qint64 visit = at(0).toLongLong();
            got << QStringList{visit == keys["A"]   ? "A"
                               : visit == keys["B"] ? "B"
                                                    : "?",
                               at(1).toString(),
                               at(2).toString(),
                               QString::number(at(4).toLongLong()),
                               decimalText(at(5)),
                               QString::number(at(6).toLongLong()),
                               decimalText(at(7))}
                       .join('|');
            // The sums are built from the shown rows, to be checked against the totals read
            // separately.
            sums.kurumAdet += at(4).toLongLong();
            sums.vezneAdet += at(6).toLongLong();
            sums.kurumFiyat += ui::toDecimal(at(5));
            sums.vezneFiyat += ui::toDecimal(at(7));
        }
        QCOMPARE(got, expected);
        // The footer's totals, read in one query, agree with the rows.
        QCOMPARE(logic.totals().kurumAdet, sums.kurumAdet);
        QCOMPARE(logic.totals().vezneAdet, sums.vezneAdet);
        // Decimals are compared with == inside QVERIFY, since QCOMPARE is not used for this type
        // here.
        QVERIFY(logic.totals().kurumFiyat == sums.kurumFiyat);
        QVERIFY(logic.totals().vezneFiyat == sums.vezneFiyat);
    }

    // A line stored without a service name still counts its cash-desk quantity
    // (a per-service subquery matching on the name would find nothing for it).
    void lineWithoutNameCountsItsCashQuantity()
    {
        // A new database, so only this one line falls on 5 May 2031.
        Clinic c(m_db->fresh().databaseName);
        const qint64 visit = build::visit(c.session.ses, build::patient(c.session.ses, "ADSIZ", "HİZMET"));
        // A line with a null service name: institution quantity 1, cash-desk quantity 3, with a
        // doctor, so it is counted.
        c.exec(QStringLiteral("insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, kadet, hadet, "
                              "hhasfiyat, doktorno, hislemtar) values (gen_id(HDETAYNOSAY, 1), %1, 'TSR9', null, 1, 3, "
                              "7.5, 101, '2031-05-05')")
                   .arg(visit));
        FhizmetraporLogic hizmet(c.session);
        hizmet.formShow();
        hizmet.filter.tar1 = QDate(2031, 5, 5);
        QVERIFY(hizmet.bul());
        // The service report counts the three cash-desk units as stored.
        QCOMPARE(column(hizmet.trapor, kVezneAdet), QList<qint64>{3});
        FhizmethastaraporLogic hasta(c.session);
        hasta.formShow();
        hasta.filter.tar1 = QDate(2031, 5, 5);
        QVERIFY(hasta.bul());
        // The service and patient report shows 2 for the same line.
        QCOMPARE(column(hasta.trapor, kVezneAdet), QList<qint64>{2});
    }

    // The choosers read small tables kept by a trigger; they list the same
    // entries as the distinct values of every service line.
    void choosersListWhatTheLinesHold()
    {
        // A new database holding the service fixture's lines.
        Clinic c(m_db->fresh().databaseName);
        serviceFixture(c);
        // Renaming TSR2's lines and moving them to another clinic and doctor gives the chooser
        // tables values they did not have.
        c.exec("update hastakabuldetay set hizmetadi = 'YENİ AD', servisno = 9, doktorno = 103 "
               "where hhizmetkod = 'TSR2'");
        // Runs a query and returns its rows as '|'-joined text.
        auto rows = [&](const QString& sql) {
            db::Query q(c.session.ses, sql);
            q.exec();
            QStringList out;
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.fieldCount(); ++i)
                    cells << q.value(i).toString();
                out << cells.join('|');
            }
            return out;
        };
        // Entries of values no line holds any more may stay; every value a line holds is offered.
        auto covers = [&](const QString& ours, const QString& lines) {
            const QStringList have = rows(ours), want = rows(lines);
            for (const QString& w : want)
                QVERIFY2(have.contains(w), qPrintable(w));
        };
        // This chooser lists only services that have a name, so it is compared with lines where
        // the name is not null.
        covers(serviceChooserSql(true, false),
               "select distinct hhizmetkod, hizmetadi from hastakabuldetay where hizmetadi is not null");
        covers(serviceChooserSql(false, true), "select distinct hhizmetkod, hizmetadi from hastakabuldetay");
        covers(serviceGroupChooserSql(), "select distinct (y.hhizmetgrupkod), (select turadi from hizmettur "
                                         "where turno=y.hhizmetgrupkod) hizmetadi from hastakabuldetay y");
        covers(doctorChooserSql(), "select distinct doktorno, (select trim(doktorunvan||' '||doktoradi) from tdoktor "
                                   "where doktorno=r.doktorno) as ad, (select servisadi from tservis where "
                                   "servisno=r.servisno) servis from hastakabuldetay r");
        // The renamed service is offered under its new name.
        QVERIFY(rows(serviceChooserSql(true, false)).contains("TSR2|YENİ AD"));
    }

    // ------------------------------------------------------------- grouping

    void groupingOfServiceRows_data()
    {
        QTest::addColumn<QVector<GroupColumn>>("by");
        // Each expected line is a caption, the four sums and the member row indexes, which are
        // left empty for a group that has subgroups.
        QTest::addColumn<QStringList>("expected"); // caption|kadet|kfiyat|vadet|vfiyat|rows, nested by indent
        using G = GroupColumn;
        // Groups come in visit-number order, whatever the order of the rows: visit 10 holds rows 1
        // and 2, so 1 + 1 = 2 and 100.125 + 10 = 110.125.
        QTest::newRow("visit") << QVector<G>{G::GelisSira}
                               << QStringList{"Geliş Sıra: 10 (2 satır)|2|110.125|1|55.500|1,2",
                                              "Geliş Sıra: 20 (1 satır)|2|40.000|3|75.250|0",
                                              "Geliş Sıra: 30 (1 satır)|0|0.000|2|7.500|3"};
        // Service-code groups nest visit groups; TSR2 sums rows 2 and 3, cash desk 0 + 2 = 2 and 5
        // + 7.5 = 12.5.
        QTest::newRow("service code, then visit")
            << QVector<G>{G::HizmetKod, G::GelisSira}
            << QStringList{
                   "Hizmet Kod: TSR1 (2 satır)|3|140.125|4|125.750|", "  Geliş Sıra: 10 (1 satır)|1|100.125|1|50.500|1",
                   "  Geliş Sıra: 20 (1 satır)|2|40.000|3|75.250|0",  "Hizmet Kod: TSR2 (2 satır)|1|10.000|2|12.500|",
                   "  Geliş Sıra: 10 (1 satır)|1|10.000|0|5.000|2",   "  Geliş Sıra: 30 (1 satır)|0|0.000|2|7.500|3"};
        // Ç sorts before D as Turkish has it; the same name on two visits is one group.
        QTest::newRow("name, Turkish order") << QVector<G>{G::AdSoyad}
                                             << QStringList{"Ad Soyad: ÇETİN AYŞE (3 satır)|2|110.125|3|63.000|1,2,3",
                                                            "Ad Soyad: DEMİR ALİ (1 satır)|2|40.000|3|75.250|0"};
        // The second AdSoyad adds no level.
        QTest::newRow("a column dragged twice counts once")
            << QVector<G>{G::AdSoyad, G::AdSoyad}
            << QStringList{"Ad Soyad: ÇETİN AYŞE (3 satır)|2|110.125|3|63.000|1,2,3",
                           "Ad Soyad: DEMİR ALİ (1 satır)|2|40.000|3|75.250|0"};
        // No grouping columns give no groups, not one group holding every row.
        QTest::newRow("no columns, no groups") << QVector<G>{} << QStringList{};
    }
    void groupingOfServiceRows()
    {
        QFETCH(QVector<GroupColumn>, by);
        QFETCH(QStringList, expected);
        // Dereferences parse's result, so each literal must be a valid decimal.
        auto dec = [](const char* t) { return *db::Decimal::parse(t); };
        const std::vector<ServiceRow> rows{
            {20, "DEMİR ALİ", "TSR1", "MUAYENE", 2, 3, dec("40.000"), dec("75.250")},
            {10, "ÇETİN AYŞE", "TSR1", "MUAYENE", 1, 1, dec("100.125"), dec("50.500")},
            {10, "ÇETİN AYŞE", "TSR2", "FİLM", 1, 0, dec("10.000"), dec("5.000")},
            {30, "ÇETİN AYŞE", "TSR2", "FİLM", 0, 2, dec("0.000"), dec("7.500")},
        };
        QStringList got;
        // Declared as std::function so the lambda can call itself for the subgroups.
        std::function<void(const std::vector<ServiceGroup>&, const QString&)> flatten =
            [&](const std::vector<ServiceGroup>& groups, const QString& indent) {
                for (const ServiceGroup& g : groups) {
                    QStringList members;
                    for (int r : g.rows)
                        members << QString::number(r);
                    got << indent
                               + QStringList{g.caption(),
                                             QString::number(g.totals.kurumAdet),
                                             g.totals.kurumFiyat.toString(),
                                             QString::number(g.totals.vezneAdet),
                                             g.totals.vezneFiyat.toString(),
                                             members.join(',')}
                                     .join('|');
                    // Subgroups follow their parent, indented two more spaces per level.
                    flatten(g.groups, indent + "  ");
                }
            };
        flatten(groupServiceRows(rows, by), QString());
        QCOMPARE(got, expected);
    }

    // The service/patient report's grid grouped by a header dropped on its
    // group box: the grouped rows replace the grid, each group with its sums;
    // opening the screen again removes the grouping. "Hizmetler" lists the
    // services name first and takes a typed code.
    void servicePatientReportGroupsAndChooses()
    {
        // A new database holding the service fixture's lines, with visit numbers A and B.
        Clinic c(m_db->fresh().databaseName);
        const QHash<QString, qint64> keys = serviceFixture(c);
        Fhizmethastarapor f(c.session);
        f.show();
        auto* hizmet = qobject_cast<ServiceChooser*>(f.editor("ehizmetler"));
        QVERIFY(hizmet);
        QStringList entries;
        // Each entry is read as name|code, the order in which the chooser shows its columns.
        for (int i = 0; i < hizmet->count(); ++i)
            entries << hizmet->model()->index(i, 0).data().toString() + "|"
                           + hizmet->model()->index(i, 1).data().toString();
        QVERIFY2(entries.contains("FİLM|TSR2") && entries.contains("MUAYENE DENEME|TSR1"),
                 qPrintable(entries.join(", ")));
        // Services are sorted by name, so FİLM comes before MUAYENE DENEME.
        QVERIFY(entries.indexOf("FİLM|TSR2") < entries.indexOf("MUAYENE DENEME|TSR1"));
        // A code typed into the chooser's edit becomes the filter's service code.
        hizmet->setEditText("TSR1");
        qobject_cast<ui::DbDateEdit*>(f.editor("tar1"))->setDate(QDate(2031, 3, 1));
        qobject_cast<ui::DbDateEdit*>(f.editor("tar2"))->setDate(QDate(2031, 3, 31));
        f.bulButton()->click();
        QCOMPARE(f.logic().filter.hizmet, QString("TSR1"));
        // The two TSR1 rows in March: visit A's line and visit B's summed lines.
        QCOMPARE(f.grid()->model()->rowCount(), 2);

        // A header dropped on the group box, as a drag from the grid's header ends.
        QMimeData mime;
        // Sends a drag-enter and then a drop carrying the column number, as a drag from the grid
        // header does; the box must accept the enter for the drop to count.
        auto dropOnBox = [&](const QByteArray& column) {
            mime.setData(GroupDropBox::mimeType(), column);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.groupBox(), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.groupBox(), &drop);
        };
        // Column 0 is the visit number, which groups by visit.
        dropOnBox("0");
        QCOMPARE(f.groupBox()->columns(), QVector<GroupColumn>{GroupColumn::GelisSira});
        QVERIFY(f.groupedTree()->isVisible());
        QVERIFY(!f.grid()->isVisible());
        QTreeWidget* tree = f.groupedTree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* first = tree->topLevelItem(0);
        // Groups are in ascending visit-number order, so the first group belongs to the smaller of
        // the two numbers.
        const qint64 firstVisit = std::min(keys["A"], keys["B"]);
        QCOMPARE(first->text(0), QString("Geliş Sıra: %1 (1 satır)").arg(firstVisit));
        QCOMPARE(first->childCount(), 1);
        // Picks B's group by where its number falls against A's.
        QTreeWidgetItem* b = tree->topLevelItem(keys["A"] < keys["B"] ? 1 : 0);
        // B's sums are its two lines added: 0 + 2 and 40, 3 + 0 and 75.25, shown with two decimals
        // and a comma.
        QCOMPARE((QStringList{b->text(4), b->text(5), b->text(6), b->text(7)}),
                 (QStringList{"2", "40,00", "3", "75,25"}));
        QCOMPARE(b->child(0)->text(1), QString("ÖMER RAPORCU"));

        // A column that cannot group changes nothing.
        dropOnBox("4");
        QCOMPARE(f.groupBox()->columns().size(), 1);

        // Closing and opening the screen again clears the grouping and the chosen service.
        f.close();
        f.show();
        QVERIFY(f.groupBox()->columns().isEmpty());
        QVERIFY(f.grid()->isVisible());
        QVERIFY(!f.groupedTree()->isVisible());
        QCOMPARE(hizmet->code(), QString());
        f.close();
    }

    // ------------------------------------------------------- printing cancelled

    // The report engine asks after every page whether to go on; a "no" stops
    // it at once and leaves no pages behind.
    void reportPreparationStopsWhenCancelled()
    {
        report::MemoryTable rows(QStringList{"NO", "AD"});
        // 3000 rows are enough for more than ten pages.
        for (int i = 0; i < 3000; ++i)
            rows.addRow({i, QString("SATIR %1").arg(i)});
        report::DataSources sources;
        sources.add("liste", &rows);
        const report::Layout layout = report::listLayout(
            "liste", "DENEME",
            {{"NO", "No", 30, {}, Qt::AlignRight, false, false}, {"AD", "Ad", 80, {}, Qt::AlignLeft, false, false}});

        report::PreparedReport whole(layout, sources);
        int asked = 0;
        // The callback always allows going on and counts how often it was asked.
        QVERIFY(whole.prepare(nullptr, [&](int) { return ++asked > 0; }));
        QVERIFY(whole.pageCount() > 10);
        // Asked after every page but the last.
        QCOMPARE(asked, whole.pageCount() - 1); // asked after every page but the last

        report::PreparedReport stopped(layout, sources);
        QList<int> pages;
        // Answers false when asked after page 3, so preparation stops there and returns false.
        QVERIFY(!stopped.prepare(nullptr, [&](int n) {
            pages << n;
            return n < 3;
        }));
        QCOMPARE(pages, (QList<int>{1, 2, 3}));
        // A stopped preparation keeps no pages, and page(0) still returns an empty page.
        QCOMPARE(stopped.pageCount(), 0);
        QVERIFY(stopped.page(0).items.isEmpty());
    }

private:
    // Patients of the patient-list cases: three ŞİŞ... surnames in two
    // institution groups of their own, one without an institution.
    void patientFixture(Clinic& c)
    {
        // Two groups of the fixture's own: 90 with institutions 901 and 902, 91 with 903.
        c.exec("insert into tkurumgrup (kurumgrupno, kurumgrupadi) values (90, 'DENEME GRUBU')");
        c.exec("insert into tkurumgrup (kurumgrupno, kurumgrupadi) values (91, 'ÖTEKİ GRUP')");
        c.exec("insert into tkurum (kurumno, kurumadi, kurumgrupno) values (901, 'İLK KURUM', 90)");
        c.exec("insert into tkurum (kurumno, kurumadi, kurumgrupno) values (902, 'İKİNCİ KURUM', 90)");
        c.exec("insert into tkurum (kurumno, kurumadi, kurumgrupno) values (903, 'ÜÇÜNCÜ KURUM', 91)");
        db::Transaction& tr = c.session.ses;
        // ÇİĞDEM fills every column the export writes: father's name, birth date, institution,
        // home phone and mobile.
        build::patient(tr, "ŞİŞMAN", "ÇİĞDEM",
                       {{"KURUMNO", 901},
                        {"HSERINO", "K'9"},
                        {"HBABAADI", "ĞÜLTEKİN"},
                        {"HDOGTAR", QDate(1980, 2, 1)},
                        {"HEVTEL", "(212)5551234"},
                        {"HCEPTEL", "0012"}});
        build::patient(tr, "ŞİŞMANOĞLU", "İSMAİL", {{"KURUMNO", 902}, {"HTCKIMLIK", "90000 000002"}});
        // A null institution leaves an empty KURUM cell and keeps this patient out of every
        // institution and group filter.
        build::patient(tr, "ŞİŞÇİ", "OĞUZ", {{"KURUMNO", QVariant()}, {"HSICILNO", "S-77"}});
        // A patient outside the ŞİŞ prefix, the only one in group 91's institution.
        build::patient(tr, "BAŞKA", "OĞUZ", {{"KURUMNO", 903}});
    }

    // Service lines worked out by hand. Visit A (ACİL, clinic 1, institution
    // group 93) and visit B (MUAYENE, clinic 3).
    QHash<QString, qint64> serviceFixture(Clinic& c)
    {
        db::Transaction& tr = c.session.ses;
        // Institution 930 in group 93 is visit A's, the case for filtering by institution group.
        c.exec("insert into tkurumgrup (kurumgrupno, kurumgrupadi) values (93, 'RAPOR GRUBU')");
        c.exec("insert into tkurum (kurumno, kurumadi, kurumgrupno) values (930, 'RAPOR KURUMU', 93)");
        // Service type 92 is given to TSR1 as its second type, altturno2.
        c.exec("insert into hizmetturgrup (altturno, altturadi) values (92, 'RAPOR TÜR')");
        // TSR1's catalogue price of 12.5 is what the possible amounts are computed from; TSR2 has
        // no catalogue row.
        c.exec("insert into lhizmet (hizmetkod, hizmetadi, kurfiyat, altturno, altturno2) "
               "values ('TSR1', 'MUAYENE DENEME', 12.5, 1, 92)");
        const qint64 pa = build::patient(tr, "RAPORCU", "AYŞE");
        const qint64 pb = build::patient(tr, "RAPORCU", "ÖMER");
        // Visit A: emergency type, clinic 1, institution 930.
        const qint64 a = build::visit(tr, pa, {{"HAD", "AYŞE"}, {"HTIP", "ACİL"}, {"SERVISNO", 1}, {"KURUMNO", 930}});
        // Visit B: examination type, clinic 3, no institution.
        const qint64 b = build::visit(tr, pb, {{"HAD", "ÖMER"}, {"HTIP", "MUAYENE"}, {"SERVISNO", 3}});
        struct Line {
            qint64 visit;
            const char* code;
            const char* name;
            int kadet;
            const char* kfiyat;
            int hadet;
            const char* hfiyat;
            QVariant doktor;
            int grup;
            QDate date;
        };
        const QDate d1(2031, 3, 1), d2(2031, 3, 2), later(2031, 4, 1);
        // The six lines behind the hand-worked report sums; the fifth has no doctor, and the last
        // falls in April.
        const Line lines[] = {
            {a, "TSR1", "MUAYENE DENEME", 1, "100.125", 2, "50.5", 101, 1, d1},
            {b, "TSR1", "MUAYENE DENEME", 0, "0", 3, "75.25", 777, 1, d2},
            {b, "TSR1", "MUAYENE DENEME", 2, "40", 0, "0", 777, 1, d2},   // institution only
            {a, "TSR2", "FİLM", 1, "10", 1, "5", 101, 4, d1},             // an operation, no catalogue row
            {a, "TSR1", "MUAYENE DENEME", 5, "500", 5, "500", {}, 1, d1}, // no doctor: never counted
            {a, "TSR1", "MUAYENE DENEME", 0, "0", 1, "1", 101, 1, later},
        };
        for (const Line& l : lines) {
            // The line number is taken from the HDETAYNOSAY generator before each insert.
            const qint64 no = db::Query::scalar(tr, "select gen_id(HDETAYNOSAY, 1) from rdb$database").toLongLong();
            // Every line is stored with clinic 1, so clinic filters can only match on the visit's
            // clinic; amounts go in as text so their decimals stay exact.
            db::Query::execute(tr,
                               "insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, kadet, "
                               "hkurfiyat, hadet, hhasfiyat, doktorno, hhizmetgrupkod, hislemtar, servisno) values "
                               "(:no, :s, :k, :n, :ka, :kf, :ha, :hf, :d, :g, :t, 1)",
                               {{"no", no},
                                {"s", l.visit},
                                {"k", l.code},
                                {"n", QString(l.name)},
                                {"ka", l.kadet},
                                {"kf", QString(l.kfiyat)},
                                {"ha", l.hadet},
                                {"hf", QString(l.hfiyat)},
                                {"d", l.doktor},
                                {"g", l.grup},
                                {"t", l.date}});
        }
        // The lines are committed while the session's transaction stays open for the test.
        tr.commitRetaining();
        // The two visit numbers, so tests can tell the visits apart without knowing the generated
        // values.
        return {{"A", a}, {"B", b}};
    }

    // An absent key gives an invalid QVariant, an empty string, false or a null date, which leaves
    // that filter unset.
    static void fillServiceFilter(ServiceFilter& f, const QVariantMap& m)
    {
        f.poliklinik = m.value("pol");
        f.grup = m.value("grup");
        f.tur = m.value("tur");
        f.hizmet = m.value("hizmet").toString();
        f.kurumgrup = m.value("kurumgrup");
        f.doktor = m.value("doktor");
        f.geltip = m.value("geltip").toString();
        f.ameliyat = m.value("ameliyat").toBool();
        f.tar1 = m.value("tar1").toDate();
        f.tar2 = m.value("tar2").toDate();
    }
};

// QTEST_MAIN creates a QApplication, which the screens, grids and drag events need.
QTEST_MAIN(TestLists)
#include "test_lists.moc"
