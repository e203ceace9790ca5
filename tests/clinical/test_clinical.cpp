// The examination record against a real database: opening (lock, protocol
// number proposal, history), diagnoses and their numbering, saving and
// closing, the request texts, the online protocol number against the local
// HTTPS test service, and the printed epikriz read back from a PDF.
#include "src/clinical/epikrizprint.h"
#include "src/clinical/ficdkodgirislogic.h"
#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "src/clinical/pickers/screens/filacsec.h"
#include "src/clinical/pickers/screens/pickercalls.h"
#include "src/clinical/prescription/recetetab.h"
#include "src/clinical/screens/ficdkodgiris.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "src/platform/db/query.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/messageservice.h"
#include "tests/onlineprotocol/soaptestservice.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "fields.h"
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using clinical::DiagnosisMode;
using clinical::FicdkodgirisLogic;
namespace E = fields::EPIKRIZ;
namespace P = fields::POLIKLINIKTANI;

namespace {

// Warning expected word for word when kaydet refuses the record over its primary-diagnosis rule.
const QString kNotSaved = QStringLiteral("Kayıt gerçekleşmedi!! Kesin tanılarla birincil tanı belirtilmemiştir!");
// Text expected when canClose refuses to close over the same primary-diagnosis rule.
const QString kNoPrimaryOnClose =
    QStringLiteral("Kesin tanılarda birincil tanı(E) belirtilmemiştir. Lütfen belirtiniz");

// One logged-in workstation with the examination logic.
struct Workstation {
    // Members are built in declaration order. The scripted message service exists before the
    // session that reports through it, and the temporary program directory exists before the login
    // logic that takes its path.
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, programDir.path()};
    // Created only after a successful login, because it is built on the logged-in session.
    std::unique_ptr<FicdkodgirisLogic> logic;

    // Logs in as admin/admin on the test database. On failure qFatal ends the whole run, printing
    // every message the session showed, joined by "|".
    explicit Workstation(const db::ConnectParams& params)
    {
        if (giris.login(params.databaseName, QStringLiteral("admin"), QStringLiteral("admin"))
            != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
        logic = std::make_unique<FicdkodgirisLogic>(session);
    }
    // The logic is destroyed first, while the session's database is still connected, and only then
    // is the connection closed.
    ~Workstation()
    {
        logic.reset();
        session.dbase.disconnect();
    }
    db::Transaction& tr() { return session.ses; }
    // Runs on the workstation's single session transaction; with no row the result is whatever
    // db::Query::scalar returns for an empty result.
    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        return db::Query::scalar(session.ses, sql, params);
    }
    // Each statement is committed with commitRetaining at once, keeping the transaction open. This
    // lets a second Workstation on the same database, as in the key-conflict test, see the rows
    // written here.
    void exec(const QString& sql, const QVariantHash& params = {})
    {
        db::Query::execute(session.ses, sql, params);
        session.ses.commitRetaining();
    }
    // Grants or withdraws right 39 for user 1. The delete runs first, so the insert never
    // duplicates a row. Reopening thaklar makes the session read the changed rights.
    void setRight39(bool held)
    {
        exec(QStringLiteral("delete from kullanicihak where kulno = 1 and hakno = 39"));
        if (held)
            exec(QStringLiteral("insert into kullanicihak (kulno, hakno) values (1, 39)"));
        session.thaklar.reopen();
    }
    // An epikriz row written as another program would.
    void epikriz(qint64 visit, int doctor, const QVariantHash& values = {})
    {
        // HASTASIRA and DOKTORNO are inserted after the caller's values, so they replace any
        // same-named entries. Columns and parameter names come from the same loop over the hash,
        // so they stay paired whatever order the hash yields; {{"PROTOKOLNO", 41}} becomes three
        // columns, each bound by its own name.
        QVariantHash v = values;
        v.insert(QStringLiteral("HASTASIRA"), visit);
        v.insert(QStringLiteral("DOKTORNO"), doctor);
        QStringList cols, params;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            cols << it.key();
            params << QLatin1Char(':') + it.key();
        }
        exec(QStringLiteral("insert into epikriz (%1) values (%2)").arg(cols.join(','), params.join(',')), v);
    }
    QVariant stored(qint64 visit, const QString& column, int doctor = 101)
    {
        // Reads one column of the visit's epikriz row for a doctor, 101 unless given. A missing
        // row gives a null QVariant, which the tests use to show that nothing was posted.
        return scalar(QStringLiteral("select %1 from epikriz where hastasira=:h and doktorno=:d").arg(column),
                      {{"h", visit}, {"d", doctor}});
    }
    // The visit's diagnoses as "ICDSIRA ICDKOD TIP BIRINCILTANI" lines in number order.
    QStringList diagnoses(qint64 visit, int doctor = 101)
    {
        db::Query q(session.ses, QStringLiteral("select icdsira, icdkod, tip, birinciltani from polikliniktani "
                                                "where hastasira=:h and doktorno=:d order by icdsira"));
        q.setParam("h", visit);
        q.setParam("d", doctor);
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
        return out;
    }
};

// A visit of a new patient by doctor 101 of clinic 1 (DAHİLİYE).
qint64 newVisit(db::Transaction& tr, const QVariantHash& extra = {}, qint64 hastano = 0)
{
    // With hastano 0 a new patient is created, so the visit shares its patient with no earlier
    // visit unless one is passed in.
    if (hastano == 0)
        hastano = build::patient(tr, QStringLiteral("ŞENGÜL"), QStringLiteral("ÇİĞDEM"));
    QVariantHash v{
        {"HAD", QStringLiteral("ÇİĞDEM")}, {"HSOYAD", QStringLiteral("ŞENGÜL")}, {"SERVISNO", 1}, {"DOKTORNO", 101}};
    // Entries of extra replace or add to the defaults. For example, {{"HMUATAR", QVariant()}}
    // leaves the visit without a date and {{"HKURFATSIRA", 7}} makes it invoiced.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        v.insert(it.key(), it.value());
    return build::visit(tr, hastano, v);
}

// A service line of a group with its name.
void groupLine(Workstation& w, qint64 visit, int group, const QString& name)
{
    // The line is built with 10 and then rewritten to the given group, name and doctor 101.
    const qint64 no = build::line(w.tr(), visit, 10);
    w.exec(QStringLiteral("update hastakabuldetay set hhizmetgrupkod=:g, hizmetadi=:n, doktorno=101 where "
                          "hdetayno=:no"),
           {{"g", group}, {"n", name}, {"no", no}});
}

} // namespace

class TestClinical : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    // One TestDatabase serves the whole run; each test starts from m_db->fresh().
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }

    // ------------------------------------------------------------- opening

    void editLock_data()
    {
        // The rows show that an HKURFATSIRA other than 0 locks the record, unless the user holds
        // right 39.
        QTest::addColumn<int>("hkurfatsira");
        QTest::addColumn<bool>("right39");
        QTest::addColumn<bool>("locked");
        QTest::newRow("not invoiced, no right") << 0 << false << false;
        QTest::newRow("invoiced, no right") << 7 << false << true;
        QTest::newRow("invoiced, right 39") << 7 << true << false;
    }
    void editLock()
    {
        QFETCH(int, hkurfatsira);
        QFETCH(bool, right39);
        QFETCH(bool, locked);
        Workstation w(m_db->fresh());
        // The right is set before formShow, so the lock is judged with it.
        w.setRight39(right39);
        const qint64 visit = newVisit(w.tr(), {{"HKURFATSIRA", hkurfatsira}});
        QVERIFY(w.logic->formShow(visit));
        QCOMPARE(w.logic->isLocked(), locked);
        QCOMPARE(w.logic->context().locked, locked);
        // A locked record takes no diagnosis, neither typed nor picked.
        QCOMPARE(w.logic->appendDiagnosis(DiagnosisMode::Final), !locked);
        // The appended row is cancelled, so only the picked row can reach the table: one diagnosis
        // when unlocked, none when locked.
        w.logic->cancelDiagnosis(DiagnosisMode::Final);
        QCOMPARE(w.logic->pickDiagnosis(DiagnosisMode::Preliminary, "A01.0", QStringLiteral("Tifo")), !locked);
        QCOMPARE(w.diagnoses(visit).size(), locked ? 0 : 1);
        // The texts stay editable and are stored by the other paths.
        w.logic->setText(E::EKGACIKLAMA, QStringLiteral("Normal sinüs ritmi"));
        // postEpikriz has to succeed on a locked record as well.
        QVERIFY(w.logic->postEpikriz());
        QCOMPARE(w.stored(visit, E::EKGACIKLAMA).toString(), QStringLiteral("Normal sinüs ritmi"));
    }

    void openingStoresTheRowWithProposalAndDischargeStatus()
    {
        Workstation w(m_db->fresh());
        const qint64 earlier = newVisit(w.tr());
        w.epikriz(earlier, 102, {{"PROTOKOLNO", 41}}); // doctor 102 works in the same clinic
        const qint64 visit = newVisit(w.tr());
        clinical::VisitContext opened;
        connect(w.logic.get(), &FicdkodgirisLogic::visitOpened, this,
                [&opened](const clinical::VisitContext& c) { opened = c; });

        QVERIFY(w.logic->formShow(visit));
        QCOMPARE(w.logic->caption(), QStringLiteral("ÇİĞDEM ŞENGÜL   Epikriz Girişi"));
        // Doctor 102's 41 from the earlier visit in the same clinic, plus one, gives the proposal
        // 42. It is stored at once together with TABURCUDURUM 2.
        QCOMPARE(w.stored(visit, E::PROTOKOLNO).toInt(), 42);
        QCOMPARE(w.stored(visit, E::TABURCUDURUM).toInt(), 2);
        QCOMPARE(opened.hastasira, visit);
        QCOMPARE(opened.doktorno.toInt(), 101);
        QCOMPARE(opened.htip, QStringLiteral("MUAYENE"));

        // Opened again: the stored row is kept, nothing proposed anew.
        w.exec(QStringLiteral("update epikriz set protokolno=7, taburcudurum=4 where hastasira=:h"), {{"h", visit}});
        QVERIFY(w.logic->formShow(visit));
        QCOMPARE(w.logic->tepikriz1.value(E::PROTOKOLNO).toInt(), 7);
        QCOMPARE(w.logic->tepikriz1.value(E::TABURCUDURUM).toInt(), 4);
        // A reopened stored row leaves nothing pending.
        QVERIFY(!w.logic->hasPendingChanges());

        // Leaving the doctor box stores what was typed for the doctor being left.
        w.logic->setText(E::EKGACIKLAMA, QStringLiteral("Sinüs ritmi"));
        // Choosing doctor 101 again still stores the text typed for doctor 101.
        w.logic->doctorChosen(101);
        QCOMPARE(w.stored(visit, E::EKGACIKLAMA).toString(), QStringLiteral("Sinüs ritmi"));

        // Another doctor of the visit: a new row, not posted, numbered for that doctor.
        w.logic->doctorChosen(102);
        QCOMPARE(w.logic->tepikriz1.state(), db::Dataset::Insert);
        // 8 is this visit's own 7, stored for doctor 101, plus one; it is now the clinic's newest
        // dated epikriz.
        QCOMPARE(w.logic->tepikriz1.value(E::PROTOKOLNO).toInt(), 8);
        // The new row is not posted, so the table has nothing for doctor 102 on this visit.
        QVERIFY(w.stored(visit, E::DOKTORNO, 102).isNull());
        QVERIFY(!w.logic->hasPendingChanges());
    }

    // The clinic's running number: the newest epikriz of any doctor of the
    // clinic (visits with a date only), plus one.
    void pronosay_data()
    {
        QTest::addColumn<QVariantList>("rows"); // per visit in order: doctor, PROTOKOLNO, dated
        QTest::addColumn<int>("doctor");
        QTest::addColumn<QVariant>("expected");
        // Packs one visit as doctor, PROTOKOLNO and whether the visit has a date. Doctor -1 is a
        // marker that pronosay below turns into a second doctor on the previous visit.
        auto row = [](int doctor, const QVariant& no, bool dated = true) {
            return QVariant(QVariantList{doctor, no, dated});
        };
        // Doctor 201's 9 does not count for clinic 1, so no number is proposed.
        QTest::newRow("nothing written in the clinic") << QVariantList{row(201, 9)} << 101 << QVariant();
        // Doctor 102's 12 is the newest of clinic 1 and 201's 99 is not counted, so 12 + 1 = 13.
        QTest::newRow("newest of the clinic, other doctor")
            << QVariantList{row(101, 5), row(102, 12), row(201, 99)} << 101 << QVariant(13);
        // The newest row holds 0, and that gives null rather than 1.
        QTest::newRow("stored zero gives none") << QVariantList{row(101, 5), row(101, 0)} << 101 << QVariant();
        // The undated visit with 30 is passed over, which leaves the 5 of the older visit. Asked
        // for doctor 102 of the same clinic, 5 + 1 = 6.
        QTest::newRow("visit without a date is passed over")
            << QVariantList{row(101, 5), row(101, 30, false)} << 102 << QVariant(6);
        // The marker gives the newest visit doctor 102 with 3 and lowers doctor 101's row there to
        // 2. The higher number on that visit wins: 3 + 1 = 4.
        QTest::newRow("two doctors on the newest visit") << QVariantList{row(101, 3), row(-1, 0)} << 101 << QVariant(4);
    }
    void pronosay()
    {
        QFETCH(QVariantList, rows);
        QFETCH(int, doctor);
        QFETCH(QVariant, expected);
        Workstation w(m_db->fresh());
        // Every epikriz row is deleted first, so only the rows of this case are counted.
        w.exec(QStringLiteral("delete from epikriz"));
        qint64 visit = 0;
        for (const QVariant& r : rows) {
            const QVariantList v = r.toList();
            if (v[0].toInt() < 0) { // a second doctor of the clinic on the same visit, with a higher number
                w.epikriz(visit, 102, {{"PROTOKOLNO", 3}});
                w.exec(QStringLiteral("update epikriz set protokolno=2 where hastasira=:h and doktorno=101"),
                       {{"h", visit}});
                continue;
            }
            // Undated visits are built with HMUATAR null.
            visit = newVisit(w.tr(), v[2].toBool() ? QVariantHash{} : QVariantHash{{"HMUATAR", QVariant()}});
            w.epikriz(visit, v[0].toInt(), {{"PROTOKOLNO", v[1]}});
        }
        // pronosay is static and reads straight from the transaction, so it needs no opened visit.
        const QVariant got = FicdkodgirisLogic::pronosay(w.tr(), doctor);
        // Nullness has to match first; the number is compared only when one is expected.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toInt(), expected.toInt());
    }

    void historyFillsOnlyEmptyBoxes()
    {
        Workstation w(m_db->fresh());
        const qint64 hastano = build::patient(w.tr(), QStringLiteral("ŞENGÜL"), QStringLiteral("ÇİĞDEM"));
        const qint64 first = newVisit(w.tr(), {}, hastano);
        w.epikriz(first, 101,
                  {{"SIKAYETI", QStringLiteral("Baş ağrısı")},
                   {"HIKAYESI", QStringLiteral("Üç gündür sürüyor")},
                   {"OZGECMIS", QStringLiteral("Hipertansiyon")}});
        const qint64 second = newVisit(w.tr(), {}, hastano);
        w.epikriz(second, 101, {{"SIKAYETI", QStringLiteral("Öksürük")}});

        // Opening the second visit copies the first visit's history only into its empty boxes and
        // stores it. SIKAYETI keeps its own text, HIKAYESI and OZGECMIS are filled, and SOYGECMIS
        // stays null because it was empty before too.
        QVERIFY(w.logic->formShow(second));
        QCOMPARE(w.stored(second, E::SIKAYETI).toString(), QStringLiteral("Öksürük"));
        QCOMPARE(w.stored(second, E::HIKAYESI).toString(), QStringLiteral("Üç gündür sürüyor"));
        QCOMPARE(w.stored(second, E::OZGECMIS).toString(), QStringLiteral("Hipertansiyon"));
        QVERIFY(w.stored(second, E::SOYGECMIS).isNull());

        // Another patient's visit gets nothing.
        const qint64 stranger = newVisit(w.tr());
        QVERIFY(w.logic->formShow(stranger));
        QVERIFY(w.stored(stranger, E::HIKAYESI).isNull());
    }

    // ----------------------------------------------------------- diagnoses

    void diagnosesShareNumberingAndPrimaryRules()
    {
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr());
        QVERIFY(w.logic->formShow(visit));
        FicdkodgirisLogic& l = *w.logic;
        // Preliminary and final diagnoses share one numbering, 1 to 4 across both. The first final
        // diagnosis is marked primary (E) and the others get H.
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Preliminary, "A01.0", QStringLiteral("Tifo")));
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Preliminary, "J06.9", QStringLiteral("Akut üst solunum yolu")));
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Final, "J02.9", QStringLiteral("Akut farenjit")));
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Final, "R50.9", QStringLiteral("Ateş")));
        QCOMPARE(w.diagnoses(visit), (QStringList{"1 A01.0 Ön Tanı H", "2 J06.9 Ön Tanı H", "3 J02.9 Kesin Tanı E",
                                                  "4 R50.9 Kesin Tanı H"}));
        l.setText(E::YNOT, QStringLiteral("Kontrole çağrıldı"));
        // With exactly one primary final diagnosis, kaydet succeeds and confirms under the caption
        // Onay.
        QVERIFY(l.kaydet());
        QCOMPARE(w.msg.last().caption, QStringLiteral("Onay"));
        QCOMPARE(w.msg.last().text, QStringLiteral("Kayıt yapıldı"));

        // A picked code overwrites the row being edited; a chosen "E" stays.
        QVERIFY(l.tkesintani.last());
        l.tkesintani.setValue(P::BIRINCILTANI, "E");
        // The pick replaces the row of number 4 in place, keeping its number and the E set just
        // before it, so two final rows now carry E.
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Final, "R51", QStringLiteral("Baş ağrısı")));
        QCOMPARE(w.diagnoses(visit).last(), QStringLiteral("4 R51 Kesin Tanı E"));

        // Two primaries: refused, but the texts are saved all the same.
        l.setText(E::SIKAYETI, QStringLiteral("Boğaz ağrısı"));
        // kaydet refuses with a warning, yet the new SIKAYETI is stored. canClose then refuses as
        // well, with its own text.
        QVERIFY(!l.kaydet());
        QCOMPARE(w.msg.last().text, kNotSaved);
        QCOMPARE(w.msg.last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(w.stored(visit, E::SIKAYETI).toString(), QStringLiteral("Boğaz ağrısı"));
        QVERIFY(!l.canClose());
        QCOMPARE(w.msg.last().text, kNoPrimaryOnClose);
    }

    void typedCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // ICDKOD|ICDACIKLAMA|TIP, empty when refused
        QTest::newRow("known code") << "A01.0" << QStringLiteral("A01.0|Tifo|Ön Tanı");
        // An unknown code is still stored; its description comes back empty through the coalesce
        // in the query below.
        QTest::newRow("code missing from ICDKOD") << "ZZ9.9" << QStringLiteral("ZZ9.9||Ön Tanı");
        // Blank input counts as no code, and the post is refused.
        QTest::newRow("no code") << "  " << QString();
    }
    void typedCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr());
        QVERIFY(w.logic->formShow(visit));
        QVERIFY(w.logic->appendDiagnosis(DiagnosisMode::Preliminary));
        w.logic->icdTyped(DiagnosisMode::Preliminary, typed);
        // Posting succeeds exactly when a row is expected.
        QCOMPARE(w.logic->postDiagnosis(DiagnosisMode::Preliminary), !stored.isEmpty());
        const QVariant row = w.scalar(QStringLiteral("select icdkod||'|'||coalesce(icdaciklama,'')||'|'||tip from "
                                                     "polikliniktani where hastasira=:h"),
                                      {{"h", visit}});
        // On refusal nothing reaches the table, the message is shown, and tontani stays in edit
        // instead of dropping the entered row.
        if (stored.isEmpty()) {
            QVERIFY(row.isNull());
            QCOMPARE(w.msg.last().text, QStringLiteral("Icdkod boş olamaz!"));
            QVERIFY(w.logic->tontani.isEditing());
        } else {
            QCOMPARE(row.toString(), stored);
        }
    }

    // A number taken by another workstation between reading the highest
    // number and writing is skipped: the row is stored with the next one.
    void diagnosisKeyConflictTakesTheNextNumber()
    {
        // Two workstations on one fresh database, each with its own connection and transaction.
        const db::ConnectParams params = m_db->fresh();
        Workstation w(params), other(params);
        const qint64 visit = newVisit(w.tr());
        QVERIFY(w.logic->formShow(visit));
        QVERIFY(w.logic->pickDiagnosis(DiagnosisMode::Preliminary, "A01.0", QStringLiteral("Tifo")));
        // The original numbering hook is kept and called first inside the wrapper, so ds already
        // holds the chosen number when the other workstation takes it.
        auto numbering = w.logic->tkesintani.beforePost;
        int interleaved = 0;
        // Runs on each post attempt. Numbering picks 2 and the other workstation takes 2; the
        // retry picks 3, which is taken as well; the third attempt picks 4 and succeeds.
        w.logic->tkesintani.beforePost = [&](db::Dataset& ds) {
            numbering(ds);
            if (interleaved++ < 2) // the other workstation takes this number first, twice
                other.exec(QStringLiteral("insert into polikliniktani (hastasira, icdsira, doktorno, icdkod, tip, "
                                          "birinciltani) values (:h, :s, 101, 'X', 'Ön Tanı', 'H')"),
                           {{"h", visit}, {"s", ds.value(P::ICDSIRA)}});
        };
        QVERIFY(w.logic->pickDiagnosis(DiagnosisMode::Final, "J02.9", QStringLiteral("Akut farenjit")));
        // The conflicts are resolved without any message to the user.
        QVERIFY2(w.msg.isEmpty(), qPrintable(w.msg.texts().join('|')));
        // The two X rows keep their numbers. The final diagnosis lands on 4 and is still primary,
        // as the first final one.
        QCOMPARE(w.diagnoses(visit),
                 (QStringList{"1 A01.0 Ön Tanı H", "2 X Ön Tanı H", "3 X Ön Tanı H", "4 J02.9 Kesin Tanı E"}));
    }

    // ------------------------------------------------ request texts, closing

    void labAndRadTexts_data()
    {
        QTest::addColumn<QStringList>("lab");
        QTest::addColumn<QStringList>("rad");
        QTest::addColumn<QString>("labText");
        QTest::addColumn<QString>("radText");
        // Each name is followed by " ,", so HEMOGRAM and GLUKOZ give "HEMOGRAM ,GLUKOZ ,".
        QTest::newRow("two lab lines, one x-ray") << QStringList{"HEMOGRAM", "GLUKOZ"} << QStringList{"AKCİĞER GRAFİSİ"}
                                                  << "HEMOGRAM ,GLUKOZ ," << QStringLiteral("AKCİĞER GRAFİSİ ,");
        // Without lab or x-ray lines both texts become empty, replacing the stored ESKİ.
        QTest::newRow("no lines empty the texts") << QStringList{} << QStringList{} << ""
                                                  << "";
    }
    void labAndRadTexts()
    {
        QFETCH(QStringList, lab);
        QFETCH(QStringList, rad);
        QFETCH(QString, labText);
        QFETCH(QString, radText);
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr());
        // Group 9 lines feed the lab text and group 8 lines the x-ray text; the group 3 line
        // appears in neither.
        for (const QString& n : lab)
            groupLine(w, visit, 9, n);
        for (const QString& n : rad)
            groupLine(w, visit, 8, n);
        groupLine(w, visit, 3, QStringLiteral("MUAYENE"));
        // ESKİ is stored beforehand, so the rebuilt texts can be seen replacing it.
        w.epikriz(visit, 101, {{"LABACIKLAMA", "ESKİ"}, {"RADACIKLAMA", "ESKİ"}});
        QVERIFY(w.logic->formShow(visit));
        // labGetir and radGetir rebuild the texts in the open row only; the table keeps ESKİ until
        // postEpikriz.
        w.logic->labGetir();
        w.logic->radGetir();
        QCOMPARE(w.logic->tepikriz1.value(E::LABACIKLAMA).toString(), labText);
        QCOMPARE(w.logic->tepikriz1.value(E::RADACIKLAMA).toString(), radText);
        QCOMPARE(w.stored(visit, E::LABACIKLAMA).toString(), QStringLiteral("ESKİ")); // not posted here
        QVERIFY(w.logic->postEpikriz());
        // An empty text is stored as null.
        QCOMPARE(w.stored(visit, E::LABACIKLAMA).isNull(), labText.isEmpty());
    }

    void closingWithPendingEdits_data()
    {
        QTest::addColumn<int>("answer"); // ui::MessageAnswer
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stored");
        // Ok stands for the Evet button and saves, then closes. No drops the edits and closes.
        // Cancel keeps both the screen and the edits.
        QTest::newRow("Evet saves") << int(ui::MessageAnswer::Ok) << true << true;
        QTest::newRow("Hayır drops") << int(ui::MessageAnswer::No) << true << false;
        QTest::newRow("İptal stays") << int(ui::MessageAnswer::Cancel) << false << false;
    }
    void closingWithPendingEdits()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, stored);
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr());
        QVERIFY(w.logic->formShow(visit));
        QVERIFY(w.logic->canClose()); // nothing typed: no question
        QVERIFY(w.msg.isEmpty());
        w.logic->setText(E::FIZIKMUAYENE, QStringLiteral("Farenks hiperemik"));
        // Sets the answer the scripted service gives to the next question asked.
        w.msg.answerNext(ui::MessageAnswer(answer));
        QCOMPARE(w.logic->canClose(), closes);
        QCOMPARE(w.msg.last().text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
        QCOMPARE(w.msg.last().buttons, ui::MessageButtons::YesNoCancel);
        QCOMPARE(w.stored(visit, E::FIZIKMUAYENE).isNull(), !stored);
        // Only Cancel leaves edits pending; saving and dropping both clear them.
        QCOMPARE(w.logic->hasPendingChanges(), !closes);
    }

    // ------------------------------------------------------ protocol number

    void protokolEkleTwice()
    {
        SoapTestService service;
        // The test fails with the service's own setup error when the local HTTPS service cannot be
        // prepared.
        QVERIFY2(service.isReady(), qPrintable(service.setupError()));
        QVERIFY(service.start());
        QTemporaryDir dir;
        onlineprotocol::OnlineProtocolSettings s;
        s.address = QUrl(service.url());
        // The service's certificate file is passed as an extra CA file for the HTTPS connection.
        s.extraCaFile = service.certificateFile();
        s.timeoutSeconds = 20;
        // The service is told to answer in the settings' namespace.
        service.setNamespace(s.ns);
        const QString ini = dir.filePath(QStringLiteral("orvelta.ini"));
        // The settings are saved to an ini file in a temporary directory, and setFile makes the
        // program read that file.
        s.save(ini);
        onlineprotocol::OnlineProtocolSettings::setFile(ini);

        Workstation w(m_db->fresh());
        // Facility credentials and the institution code are written to FIRMA, then reloaded so the
        // session uses them.
        w.exec(QStringLiteral("update FIRMA set SAGNETKULLANICI = 'tesis.kullanici', SAGNETPRTSIFRE = 'x', "
                              "SBAGLIKURUMKOD = 11068"));
        w.session.fveriler.reloadAtLogin();
        const qint64 visit = newVisit(w.tr(), {{"HTCKIMLIK", "78698 555812"}, {"SAAT", "09:30"}});
        QVERIFY(w.logic->formShow(visit));
        w.logic->setText(E::SIKAYETI, QStringLiteral("Halsizlik"));

        // The first call stores an 11-character number, the service records one booking, and the
        // typed SIKAYETI is posted along with it.
        QVERIFY2(w.logic->protokolEkle(), qPrintable(w.msg.texts().join('|')));
        const QString no = w.stored(visit, E::ONLINEPRT).toString();
        QCOMPARE(no.size(), 11);
        QCOMPARE(service.book().size(), 1);
        QCOMPARE(w.stored(visit, E::SIKAYETI).toString(), QStringLiteral("Halsizlik")); // posted with the number

        // A second call is refused with a message. The booking count stays 1 and the stored number
        // is unchanged.
        QVERIFY(!w.logic->protokolEkle());
        QCOMPARE(w.msg.last().text,
                 QStringLiteral("Online Protokol Numarası Zaten Alınmış! Silmeden Tekrar Alamazsınız"));
        QCOMPARE(service.book().size(), 1);
        QCOMPARE(w.stored(visit, E::ONLINEPRT).toString(), no);
    }

    // --------------------------------------------------------------- print

    void printedEpikrizAsPdfText()
    {
        Workstation w(m_db->fresh());
        // The AYAKTANEPIKRIZ template has to be stored in the database already.
        QVERIFY(!report::readStoredTemplate(w.tr(), QStringLiteral("AYAKTANEPIKRIZ")).isEmpty());
        const qint64 visit = newVisit(w.tr());
        QVERIFY(w.logic->formShow(visit));
        FicdkodgirisLogic& l = *w.logic;
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Preliminary, "J06.9", QStringLiteral("Akut üst solunum yolu")));
        QVERIFY(l.pickDiagnosis(DiagnosisMode::Final, "J02.9", QStringLiteral("Akut farenjit")));
        l.setText(E::SIKAYETI, QStringLiteral("Boğaz ağrısı ve öksürük"));
        // Only the posted complaint may appear in print; the later KAYDEDİLMEDİ is never posted.
        QVERIFY(l.postEpikriz());
        l.setText(E::SIKAYETI, QStringLiteral("KAYDEDİLMEDİ"));

        QTemporaryDir dir;
        clinical::EpikrizPrint print(w.tr());
        QVERIFY(print.prepare(dir.path(), visit, 101).ok);
        QVERIFY(QFile::exists(dir.filePath(report::kEpikrizTemplateFile))); // restored from the facility row
        QVERIFY(print.report()->problems().isEmpty());
        const QString pdf = dir.filePath(QStringLiteral("epikriz.pdf"));
        QString error;
        QVERIFY2(report::writePdf(*print.report(), pdf, &error), qPrintable(error));
        QProcess p;
        // pdftotext, with -layout, writes the PDF's text to standard output, so this test needs it
        // installed.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& expected :
             {QStringLiteral("EPİKRİZ"), QStringLiteral("ÇİĞDEM"), QStringLiteral("ŞENGÜL"), QStringLiteral("DAHİLİYE"),
              QStringLiteral("Boğaz ağrısı ve öksürük"), QStringLiteral("J06.9"),
              QStringLiteral("Akut üst solunum yolu"), QStringLiteral("J02.9"), QStringLiteral("Akut farenjit"),
              QStringLiteral("Sayfa 1"), QStringLiteral("Muayene Eden Hekim")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // The unposted text is absent from the PDF but still held in the open row.
        QVERIFY(!text.contains(QStringLiteral("KAYDEDİLMEDİ")));
        QCOMPARE(l.tepikriz1.value(E::SIKAYETI).toString(), QStringLiteral("KAYDEDİLMEDİ")); // still on screen
    }

    // ---------------------------------------------------------------- screen

    void screenOpensOnTheVisitWithItsLock()
    {
        Workstation w(m_db->fresh());
        // Without right 39 and with HKURFATSIRA 3, the screen opens locked: the save button is
        // disabled and the final-diagnosis grid takes no edits.
        w.setRight39(false);
        const qint64 visit = newVisit(w.tr(), {{"HKURFATSIRA", 3}});
        build::line(w.tr(), visit, 10);
        clinical::Ficdkodgiris screen(w.session, nullptr);
        // The screen asks this callback for the visit to open.
        screen.setVisitSource([visit] { return visit; });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("ÇİĞDEM ŞENGÜL   Epikriz Girişi"));
        QCOMPARE(screen.tabs()->tabText(0), QStringLiteral(" Ayaktan Hasta "));
        QCOMPARE(screen.doktorBox()->currentData().toInt(), 101);
        QVERIFY(!screen.kaydetButton()->isEnabled());
        QVERIFY(screen.kesinTaniGrid()->view()->editTriggers() == QAbstractItemView::NoEditTriggers);
        // On opening, the protocol number editor holds the focus.
        QCOMPARE(QApplication::focusWidget(), screen.editor(E::PROTOKOLNO));
        // Back from another window the protocol number takes the focus again;
        // back from a dialog opened over the screen the focus stays.
        auto away = [&screen](QWidget& other) {
            // Shows other and waits until it is active, then hides it and waits until the screen
            // is active again.
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.hide();
            QApplication::setActiveWindow(&screen);
            QVERIFY(QTest::qWaitForWindowActive(&screen));
        };
        screen.editor(E::SIKAYETI)->setFocus();
        QWidget elsewhere;
        away(elsewhere);
        QCOMPARE(QApplication::focusWidget(), screen.editor(E::PROTOKOLNO));
        screen.editor(E::SIKAYETI)->setFocus();
        QDialog dialog;
        // The modal dialog is the case of a dialog opened over the screen, after which the focus
        // stays on SIKAYETI.
        dialog.setWindowModality(Qt::ApplicationModal);
        away(dialog);
        QCOMPARE(QApplication::focusWidget(), screen.editor(E::SIKAYETI));
        // F3 without a composer does nothing.
        screen.editor(E::SIKAYETI)->setFocus();
        QTest::keyClick(screen.editor(E::SIKAYETI), Qt::Key_F3);
        QVERIFY(w.msg.isEmpty());
        // Printing with a typed text prints the stored state and says so; the text stays.
        QTest::keyClicks(screen.editor(E::SIKAYETI), "ates");
        QTemporaryDir templates;
        // An empty temporary template directory is set before preparePrint.
        screen.setTemplateDir(templates.path());
        QVERIFY(screen.preparePrint());
        QVERIFY(w.msg.last().text.startsWith(QStringLiteral("Kaydedilmemiş değişiklikler çıktıda yer almaz")));
        QCOMPARE(screen.logic().tepikriz1.value(E::SIKAYETI).toString(), QStringLiteral("ates"));
        // Esc with a typed text asks; İptal keeps the screen open.
        w.msg.answerNext(ui::MessageAnswer::Cancel);
        QTest::keyClick(screen.editor(E::SIKAYETI), Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QCOMPARE(w.msg.last().text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
        // Ok at the exit button saves the typed text, and the screen closes.
        w.msg.answerNext(ui::MessageAnswer::Ok);
        screen.cikisButton()->click();
        QVERIFY(!screen.isVisible());
        QCOMPARE(w.stored(visit, E::SIKAYETI).toString(), QStringLiteral("ates"));
    }

    // The prescription tab opens with the record on the same visit and doctor;
    // Alt+T opens the designer on the epikriz with the visit's data, or on the
    // prescription while its tab is shown.
    void prescriptionTabAndDesignerKey()
    {
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr(), {});
        build::line(w.tr(), visit, 10);
        clinical::Ficdkodgiris screen(w.session, nullptr);
        QTemporaryDir templates;
        screen.setTemplateDir(templates.path());
        screen.setVisitSource([visit] { return visit; });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.tabs()->count(), 2);
        QCOMPARE(screen.tabs()->tabText(1), QStringLiteral("     Reçete    "));
        // The prescription logic is opened on the record's visit and doctor.
        QCOMPARE(screen.receteTab()->logic().visit().hastasira.toLongLong(), visit);
        QCOMPARE(screen.receteTab()->logic().visit().doktorno.toInt(), 101);

        // Whatever modal window Alt+T opens is looked at, then closed.
        QStringList sources;
        // Must be armed before Alt+T. The designer runs modally, so the zero timer fires inside
        // its event loop and finds it as the active modal widget. It then records the names in its
        // field list and cancels.
        auto onDesigner = [&sources] {
            QTimer::singleShot(0, [&sources] {
                auto* d = qobject_cast<report::ReportDesigner*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                for (int i = 0; i < d->fieldList()->topLevelItemCount(); ++i)
                    sources << d->fieldList()->topLevelItem(i)->text(0);
                d->cancelButton()->click();
            });
        };
        onDesigner();
        QTest::keyClick(screen.editor(E::PROTOKOLNO), Qt::Key_T, Qt::AltModifier);
        QVERIFY2(sources.contains(QStringLiteral("kesintanii")), qPrintable(sources.join(',')));
        QVERIFY(!sources.contains(QStringLiteral("recetee")));

        // On the prescription tab with nothing stored yet there is nothing to design from.
        sources.clear();
        // With the prescription tab current and no prescription stored, Alt+T shows a message and
        // no designer, so sources stays empty.
        screen.tabs()->setCurrentIndex(1);
        QTest::keyClick(screen.receteTab(), Qt::Key_T, Qt::AltModifier);
        QVERIFY(sources.isEmpty());
        QCOMPARE(w.msg.last().text, QStringLiteral("Yazdırılacak kayıtlı bir reçete yok."));
    }

    // The real pickers write into the real record: three final diagnoses in a
    // row, the first of them primary; the same drug twice gives lines 1 and 2.
    void pickersFillTheRecordAndThePrescription()
    {
        Workstation w(m_db->fresh());
        const qint64 visit = newVisit(w.tr(), {});
        build::line(w.tr(), visit, 10);
        // Group 990 with three codes whose descriptions start with ZZTEST KOD, and the active drug
        // ZZ-1, give the pickers rows that only this test's typing matches.
        w.exec("update or insert into icdgrup (icdgrupno, icdgrupad) values (990, 'ZZ TEST')");
        for (int i = 1; i <= 3; ++i)
            w.exec("insert into icdkod (icdkodno, icdgrupno, icdkodaciklama, pasif) values (:k, 990, :a, '0')",
                   {{"k", QStringLiteral("ZZ.%1").arg(i)}, {"a", QStringLiteral("ZZTEST KOD %1").arg(i)}});
        w.exec("insert into ilacliste (ilacno, ilacadi, aktif) values ('ZZ-1', 'ZZILAC ŞURUP', '1')");
        clinical::PickerCalls calls(w.session);
        // The screen is given the real picker calls instead of nullptr.
        clinical::Ficdkodgiris screen(w.session, &calls);
        QTemporaryDir templates;
        screen.setTemplateDir(templates.path());
        screen.setVisitSource([visit] { return visit; });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        clinical::Fepikriztaniekle& icd = calls.diagnosisPicker();
        // Each code found by typing in the picker and chosen with Enter; Esc closes it.
        for (int i = 0; i < 3; ++i) {
            // Armed before ICdKoduGetir, which blocks while the picker is open. The timer types
            // the code's description, chooses the row with Return and closes the picker with Esc.
            QTimer::singleShot(0, &icd, [&icd, i] {
                QApplication::setActiveWindow(&icd);
                QVERIFY(QTest::qWaitForWindowActive(&icd));
                QWidget* view = icd.grid()->view();
                QTest::keyClicks(view, QStringLiteral("zztest kod %1").arg(i + 1));
                QTest::keyClick(view, Qt::Key_Return);
                QTest::keyClick(view, Qt::Key_Escape);
            });
            calls.ICdKoduGetir(&screen, DiagnosisMode::Final, screen.logic());
        }
        // Three separate picks are numbered 1 to 3, and only the first final diagnosis is primary.
        QCOMPARE(w.diagnoses(visit),
                 (QStringList{"1 ZZ.1 Kesin Tanı E", "2 ZZ.2 Kesin Tanı H", "3 ZZ.3 Kesin Tanı H"}));

        clinical::Filacsec& drugs = calls.drugPicker();
        // Return is pressed twice before Esc, so the same drug is chosen twice.
        QTimer::singleShot(0, &drugs, [&drugs] {
            QApplication::setActiveWindow(&drugs);
            QVERIFY(QTest::qWaitForWindowActive(&drugs));
            QWidget* view = drugs.grid()->view();
            QTest::keyClicks(view, QStringLiteral("zzilac"));
            QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClick(view, Qt::Key_Escape);
        });
        // The prescription tab is made current before the drug picker opens.
        screen.tabs()->setCurrentIndex(1);
        calls.ilacadiGetir(&screen, 1, screen.receteTab()->logic());
        db::Query q(w.tr(),
                    "select ilacsira, sira, barkod, romagostrim from erecete where hastasira=:h order by ilacsira");
        q.setParam("h", visit);
        q.exec();
        QStringList lines;
        while (q.next())
            lines << QStringLiteral("%1 %2 %3 %4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
        QCOMPARE(lines, (QStringList{"1 I ZZ-1 DIB (BİR)", "2 II ZZ-1 DIB (BİR)"}));
    }
};

// Creates the application object and runs the private slots of TestClinical in the order they are
// declared.
QTEST_MAIN(TestClinical)
#include "test_clinical.moc"
