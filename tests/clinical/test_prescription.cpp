// Prescriptions on a real clinic database: header defaults, drug lines from the
// picker with their numbering and quantity texts, deletes, prescription
// diagnoses, the lock of invoiced visits, the printed form and the tab.
#include "src/clinical/prescription/recetelogic.h"
#include "src/clinical/prescription/recetetab.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/renderer.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/messageservice.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "fields.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using clinical::ReceteLogic;
using clinical::ReceteVisit;
namespace L = fields::ERECETE;

namespace {

// A logged-in workstation with a visit of its own and the prescription logic on it.
struct Desk {
    // Records every message the logic shows, read back with texts() and last(), and supplies the
    // answers queued with answerNext. The session is built on it, so it must stay declared before
    // session.
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    // Temporary program folder for the login logic. It is removed when the Desk is destroyed.
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, programDir.path()};
    // Members are initialised in declaration order: msg, then session, then giris and logic, which
    // both use the session.
    ReceteLogic logic{session};
    ReceteVisit visit;

    // visitColumns are merged over the defaults below, so a test can replace HTIP or add
    // HKURFATSIRA for its own visit.
    explicit Desk(const QString& databaseName, const QVariantHash& visitColumns = {})
    {
        // Every later step needs the connection, so a failed login aborts the run and prints the
        // collected messages as the reason.
        if (giris.login(databaseName, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
        const qint64 hastano = build::patient(session.ses, QStringLiteral("ÇELİKÖZ"), QStringLiteral("İPEK"));
        QVariantHash columns{{"HMUATAR", QDate(2026, 3, 9)}, {"SERVISNO", 1}, {"DOKTORNO", 101}};
        // Inserted after the defaults, a key given by the caller replaces the default of the same
        // name.
        for (auto it = visitColumns.cbegin(); it != visitColumns.cend(); ++it)
            columns.insert(it.key(), it.value());
        // hastasira must be set before the two reads below, because scalar binds :h to it.
        visit.hastasira = build::visit(session.ses, hastano, columns);
        visit.doktorno = 101;
        // htip and hmuatar are read back from the stored visit row rather than taken from columns.
        // This way a type the database filled in is used as well.
        visit.htip = scalar("select htip from hastakabul where hastasira=:h").toString();
        visit.hmuatar = scalar("select hmuatar from hastakabul where hastasira=:h").toDate();
    }
    ~Desk() { session.dbase.disconnect(); }

    QVariant scalar(const char* sql) const
    {
        // Every query passed here gets :h bound to this visit's hastasira. The const_cast lets
        // this const helper hand the session's connection to Query.
        return db::Query::scalar(const_cast<core::Session&>(session).ses, QString::fromUtf8(sql),
                                 {{QStringLiteral("h"), visit.hastasira}});
    }
    qint64 count(const char* table) const
    {
        // The table name is spliced into the SQL text, so only literal table names are passed in.
        return scalar(qPrintable(QStringLiteral("select count(*) from %1 where hastasira=:h").arg(table))).toLongLong();
    }
    // The stored lines of the visit as "ILACSIRA SIRA ROMAGOSTRIM", in order.
    QStringList lines()
    {
        // Ordered by ILACSIRA, so a gap left by a delete shows up as a skipped number, for example
        // "1 …, 3 …".
        db::Query q(session.ses, QStringLiteral("select ilacsira, sira, romagostrim from erecete where "
                                                "hastasira=:h order by ilacsira"));
        q.setParam(QStringLiteral("h"), visit.hastasira);
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
    bool pick(const QString& name)
    {
        // The barcode is "86" followed by the name's length: "A" gives "861" and "PAROL 500 MG"
        // gives "8612". Names of different lengths therefore get different barcodes.
        return logic.pickDrug({QStringLiteral("86%1").arg(name.size()), name, QStringLiteral("1")});
    }
    void setAdet(int row, const QVariant& adet)
    {
        // Only changes the current row's ADET. The caller still has to call postLine to write it.
        QVERIFY(logic.trecete.moveTo(row));
        logic.trecete.setValue(L::ADET, adet);
    }
};

} // namespace

class TestPrescription : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Each test gets its own new database, so row counts start at zero and tests do not see each
    // other's rows.
    QString fresh() { return m_db->fresh().databaseName; }

private slots:
    // Created once for the whole run. fresh() then hands out a separate database per test from it.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }

    void newHeaderDefaults_data();
    void newHeaderDefaults();
    void drugsFromThePicker();
    void quantityTexts_data();
    void quantityTexts();
    void negativeAdetIsRefusedBeforeAnyWrite();
    void deleteKeepsTheGapAndRewritesTheRest();
    void epikrizThenHeaderThenLine();
    void prescriptionDiagnoses();
    void lockedVisitChangesNothing();
    void deleteHeaderTakesItsLinesAlong();
    void printedPrescription();
    void tabShowsCaptionsAndPicks();
};

// Maps the visit type to the expected RECETEALTTUR. A type not in the list, here "DİŞ", expects a
// null subtype.
void TestPrescription::newHeaderDefaults_data()
{
    QTest::addColumn<QString>("htip");
    QTest::addColumn<QVariant>("kind");
    QTest::newRow("ACİL") << QStringLiteral("ACİL") << QVariant(5);
    QTest::newRow("MUAYENE") << QStringLiteral("MUAYENE") << QVariant(1);
    QTest::newRow("YATIŞ") << QStringLiteral("YATIŞ") << QVariant(2);
    QTest::newRow("GÜNÜBİRLİK") << QStringLiteral("GÜNÜBİRLİK") << QVariant(4);
    QTest::newRow("other type") << QStringLiteral("DİŞ") << QVariant();
}

void TestPrescription::newHeaderDefaults()
{
    QFETCH(QString, htip);
    QFETCH(QVariant, kind);
    // Only HTIP is overridden; the date, service and doctor keep the Desk defaults.
    Desk d(fresh(), {{"HTIP", htip}});
    QVERIFY(d.logic.open(d.visit));
    namespace H = fields::ERECETEANA;
    auto& h = d.logic.treceteana;
    // open starts an unsaved header in Insert state, dated from the visit's HMUATAR and with
    // RECETETURU 1.
    QCOMPARE(h.state(), db::Dataset::Insert);
    QCOMPARE(h.value(H::RECETETARIHI).toDate(), QDate(2026, 3, 9));
    QCOMPARE(h.value(H::RECETETURU).toInt(), 1);
    // Comparing nullness first makes the "other type" row check that no subtype was filled in at
    // all. The value is compared only when one is expected.
    QCOMPARE(h.value(H::RECETEALTTUR).isNull(), kind.isNull());
    if (!kind.isNull())
        QCOMPARE(h.value(H::RECETEALTTUR).toInt(), kind.toInt());
    // Not saved until "Kaydet" or a line; then keyed to the visit and doctor.
    QCOMPARE(d.count("ereceteana"), 0);
    QVERIFY(d.logic.kaydet());
    QCOMPARE(d.count("ereceteana"), 1);
    QCOMPARE(d.scalar("select doktorno from ereceteana where hastasira=:h").toInt(), 101);
    // Opened again, the saved header is shown, and no second one is started.
    QVERIFY(d.logic.open(d.visit));
    QCOMPARE(h.state(), db::Dataset::Browse);
    QCOMPARE(h.rowCount(), 1);
}

void TestPrescription::drugsFromThePicker()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    // Picker entries are barcode, name and a third field. Each pick posts a line of its own at
    // once.
    QVERIFY(d.logic.pickDrug({QStringLiteral("8699001"), QStringLiteral("PAROL 500 MG TABLET"), QStringLiteral("0")}));
    QVERIFY(d.logic.pickDrug({QStringLiteral("8699001"), QStringLiteral("PAROL 500 MG TABLET"), QStringLiteral("0")}));
    QVERIFY2(d.msg.isEmpty(), qPrintable(d.msg.texts().join('|')));
    // The same drug twice is two lines; the header was saved by the first.
    QCOMPARE(d.lines(), (QStringList{"1 I DIB (BİR)", "2 II DIB (BİR)"}));
    QCOMPARE(d.count("ereceteana"), 1);
    QCOMPARE(d.logic.trecete.rowCount(), 2);
    // The columns are selected in a fixed order; the indexes 0 to 12 below refer to it.
    db::Query q(d.session.ses, QStringLiteral("select ilacad, barkod, adet, kullanimsekli, periyotbirim, aralik, "
                                              "ilaciklamatur, aktif, doz, doz2, aciklama, medulagonder, erecetesira "
                                              "from erecete where hastasira=:h and ilacsira=2"));
    q.setParam(QStringLiteral("h"), d.visit.hastasira);
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("PAROL 500 MG TABLET"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("8699001"));
    // Defaults of a picked line: ADET 1, KULLANIMSEKLI 1, PERIYOTBIRIM 3, ARALIK "1" and
    // ILACIKLAMATUR 2. AKTIF is "0", the same text as the picker's third field here.
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 3);
    QCOMPARE(q.value(5).toString(), QStringLiteral("1"));
    QCOMPARE(q.value(6).toInt(), 2);
    QCOMPARE(q.value(7).toString(), QStringLiteral("0"));
    // DOZ, DOZ2, ACIKLAMA and MEDULAGONDER (indexes 8 to 11) are left null by a pick.
    for (int i = 8; i < 12; ++i)
        QVERIFY(q.isNull(i));
    // The line carries its header's EREСETESIRA, which ties every line to the prescription it
    // belongs to.
    QCOMPARE(q.value(12), d.scalar("select erecetesira from ereceteana where hastasira=:h"));
}

void TestPrescription::quantityTexts_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<QString>("text");
    // With ADET 0 no numeral is placed between D and B, and the parentheses stay empty.
    QTest::newRow("0") << 0 << QStringLiteral("DB ()");
    QTest::newRow("1") << 1 << QStringLiteral("DIB (BİR)");
    QTest::newRow("2") << 2 << QStringLiteral("DIIB (İKİ)");
    QTest::newRow("8") << 8 << QStringLiteral("DVIIIB (SEKİZ)");
    // 12 gives "D", the numeral "XII", "B", then the number in Turkish words: "DXIIB (ONİKİ)".
    QTest::newRow("12") << 12 << QStringLiteral("DXIIB (ONİKİ)");
    QTest::newRow("18") << 18 << QStringLiteral("DXVIIIB (ONSEKİZ)"); // 17 characters
    // The longest text among the cases; the second half of the test checks it is stored in full.
    QTest::newRow("29888, the longest") << 29888
                                        << QStringLiteral("DMMMMMMMMMMMMMMMMMMMMMMMMMMMMMDCCCLXXXVIIIB "
                                                          "(YİRMİDOKUZBİNSEKİZYÜZSEKSENSEKİZ)");
}

void TestPrescription::quantityTexts()
{
    QFETCH(int, adet);
    QFETCH(QString, text);
    // romagostrim is checked alone first, then through a real line so the stored column is
    // compared too.
    QCOMPARE(clinical::romagostrim(adet), text);
    // Stored whole by an edit of a line's quantity, never cut or refused.
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    QVERIFY(d.pick(QStringLiteral("A")));
    // Row 0 is the only line, picked just above with quantity 1. postLine then rewrites its
    // quantity text.
    d.setAdet(0, adet);
    QVERIFY2(d.logic.postLine(), qPrintable(d.msg.texts().join('|')));
    QCOMPARE(d.lines(), QStringList{QStringLiteral("1 I ") + text});
}

void TestPrescription::negativeAdetIsRefusedBeforeAnyWrite()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    // A line typed in the grid of a new, unsaved prescription.
    d.logic.trecete.append();
    d.logic.trecete.setValue(L::ILACAD, QStringLiteral("MAJEZİK"));
    d.logic.trecete.setValue(L::ADET, -2);
    // The negative quantity is refused with an "Uyarı" warning. The line stays in Insert so the
    // user can correct it.
    QVERIFY(!d.logic.postLine());
    QCOMPARE(d.msg.last().caption, QStringLiteral("Uyarı"));
    QVERIFY(d.msg.last().text.contains(QStringLiteral("Adet eksi olamaz")));
    QCOMPARE(d.logic.trecete.state(), db::Dataset::Insert);
    // Neither table gained a row, so the check runs before the header or the line is written.
    QCOMPARE(d.count("erecete"), 0);
    QCOMPARE(d.count("ereceteana"), 0);
    // Corrected, the same line posts.
    d.logic.trecete.setValue(L::ADET, 2);
    QVERIFY(d.logic.postLine());
    QCOMPARE(d.lines(), QStringList{"1 I DIIB (İKİ)"});
}

void TestPrescription::deleteKeepsTheGapAndRewritesTheRest()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    for (const char* name : {"A", "B", "C"})
        QVERIFY(d.pick(QString::fromLatin1(name)));
    // Row 2 is the third line, C. Quantity 12 makes its text "DXIIB (ONİKİ)".
    d.setAdet(2, 12);
    QVERIFY(d.logic.postLine());
    // Texts another program wrote wrongly are written again from the line's own values.
    db::Query::execute(d.session.ses,
                       QStringLiteral("update erecete set romagostrim='?', sira='?' where hastasira=:h "
                                      "and ilacsira=1"),
                       {{QStringLiteral("h"), d.visit.hastasira}});
    d.session.ses.commitRetaining();
    // Row 1 is line B (ILACSIRA 2).
    QVERIFY(d.logic.trecete.moveTo(1));
    QVERIFY(d.logic.deleteLine());
    QCOMPARE(d.lines(), (QStringList{"1 I DIB (BİR)", "3 III DXIIB (ONİKİ)"}));
    QCOMPARE(d.logic.trecete.rowCount(), 2);
    QVERIFY(d.pick(QStringLiteral("D")));
    // A new line takes the next number after the highest, 4, rather than filling the gap at 2.
    QCOMPARE(d.lines(), (QStringList{"1 I DIB (BİR)", "3 III DXIIB (ONİKİ)", "4 IV DIB (BİR)"}));
    QVERIFY(d.msg.isEmpty());
}

void TestPrescription::epikrizThenHeaderThenLine()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    QStringList order;
    // This hook records how many headers exist when it runs. A count of 0 shows the epikriz step
    // comes before the header insert.
    d.logic.postEpikriz = [&] { order << QStringLiteral("epikriz, headers %1").arg(d.count("ereceteana")); };
    d.logic.treceteana.afterPost = [&](db::Dataset&) { order << QStringLiteral("header"); };
    d.logic.trecete.afterPost = [&](db::Dataset&) { order << QStringLiteral("line"); };
    QVERIFY(d.pick(QStringLiteral("A")));
    QCOMPARE(order, (QStringList{"epikriz, headers 0", "header", "line"}));
    // An edited header is posted with the next line.
    order.clear();
    // The header is edited but not saved here; the next pick must post it before its line.
    d.logic.treceteana.setValue(fields::ERECETEANA::RECETENO, QStringLiteral("R-77"));
    QVERIFY(d.pick(QStringLiteral("B")));
    QCOMPARE(order, (QStringList{"epikriz, headers 1", "header", "line"}));
    QCOMPARE(d.scalar("select receteno from ereceteana where hastasira=:h").toString(), QStringLiteral("R-77"));
    // An epikriz row that cannot be saved stops the line, with the reason.
    d.logic.postEpikriz = [] { throw db::DbError(QStringLiteral("validation error for column PROTOKOLNO")); };
    QVERIFY(!d.pick(QStringLiteral("C")));
    QCOMPARE(d.count("erecete"), 2);
    QVERIFY(d.msg.last().text.contains(QStringLiteral("İlaç satırı kaydedilemedi")));
    QCOMPARE(d.msg.last().detail, QStringLiteral("validation error for column PROTOKOLNO"));
}

void TestPrescription::prescriptionDiagnoses()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    // Takes any existing ICD code and its stored description to use as valid input.
    const QString kod = d.scalar("select min(icdkodno) from icdkod").toString();
    const QString aciklama =
        db::Query::scalar(d.session.ses, QStringLiteral("select icdkodaciklama from icdkod where icdkodno=:k"),
                          {{QStringLiteral("k"), kod}})
            .toString();
    QVERIFY(!kod.isEmpty());
    // Only the prescription's own mode writes here.
    QVERIFY(!d.logic.pickDiagnosis(clinical::DiagnosisMode::Final, kod, aciklama));
    QVERIFY(d.logic.pickDiagnosis(clinical::DiagnosisMode::Prescription, kod, aciklama));
    QCOMPARE(d.count("erecetetani"), 1);
    // The first diagnosis also saved the still-unsaved header.
    QCOMPARE(d.count("ereceteana"), 1);
    // Typed by hand: the description is looked up; an unknown code keeps an empty one.
    d.logic.trecetetani.append();
    // The code is not found, so the description stays null. The row still posts with the code as
    // typed.
    d.logic.icdKodLeft(QStringLiteral("Z99.99'"));
    QVERIFY(d.logic.trecetetani.isNull(fields::ERECETETANI::ICDACIKLAMA));
    QVERIFY(d.logic.postDiagnosis());
    // The same code twice: a Turkish message, the row kept for correction.
    QVERIFY(!d.logic.pickDiagnosis(clinical::DiagnosisMode::Prescription, kod, aciklama));
    QCOMPARE(d.msg.last().text, QStringLiteral("Bu tanı reçetede zaten var; kaydedilmedi."));
    QVERIFY(d.logic.trecetetani.isEditing());
    d.logic.trecetetani.cancel();
    d.logic.trecetetani.append();
    // The padded code still finds its description, so the lookup ignores surrounding spaces.
    d.logic.icdKodLeft(QStringLiteral(" ") + kod + QStringLiteral(" "));
    QCOMPARE(d.logic.trecetetani.value(fields::ERECETETANI::ICDACIKLAMA).toString(), aciklama);
    d.logic.trecetetani.cancel();
    // Two rows were saved: the first pick and the hand-typed code. The cancelled rows were never
    // saved.
    QCOMPARE(d.count("erecetetani"), 2);
}

void TestPrescription::lockedVisitChangesNothing()
{
    // The visit row gets HKURFATSIRA, and the Desk's copy is flagged locked. The logic works from
    // the flag.
    Desk d(fresh(), {{"HKURFATSIRA", 7}});
    d.visit.locked = true;
    QVERIFY(d.logic.open(d.visit));
    // open still succeeds and shows any saved prescription, but starts no header on a locked
    // visit.
    QCOMPARE(d.logic.treceteana.rowCount(), 0); // no new header is started
    QVERIFY(!d.pick(QStringLiteral("A")));
    QVERIFY(!d.logic.pickDiagnosis(clinical::DiagnosisMode::Prescription, QStringLiteral("A00"), {}));
    QCOMPARE(d.msg.last().text, QStringLiteral("Bu geliş faturalanmış; reçetesini değiştirme yetkiniz yok."));
    // Nothing was written to the header, line or diagnosis tables.
    QCOMPARE(d.count("ereceteana") + d.count("erecete") + d.count("erecetetani"), 0);
}

void TestPrescription::deleteHeaderTakesItsLinesAlong()
{
    Desk d(fresh());
    QVERIFY(d.logic.open(d.visit));
    QVERIFY(d.pick(QStringLiteral("A")));
    QVERIFY(d.logic.pickDiagnosis(clinical::DiagnosisMode::Prescription, QStringLiteral("R51"), {}));
    // newHeader makes a second prescription current. The pick of B saves it along with its line.
    QVERIFY(d.logic.newHeader());
    QVERIFY(d.pick(QStringLiteral("B")));
    QCOMPARE(d.count("ereceteana"), 2);
    // Cancel keeps everything; OK deletes the second prescription only.
    d.msg.answerNext(ui::MessageAnswer::Cancel);
    d.logic.deleteHeader();
    QCOMPARE(d.count("erecete"), 2);
    d.msg.answerNext(ui::MessageAnswer::Ok);
    // After OK, only the current (second) header and its line B go. The first header keeps its
    // line and its diagnosis.
    QVERIFY(d.logic.deleteHeader());
    QCOMPARE(d.count("ereceteana"), 1);
    QCOMPARE(d.lines(), QStringList{"1 I DIB (BİR)"});
    QCOMPARE(d.count("erecetetani"), 1);
}

void TestPrescription::printedPrescription()
{
    Desk d(fresh(), {{"HAD", QStringLiteral("İPEK")}, {"HTCKIMLIK", QStringLiteral("12345 678901")}});
    // Sets the facility code on every firma row. The print shows it in its TESİS KOD field.
    db::Query::execute(d.session.ses, QStringLiteral("update firma set tesiskod='TK-4411'"));
    // A final diagnosis in the polyclinic table. The form prints it under TEŞHİS, though this
    // prescription has no diagnosis of its own.
    db::Query::execute(d.session.ses,
                       QStringLiteral("insert into polikliniktani (hastasira, icdsira, doktorno, icdkod, "
                                      "icdaciklama, tip, birinciltani) values (:h, 1, 101, 'J06.9', "
                                      "'AKUT ÜST SOLUNUM YOLU ENFEKSİYONU', 'Kesin Tanı', 'E')"),
                       {{QStringLiteral("h"), d.visit.hastasira}});
    d.session.ses.commitRetaining();
    QVERIFY(d.logic.open(d.visit));
    // With no saved prescription there is nothing to print, and prepareReport returns an empty
    // result.
    QVERIFY(!d.logic.prepareReport()); // nothing saved yet
    QVERIFY(d.pick(QStringLiteral("AUGMENTİN BID 1000 MG")));
    QVERIFY(d.pick(QStringLiteral("PAROL 500 MG")));
    // Row 1 is the PAROL line. Quantity 18 gives "DXVIIIB (ONSEKİZ)".
    d.setAdet(1, 18);
    QVERIFY(d.logic.postLine());
    bool reread = false;
    d.logic.rereadEpikriz = [&] { reread = true; };
    // Earlier messages are dropped so only messages from the print step are checked.
    d.msg.clear();

    QTemporaryDir work;
    const QString cwd = QDir::currentPath();
    // prepareReport writes its template into the current folder, so the folder is switched to a
    // temporary one. It is switched back before any check that could leave the test early.
    QDir::setCurrent(work.path());
    auto r = d.logic.prepareReport();
    QDir::setCurrent(cwd);
    QVERIFY(r);
    // Preparing the report must reread the epikriz through this hook.
    QVERIFY(reread);
    QVERIFY2(r->templateMessage.isEmpty(), qPrintable(r->templateMessage));
    // The standard template stored in the facility row was written as the file.
    QVERIFY(QFile::exists(work.filePath(QStringLiteral("recete.fr3"))));
    report::PreparedReport prepared(r->layout, r->sources);
    prepared.prepare();
    // The layout and data sources must combine without problems before the PDF is written.
    QVERIFY(prepared.problems().isEmpty());
    const QString pdf = work.filePath(QStringLiteral("recete.pdf"));
    QString error;
    QVERIFY2(report::writePdf(prepared, pdf, &error), qPrintable(error));
    QProcess p;
    // The PDF is turned back into plain text with an external extractor so the printed content can
    // be searched. The wait is at most 20 seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Each piece only has to appear somewhere in the text; their order on the page is not checked.
    for (const QString& expected :
         {QStringLiteral("TESİS KOD=TK-4411"), QStringLiteral("İPEK ÇELİKÖZ"), QStringLiteral("12345 678901"),
          QStringLiteral("09.03.2026"), QStringLiteral("TEŞHİS"), QStringLiteral("J06.9"),
          QStringLiteral("AKUT ÜST SOLUNUM YOLU ENFEKSİYONU"), QStringLiteral("AUGMENTİN BID 1000 MG"),
          QStringLiteral("DIB (BİR)"), QStringLiteral("II."), QStringLiteral("PAROL 500 MG"),
          QStringLiteral("DXVIIIB (ONSEKİZ)"), QStringLiteral("S: 1 X")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
}

void TestPrescription::tabShowsCaptionsAndPicks()
{
    Desk d(fresh(), {{"HTIP", QStringLiteral("ACİL")}});
    clinical::ReceteTab tab(d.session, nullptr);
    tab.resize(1200, 700);
    tab.show();
    // The window must be active for the focus changes and the in-grid edit below to take effect.
    QApplication::setActiveWindow(&tab);
    QVERIFY(QTest::qWaitForWindowActive(&tab));
    tab.open(d.visit);
    // Uses the column's delegate when it has one, so a code compares as the caption the grid
    // shows. For example, RECETETURU 1 reads as "Normal".
    auto shown = [](ui::DatasetGrid* grid, int row, int col) {
        QTableView* v = grid->view();
        const QModelIndex i = v->model()->index(row, col);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForColumn(col));
        return delegate ? delegate->displayText(i.data(), QLocale()) : i.data().toString();
    };
    QCOMPARE(shown(tab.headerGrid(), 0, 0), QStringLiteral("09.03.2026"));
    QCOMPARE(shown(tab.headerGrid(), 0, 1), QStringLiteral("Normal"));
    // An ACİL visit shows its subtype caption in column 2.
    QCOMPARE(shown(tab.headerGrid(), 0, 2), QStringLiteral("Acil Reçetesi"));

    QVERIFY(tab.logic().pickDrug({QStringLiteral("8699"), QStringLiteral("MAJEZİK 100 MG"), QStringLiteral("1")}));
    QCOMPARE(shown(tab.lineGrid(), 0, 0), QStringLiteral("MAJEZİK 100 MG"));
    // Codes defaulted by the pick appear as captions in columns 4, 9 and 11.
    QCOMPARE(shown(tab.lineGrid(), 0, 4), QStringLiteral("Ağızdan(Oral)"));
    QCOMPARE(shown(tab.lineGrid(), 0, 9), QStringLiteral("Gün"));
    QCOMPARE(shown(tab.lineGrid(), 0, 11), QStringLiteral("Tedavi Süresi"));

    // The quantity typed into the grid; leaving the grid posts the line with its new text.
    QTableView* lv = tab.lineGrid()->view();
    lv->setFocus();
    // Column 3 is the quantity. Ctrl+A replaces its text with the typed "12".
    lv->setCurrentIndex(lv->model()->index(0, 3));
    lv->edit(lv->currentIndex());
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // QTRY is needed because the view commits its edit queued. Edit state means the line is
    // changed but not yet posted.
    QTRY_COMPARE(tab.logic().trecete.state(), db::Dataset::Edit); // the view commits queued
    // Moving focus out of the grid posts the line, which rewrites its quantity text.
    tab.aciklamaBox()->setFocus();
    QTRY_COMPARE(d.lines(), QStringList{"1 I DXIIB (ONİKİ)"});

    // The header's explanation and its type, saved by "Kaydet".
    typeInto(tab.aciklamaBox(), QStringLiteral("Tok karnına"));
    tab.aciklamaTurBox()->setCurrentIndex(tab.aciklamaTurBox()->findText(QStringLiteral("Diğer")));
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
    // choice would send it. "Diğer" is stored as 99.
    emit tab.aciklamaTurBox()->activated(tab.aciklamaTurBox()->currentIndex());
    tab.kaydetButton()->click();
    QCOMPARE(d.scalar("select aciklama from ereceteana where hastasira=:h").toString(), QStringLiteral("Tok karnına"));
    QCOMPARE(d.scalar("select aciklamatur from ereceteana where hastasira=:h").toInt(), 99);
    QVERIFY2(d.msg.isEmpty(), qPrintable(d.msg.texts().join('|')));

    // Invoiced and without the right: shown, printable, not editable.
    d.visit.locked = true;
    // Reopened for a locked visit, the tab still lists the line and allows printing. It turns off
    // saving, text editing and every in-grid edit trigger.
    tab.open(d.visit);
    QCOMPARE(tab.lineGrid()->view()->model()->rowCount(), 1);
    QVERIFY(!tab.kaydetButton()->isEnabled());
    QVERIFY(tab.yazdirButton()->isEnabled());
    QVERIFY(tab.aciklamaBox()->isReadOnly());
    QCOMPARE(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
}

QTEST_MAIN(TestPrescription)
#include "test_prescription.moc"
