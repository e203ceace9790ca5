// The patient master synchronisation, the patient note, the patient search,
// the quick surname list and the patient card, on a real clinic database.
#include "tests/admission/clinic.h"
#include "tests/support/fetched.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "src/admission/fhastadetaylogic.h"
#include "src/admission/fhastalistelogic.h"
#include "src/admission/fhastamesajlogic.h"
#include "src/admission/patientsync.h"
#include "src/admission/soyadlistelogic.h"
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/fhastadetay.h"
#include "src/admission/screens/fhastaliste.h"
#include "src/admission/screens/fhastamesaj.h"
#include "src/admission/screens/soyadliste.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screenregistry.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using admission::FhastaField;
using admission::FhastalisteField;
using admission::PatientSync;

// Declares QVariantMap and QList<int> as metatypes, so the data tables below can carry them in
// QTest columns and QCOMPARE can print them when two values differ.
Q_DECLARE_METATYPE(QVariantMap)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The HASTANO column of every row of a dataset, in order.
QList<int> numbers(db::Dataset& ds)
{
    // An unopened dataset gives an empty list and is never fetched. That lets a test check a list
    // that has not run its query yet without opening it.
    QList<int> out;
    if (!ds.isOpen())
        return out;
    // The whole result is fetched before rowCount is read, so the loop covers every row of the
    // query and not only those already fetched.
    ds.fetchAll();
    // The column is looked up by name once, outside the loop. The dataset's own column order
    // therefore does not matter.
    const int col = ds.fieldIndex(QStringLiteral("HASTANO"));
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.valueAt(r, col).toInt();
    return out;
}

// A stored visit of a known patient, its fields copied from the master row by
// the lookup by number, as reception leaves it before pressing F2.
// A patient's master row as the synchronisation tests find it; `extra` adds to it.
qint64 syncPatient(Clinic& c, const QVariantMap& extra = {})
{
    // These defaults are the "Eski" side of the notices in leavingAVisit_data. For example, HIL 16
    // gives "Eski İl : 16" and HDOGTAR gives "Eski Doğum Tarihi : 08.06.1979".
    QVariantHash values{
        {"HDOGTAR", QDate(1979, 6, 8)},       {"HEVTEL", "(262)8910763"}, {"HIL", 16}, {"HILCE", 106}, {"KURUMNO", 1},
        {"HANAADI", QStringLiteral("GÜLSÜM")}};
    // QVariantHash::insert replaces an existing key. An `extra` entry therefore overrides a
    // default of the same name, and any other entry adds a column, such as BIRIMNO 1.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    // ÖZCAN and UMUT are the old surname and name that the notices quote, as in "Eski Soyad :
    // ÖZCAN".
    return build::patient(c.session.ses, QStringLiteral("ÖZCAN"), QStringLiteral("UMUT"), values);
}

// A clinic and a doctor of it for a visit, built for it alone.
QVariantMap clinicAndDoctor(Clinic& c)
{
    // A new clinic and a doctor built for that clinic are made on each call. The SERVISNO/DOKTORNO
    // pair set on the visit therefore always belongs together.
    const qint64 servisno = build::clinic(c.session.ses);
    return {{"SERVISNO", servisno}, {"DOKTORNO", build::doctor(c.session.ses, servisno)}};
}

// Looks the patient up by number, so the visit copies the master row. It then adds a clinic, a
// doctor and HTIP and saves with kaydet, showing the screen's messages if the save fails. The
// QCOMPARE and QVERIFY2 here return from this helper only, so a caller goes on after a failure.
void saveVisitOf(Clinic& c, qint64 hastano)
{
    c.fhasta->setHno(QString::number(hastano));
    // The lookup runs when the number field is left, not when the text is set. hnoLeft stands for
    // the user leaving the field.
    c.fhasta->hnoLeft();
    QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), hastano);
    c.set(clinicAndDoctor(c));
    c.set({{"HTIP", "MUAYENE"}});
    QVERIFY2(c.fhasta->kaydet(), qPrintable(c.msg.texts().join('|')));
    // Messages from the save are dropped, so a caller's later checks on c.msg count only what
    // synchronisation shows.
    c.msg.clear();
}

// Types text key by key (Turkish letters included) into the focused widget.
void type(const QString& text) { typeInto(QApplication::focusWidget(), text); }

// A key goes to whichever widget has focus at that moment. Callers set focus, or rely on the
// screen's own focus moves, before pressing.
void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

QWidget* focused() { return QApplication::focusWidget(); }

// A surname as wide as the column, with Turkish letters.
const QString kThirty = QStringLiteral("KARAMUSTAFAPAŞAOĞLUGİLLERİNDEN");

// A workstation with the admission and patient screens registered and the
// admission screen shown.
struct Reception : Clinic {
    // Builds the screens through the admission registration. The destructor deletes the three
    // dialogs and then fhasta itself.
    ui::ScreenRegistry screens;
    admission::Fhasta* fhasta = nullptr;

    // The admission screen must be the active window: type() and key() send to
    // QApplication::focusWidget(), which is empty without one. If activation fails, qFatal stops
    // the run rather than letting every key go nowhere.
    explicit Reception(const QString& databaseName) : Clinic(databaseName)
    {
        admission::registerAdmissionScreens(screens, session);
        // The four screens are created in this listed order, with the admission screen first.
        screens.createInOrder({"fhasta", "fhastamesaj", "fhastaliste", "fhastadetay"});
        fhasta = screens.screenAs<admission::Fhasta>("fhasta");
        fhasta->show();
        QApplication::setActiveWindow(fhasta);
        if (!QTest::qWaitForWindowActive(fhasta))
            qFatal("the admission screen did not become active");
    }
    ~Reception()
    {
        for (const char* name : {"fhastamesaj", "fhastaliste", "fhastadetay"})
            delete screens.screen(name);
        delete fhasta;
    }
    // qobject_cast gives nullptr when the field's editor is not a QLineEdit. Use this only for
    // plain text fields.
    QLineEdit* ed(const char* field) const { return qobject_cast<QLineEdit*>(fhasta->editor(field)); }
    // Runs `inside` once the modal screen `name` is up, then opens it with `open`.
    template <class T>
    void whileShown(const char* name, const std::function<void(T*)>& inside, const std::function<void()>& open)
    {
        // The zero-length timer fires from the event loop that open() runs while the modal screen
        // is up. If open() returns without such a loop, `ran` stays false and the QVERIFY below
        // fails.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* s = screens.screenAs<T>(name);
            // Keys typed inside `inside` need the dialog to be the active window. If it does not
            // become active, `inside` is skipped, although `ran` is still set.
            QApplication::setActiveWindow(s);
            if (QTest::qWaitForWindowActive(s))
                inside(s);
            ran = true;
            // `inside` may return early on a failed check and leave the dialog open. Closing it
            // here ends the modal loop, so open() returns and the test can report the failure.
            if (s->isVisible())
                s->close();
        });
        open();
        QVERIFY(ran);
    }
};

} // namespace

class TestPatients : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Opened once for the whole run. Each test then takes its own copy through fresh() or blank(),
    // so no test sees another's patients.
    std::unique_ptr<TestDatabase> m_blank;

    // A fresh copy of the demo clinic, for what needs its clinics and doctors.
    QString fresh() { return m_db->fresh().databaseName; }
    // A fresh clinic with the reference data (provinces, institutions) and no
    // patient: a list shows exactly the patients a test made.
    QString blank() { return m_blank->fresh().databaseName; }

private slots:
    void initTestCase()
    {
        // true asks for the demo clinic with its clinics and doctors, and false for reference data
        // only. This matches the two helpers above.
        m_db = std::make_unique<TestDatabase>(true);
        m_blank = std::make_unique<TestDatabase>(false);
    }

    // ---------------------------------------------------------------- synchronisation

    void leavingAVisit_data()
    {
        // Keys and values merged into the master row by syncPatient before the visit exists.
        QTest::addColumn<QVariantMap>("master"); // added to the patient's master row
        // SQL run after the visit is saved, with :n bound to the patient number. It changes the
        // master behind the visit's back, so the two differ in a way the visit never saw. An empty
        // string runs nothing.
        QTest::addColumn<QString>("masterSql");
        // Fields set on the saved visit just before synchronising. A null QVariant empties a
        // field.
        QTest::addColumn<QVariantMap>("change");
        // Expected text of the single notice; an empty string means the result must be Unchanged
        // with no message at all.
        QTest::addColumn<QString>("notice");
        // Columns of lhasta and their expected stored values after synchronising. A null value
        // expects NULL in the database.
        QTest::addColumn<QVariantMap>("after");

        // " UMUT " and "ÖZCAN " equal the master's values once trimmed, so there is nothing to
        // tell. HAD stays "UMUT" without the blanks.
        QTest::newRow("same data after trimming: no notice")
            << QVariantMap{} << "" << QVariantMap{{"HAD", " UMUT "}, {"HSOYAD", QStringLiteral("ÖZCAN ")}} << ""
            << QVariantMap{{"HAD", "UMUT"}};
        // HANAADI differs from the master's GÜLSÜM, yet there is no notice and no write. The
        // master keeps GÜLSÜM.
        QTest::newRow("only the mother's name: no notice, the master keeps its own")
            << QVariantMap{} << "" << QVariantMap{{"HANAADI", QStringLiteral("AYŞE")}} << ""
            << QVariantMap{{"HANAADI", QStringLiteral("GÜLSÜM")}};
        // QVariantMap orders its keys HEVTEL, HIL, HSOYAD. The notice lists Soyad, İl, Ev Tel
        // instead, so its order comes from the table, not from the map. Each line ends in "\r",
        // and " KARACA " is stored trimmed.
        QTest::newRow("three fields: three lines in table order")
            << QVariantMap{} << ""
            << QVariantMap{{"HEVTEL", "(212)1112233"}, {"HIL", 6}, {"HSOYAD", QStringLiteral(" KARACA ")}}
            << QStringLiteral("Eski Soyad : ÖZCAN----->Yeni Soyad : KARACA\r"
                              "Eski İl : 16----->Yeni İl : 6\r"
                              "Eski Ev Tel : (262)8910763----->Yeni Ev Tel : (212)1112233\r")
            << QVariantMap{{"HSOYAD", "KARACA"}, {"HIL", 6}, {"HEVTEL", "(212)1112233"}, {"HAD", "UMUT"}};
        // The master's KURUMNO is set to 5 after the visit took 1. The visit's empty value shows
        // as a blank "Yeni Kurum No" but is stored as 0, not NULL.
        QTest::newRow("empty institution against 5: stored as 0")
            << QVariantMap{} << "update lhasta set kurumno = 5 where hastano = :n"
            << QVariantMap{{"KURUMNO", QVariant()}} << QStringLiteral("Eski Kurum No: 5----->Yeni Kurum No: \r")
            << QVariantMap{{"KURUMNO", 0}};
        // Dates in the notice read dd.MM.yyyy. An empty birth date against 08.06.1979 writes NULL.
        QTest::newRow("empty birth date against a stored one: emptied")
            << QVariantMap{} << "" << QVariantMap{{"HDOGTAR", QVariant()}}
            << QStringLiteral("Eski Doğum Tarihi : 08.06.1979----->Yeni Doğum Tarihi : \r")
            << QVariantMap{{"HDOGTAR", QVariant()}};
        QTest::newRow("a new birth date")
            << QVariantMap{} << "" << QVariantMap{{"HDOGTAR", QDate(1979, 6, 9)}}
            << QStringLiteral("Eski Doğum Tarihi : 08.06.1979----->Yeni Doğum Tarihi : 09.06.1979\r")
            << QVariantMap{{"HDOGTAR", QDate(1979, 6, 9)}};
        // The master holds "ALİ VELİ" and the visit "ALİ VELİ " with a trailing blank. This field
        // is not trimmed, so the two differ and the blank is what gets stored.
        QTest::newRow("civil servant fields are compared untrimmed")
            << QVariantMap{} << "update lhasta set memuradsoy = 'ALİ VELİ' where hastano = :n"
            << QVariantMap{{"MEMURADSOY", QStringLiteral("ALİ VELİ ")}}
            << QStringLiteral("Eski Memur Ad/Soy: ALİ VELİ----->Yeni Memur Ad/Soy: ALİ VELİ \r")
            << QVariantMap{{"MEMURADSOY", QStringLiteral("ALİ VELİ ")}};
        // The screen has no field for the unit, mother's name, type, nationality
        // or registry: a visit without them leaves the master's values alone.
        QTest::newRow("a visit without a unit leaves the master's unit")
            << QVariantMap{{"BIRIMNO", 1}} << "" << QVariantMap{} << "" << QVariantMap{{"BIRIMNO", 1}};
        // BIRIMNO is compared once the visit carries one, so 1 against 3 gives a notice and writes
        // 3.
        QTest::newRow("a visit with another unit")
            << QVariantMap{{"BIRIMNO", 1}} << "" << QVariantMap{{"BIRIMNO", 3}}
            << QStringLiteral("Eski Birim No: 1----->Yeni Birim No: 3\r") << QVariantMap{{"BIRIMNO", 3}};
        // The master gets UYRUKKOD 'TR' and nufuskayitil 16 after the visit was saved, and the
        // visit then carries nulls for them and for HANAADI. Only the name change is noticed, and
        // the master's values survive the update.
        QTest::newRow("fields the visit does not carry survive an update")
            << QVariantMap{} << "update lhasta set uyrukkod = 'TR', nufuskayitil = 16 where hastano = :n"
            << QVariantMap{{"HANAADI", QVariant()},
                           {"UYRUKKOD", QVariant()},
                           {"NUFUSKAYIL", QVariant()},
                           {"HAD", QStringLiteral("UMUT CAN")}}
            << QStringLiteral("Eski Ad : UMUT----->Yeni Ad : UMUT CAN\r")
            << QVariantMap{{"HAD", QStringLiteral("UMUT CAN")},
                           {"HANAADI", QStringLiteral("GÜLSÜM")},
                           {"UYRUKKOD", "TR"},
                           {"NUFUSKAYITIL", 16}};
    }
    void leavingAVisit()
    {
        Clinic c(fresh());
        // Extra master columns for this row are merged into syncPatient's defaults before the
        // patient is built.
        const qint64 hastano = syncPatient(c, FETCHED(QVariantMap, master));
        const QVariantHash key{{"n", hastano}};
        // The visit is saved first, so it holds a copy of the master taken before any masterSql
        // change.
        saveVisitOf(c, hastano);
        if (!FETCHED(QString, masterSql).isEmpty()) {
            db::Query::execute(c.session.ses, FETCHED(QString, masterSql), key);
            // Commits the master change while keeping the transaction for the rest of the test.
            // This is done the same way as the DDL test further down.
            c.session.ses.commitRetaining();
        }
        c.set(FETCHED(QVariantMap, change));
        // Synchronisation compares the admission screen's current visit with its master row. It
        // may show one notice, and writes only when the notice is not cancelled.
        const PatientSync::Result result = PatientSync(*c.fhasta).synchronise();
        const QString notice = FETCHED(QString, notice);
        if (notice.isEmpty()) {
            // Unchanged must come with no message of any kind, not just with no notice.
            QCOMPARE(result, PatientSync::Result::Unchanged);
            QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
        } else {
            QCOMPARE(result, PatientSync::Result::Updated);
            // One message only: the notice lists all changed fields in a single text rather than
            // one box per field.
            QCOMPARE(c.msg.shown().size(), 1);
            QCOMPARE(c.msg.last().caption, QStringLiteral("Hasta Bilgilerini Güncelleme!!"));
            QCOMPARE(c.msg.last().text, notice);
            QCOMPARE(c.msg.last().icon, ui::MessageIcon::None);
            // No answer is queued here, so the message's default answer is taken. The Updated
            // result shows that this default lets the write go ahead.
            QCOMPARE(c.msg.last().buttons, ui::MessageButtons::OkCancel);
        }
        const QVariantMap after = FETCHED(QVariantMap, after);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // The key from the `after` map becomes the column name in the SQL text. Its value is
            // bound as :n like the others.
            const QVariant stored = c.scalar("select " + it.key() + " from lhasta where hastano = :n", key);
            // Null-ness is compared apart from the value, because a NULL and an empty string could
            // both print as "".
            QVERIFY2(stored.isNull() == it.value().isNull(), qPrintable(it.key()));
            if (!stored.isNull())
                QCOMPARE(stored.toString(), it.value().toString());
        }
        // Once written, leaving again finds nothing to tell.
        c.msg.clear();
        // After the write the master matches the visit, so a second leave gives Unchanged with no
        // notice.
        QCOMPARE(PatientSync(*c.fhasta).synchronise(), PatientSync::Result::Unchanged);
        QVERIFY(c.msg.isEmpty());
    }

    void anUnsavedVisitIsNotCompared()
    {
        Clinic c(fresh());
        const qint64 hastano = syncPatient(c);
        const QVariantHash key{{"n", hastano}};
        // The number is looked up, but kaydet is never called, so there is no stored visit to
        // compare.
        c.fhasta->setHno(QString::number(hastano));
        c.fhasta->hnoLeft();
        c.set({{"HSOYAD", QStringLiteral("KARACA")}, {"HEVTEL", "(212)1112233"}});
        // NoVisit comes before any comparison: no notice is shown and the master still holds
        // ÖZCAN.
        QCOMPARE(PatientSync(*c.fhasta).synchronise(), PatientSync::Result::NoVisit);
        QVERIFY(c.msg.isEmpty());
        QCOMPARE(c.scalar("select hsoyad from lhasta where hastano = :n", key).toString(), QStringLiteral("ÖZCAN"));
    }

    void cancelWritesNothingAndTheNextLeaveAsksAgain()
    {
        Clinic c(fresh());
        const qint64 hastano = syncPatient(c);
        const QVariantHash key{{"n", hastano}};
        saveVisitOf(c, hastano);
        c.set({{"HSOYAD", QStringLiteral("KARACA")}, {"KURUMNO", QVariant()}});
        // The queued Cancel answers the next message shown, which here is the notice.
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        QCOMPARE(PatientSync(*c.fhasta).synchronise(), PatientSync::Result::Cancelled);
        QCOMPARE(c.scalar("select hsoyad from lhasta where hastano = :n", key).toString(), QStringLiteral("ÖZCAN"));
        // KURUMNO is still 1 and not the 0 an empty value would have written, so nothing of the
        // notice reached the master.
        QCOMPARE(c.scalar("select kurumno from lhasta where hastano = :n", key).toInt(), 1);
        // The visit keeps what was typed, and the next leave shows the same notice.
        QCOMPARE(c.fhasta->visit("HSOYAD").toString(), QStringLiteral("KARACA"));
        // Cancelling leaves no trace, so the second leave compares again from scratch and shows
        // the same text as the first.
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        QCOMPARE(PatientSync(*c.fhasta).synchronise(), PatientSync::Result::Cancelled);
        QCOMPARE(c.msg.shown().size(), 2);
        QCOMPARE(c.msg.shown()[1].text, c.msg.shown()[0].text);
    }

    void aMissingMasterRowIsCreatedFromTheVisit()
    {
        Clinic c(fresh());
        const qint64 hastano = syncPatient(c);
        const QVariantHash key{{"n", hastano}};
        saveVisitOf(c, hastano);
        // The master row is removed after the visit was saved. Synchronising then has a visit but
        // no row to compare it with.
        db::Query::execute(c.session.ses, "delete from lhasta where hastano = :n", key);
        c.session.ses.commitRetaining();
        c.set({{"HAD", QStringLiteral(" UMUT ")}});
        // A missing row is created, not compared, so no notice is shown. Its fields come from the
        // visit: HAD trimmed to UMUT, and HSOYAD ÖZCAN as copied at lookup.
        QCOMPARE(PatientSync(*c.fhasta).synchronise(), PatientSync::Result::Created);
        QVERIFY(c.msg.isEmpty());
        QCOMPARE(c.scalar("select had from lhasta where hastano = :n", key).toString(), QStringLiteral("UMUT"));
        QCOMPARE(c.scalar("select hsoyad from lhasta where hastano = :n", key).toString(), QStringLiteral("ÖZCAN"));
    }

    void newVisitAndClosingSynchronise()
    {
        Clinic c(fresh());
        const qint64 hastano = syncPatient(c);
        const QVariantHash key{{"n", hastano}};
        saveVisitOf(c, hastano);
        // The stored visit's key is kept so it can be reopened after yeni() replaces the visit on
        // screen.
        const qint64 stored = c.fhasta->visit("HASTASIRA").toLongLong();
        c.set({{"HSOYAD", QStringLiteral("KARACA")}});
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        // Starting a new visit first synchronises the one being left. The queued Cancel answers
        // its notice, so the master keeps ÖZCAN.
        c.fhasta->yeni();
        QCOMPARE(c.msg.texts(), QStringList{"Eski Soyad : ÖZCAN----->Yeni Soyad : KARACA\r"});
        QCOMPARE(c.scalar("select hsoyad from lhasta where hastano = :n", key).toString(), QStringLiteral("ÖZCAN"));
        // The new visit is fresh: closing it compares nothing.
        c.fhasta->close();
        QCOMPARE(c.msg.shown().size(), 1);
        // A stored visit left by closing, confirmed.
        c.fhasta->setExistingVisit(stored);
        c.fhasta->formShow();
        c.set({{"HEVTEL", "(212)1112233"}});
        // No answer is queued, so the notice takes its default answer, and the new HEVTEL reaches
        // the master.
        c.fhasta->close();
        QCOMPARE(c.msg.last().caption, QStringLiteral("Hasta Bilgilerini Güncelleme!!"));
        QCOMPARE(c.scalar("select hevtel from lhasta where hastano = :n", key).toString(),
                 QStringLiteral("(212)1112233"));
    }

    // ---------------------------------------------------------------- patient note

    void theNoteKeepsItsFirst255Characters()
    {
        Clinic c(fresh());
        const qint64 hastano =
            build::patient(c.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"),
                           {{"MESAJ", QStringLiteral("Penisilin alerjisi var! Reçetede dikkat ediniz.")}});
        const QVariantHash key{{"n", hastano}};
        c.fhasta->setHno(QString::number(hastano));
        c.fhasta->hnoLeft();
        // The note logic works on the admission screen's current visit. It has no patient number
        // of its own.
        admission::FhastamesajLogic note(*c.fhasta);
        // formShow returns the stored text for the dialog to show.
        QCOMPARE(note.formShow(), QStringLiteral("Penisilin alerjisi var! Reçetede dikkat ediniz."));
        // 306 characters: 250 'a', six Turkish letters and 50 'z'. left(255) keeps the 'a's and
        // the first five Turkish letters, "şğüİı", and drops Ö and every 'z'. This shows the cut
        // counts characters, not bytes.
        const QString text = QString(250, QLatin1Char('a')) + QStringLiteral("şğüİıÖ") + QString(50, QLatin1Char('z'));
        QVERIFY(note.kaydet(text));
        QCOMPARE(c.scalar("select mesaj from lhasta where hastano = :n", key).toString(), text.left(255));
        QVERIFY(c.msg.isEmpty());
        // The dialog reads it back on its next showing; an emptied note is no note.
        QCOMPARE(note.formShow(), text.left(255));
        // Saving an empty note stores NULL rather than an empty string.
        QVERIFY(note.kaydet(QString()));
        QVERIFY(c.scalar("select mesaj from lhasta where hastano = :n", key).isNull());
    }

    void aNoteWithoutAMasterRowIsNotStored()
    {
        Clinic c(fresh());
        admission::FhastamesajLogic note(*c.fhasta);
        // A new patient: no number yet.
        const qint64 servisno = build::clinic(c.session.ses);
        // A valid visit with no HASTANO: the patient has no master row yet.
        c.set(Clinic::validVisit(servisno, build::doctor(c.session.ses, servisno)));
        QVERIFY(note.formShow().isEmpty());
        // Without a number, saving is refused, and the false result is returned without a message.
        QVERIFY(!note.kaydet(QStringLiteral("Alerji")));
        // A number nobody has.
        const int patients = c.scalar("select count(*) from lhasta").toInt();
        // One more than the highest number cannot belong to any patient yet.
        c.set({{"HASTANO", c.scalar("select max(hastano) + 1 from lhasta")}});
        QVERIFY(note.formShow().isEmpty());
        QVERIFY(!note.kaydet(QStringLiteral("Alerji")));
        QVERIFY(c.msg.isEmpty());
        // The patient count is unchanged, so a failed save never creates a master row to hold the
        // note.
        QCOMPARE(c.scalar("select count(*) from lhasta").toInt(), patients);
        QCOMPARE(c.scalar("select count(*) from lhasta where mesaj = 'Alerji'").toInt(), 0);
    }

    // ---------------------------------------------------------------- search dialog

    // The search dialog's own patients, by a name of the test's. Their surnames
    // begin with Q, which no Turkish surname does, so no other patient is found.
    static QHash<QString, qint64> searchPatients(Clinic& c)
    {
        // Only the kaya patient has identity, sicil and seri values. AQYILDIZ contains QYIL but
        // does not start with it, which checks that the surname search is a prefix match.
        db::Transaction& tr = c.session.ses;
        return {
            {"kaya", build::patient(tr, QStringLiteral("QKAYA"), QStringLiteral("KEREM"),
                                    {{"HTCKIMLIK", "99776 776348"}, {"HSICILNO", "99960148"}, {"HSERINO", "Q352668"}})},
            {"yildiz", build::patient(tr, QStringLiteral("QYILDIZ"), QStringLiteral("ALİ"))},
            {"oconnor", build::patient(tr, QStringLiteral("QO'CONNOR"), QStringLiteral("SEAN"))},
            {"yilanci", build::patient(tr, QStringLiteral("QYILANCI"), QStringLiteral("ECE"))},
            {"ayildiz", build::patient(tr, QStringLiteral("AQYILDIZ"), QStringLiteral("CAN"))},
            {"korkmaz", build::patient(tr, QStringLiteral("QKORKMAZ"), QStringLiteral("EMRE"))}};
    }
    // The names of the patients listed, in order; "?" for one the test did not make.
    static QStringList names(db::Dataset& ds, const QHash<QString, qint64>& patients)
    {
        // patients.key searches the hash by value. A row the test did not create shows as "?" and
        // so fails the comparison visibly.
        QStringList out;
        for (int n : numbers(ds))
            out << patients.key(n, QStringLiteral("?"));
        return out;
    }

    void search_data()
    {
        // Hasta Kay. No, T.C., Soyadı, Sicil, Seri; "#name" stands for that patient's number.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("found");
        // When the number is filled in, it alone decides the search. The surname QYILDIZ is
        // ignored, and only kaya is listed.
        QTest::newRow("number and surname: the number only")
            << QStringList{"#kaya", "", "QYILDIZ", "", ""} << QStringList{"kaya"};
        // QYILANCI comes before QYILDIZ in the result, so rows are listed by surname.
        QTest::newRow("surname starting with QYIL")
            << QStringList{"", "", "QYIL", "", ""} << QStringList{"yilanci", "yildiz"};
        // The identity number is matched with the blank it was stored with. Without it, the next
        // row finds nobody.
        QTest::newRow("identity number with its blank")
            << QStringList{"", "99776 776348", "", "", ""} << QStringList{"kaya"};
        QTest::newRow("identity number without the blank matches nobody")
            << QStringList{"", "99776776348", "", "", ""} << QStringList{};
        // An apostrophe in the surname is searched for as a letter and must not break the SQL.
        QTest::newRow("a surname with an apostrophe")
            << QStringList{"", "", "QO'CON", "", ""} << QStringList{"oconnor"};
        // "Q_ORK" matches QKORKMAZ because "_" stands for any single character, here the K.
        QTest::newRow("an underscore is LIKE's one character")
            << QStringList{"", "", "Q_ORK", "", ""} << QStringList{"korkmaz"};
        QTest::newRow("sicil needs the whole text") << QStringList{"", "", "", "99960148", ""} << QStringList{"kaya"};
        // Sicil and seri are compared whole, so the first four digits of a sicil find no one.
        QTest::newRow("part of a sicil finds nothing") << QStringList{"", "", "", "9996", ""} << QStringList{};
        QTest::newRow("seri needs the whole text") << QStringList{"", "", "", "", "Q352668"} << QStringList{"kaya"};
        // "1A" cannot be a patient number. The search returns no rows, raises no error message
        // and, as search() checks, ara still returns true.
        QTest::newRow("a number that is no number") << QStringList{"1A", "", "QKAYA", "", ""} << QStringList{};
    }
    void search()
    {
        Clinic c(fresh());
        const QHash<QString, qint64> patients = searchPatients(c);
        admission::FhastalisteLogic liste(*c.fhasta);
        liste.formShow();
        // Showing the dialog runs no query, so the list starts empty.
        QVERIFY(numbers(liste.tliste).isEmpty());
        const QStringList fields = FETCHED(QStringList, fields);
        // Field i of the data row goes to FhastalisteField(i), in the order given in search_data's
        // comment.
        for (int i = 0; i < admission::kFhastalisteFields; ++i) {
            const QString& f = fields[i];
            // "#kaya" is replaced by that patient's number as text; every other value is typed as
            // given.
            liste.setField(FhastalisteField(i), f.startsWith('#') ? QString::number(patients.value(f.mid(1))) : f);
        }
        QVERIFY(liste.ara());
        QCOMPARE(names(liste.tliste, patients), FETCHED(QStringList, found));
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
        // The next showing starts with empty fields and no rows.
        liste.formShow();
        QVERIFY(liste.field(FhastalisteField::Soyad).isEmpty());
        QVERIFY(numbers(liste.tliste).isEmpty());
        // With every field empty, ara returns false. The test reaches this only after formShow
        // cleared the fields.
        QVERIFY(!liste.ara());
    }

    void aSearchPickFillsTheVisitAndItsDistricts()
    {
        Clinic c(fresh());
        // Both queries use the same ordering, so ilkod and ilcekod come from the same first row
        // and form a matching pair.
        const QVariant ilkod = c.scalar("select first 1 ilkod from tilce order by ilkod desc, ilcekod");
        const QVariant ilcekod = c.scalar("select first 1 ilcekod from tilce order by ilkod desc, ilcekod");
        const qint64 kaya = build::patient(c.session.ses, QStringLiteral("QKAYA"), QStringLiteral("KEREM"),
                                           {{"HTCKIMLIK", "99776 776348"},
                                            {"HDOGTAR", QDate(1951, 2, 17)},
                                            {"HIL", ilkod},
                                            {"HILCE", ilcekod},
                                            {"KURUMNO", 1}});
        admission::FhastalisteLogic liste(*c.fhasta);
        liste.formShow();
        // Picking from an empty list returns false and leaves the visit without a HASTANO.
        QVERIFY(!liste.pick()); // an empty list picks nothing
        QVERIFY(c.fhasta->visit("HASTANO").isNull());
        liste.setField(FhastalisteField::Soyad, QStringLiteral("QKAYA"));
        QVERIFY(liste.ara());
        // locate moves the list's current row to kaya, and pick takes the current row.
        QVERIFY(liste.tliste.locate("HASTANO", kaya));
        QVERIFY(liste.pick());
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), kaya);
        QCOMPARE(c.fhasta->hno(), QString::number(kaya));
        QCOMPARE(c.fhasta->visit("HAD").toString(), QStringLiteral("KEREM"));
        QCOMPARE(c.fhasta->visit("HTCKIMLIK").toString(), QStringLiteral("99776 776348"));
        QCOMPARE(c.fhasta->visit("HDOGTAR").toDate(), QDate(1951, 2, 17));
        QCOMPARE(c.fhasta->visit("HILCE"), ilcekod);
        QCOMPARE(c.fhasta->visit("KURUMNO").toInt(), 1);
        db::Dataset& tilce = c.session.fveriler.tilce;
        // Picking also reopens the district dataset for the patient's province and positions it on
        // the patient's district, so the district field can show it.
        QCOMPARE(tilce.param("ilkod"), ilkod);
        QVERIFY(tilce.locate("ILCEKOD", ilcekod));
        // The visit is saved with the patient's number: no new patient is made.
        const int patientsBefore = c.scalar("select count(*) from lhasta").toInt();
        c.set(clinicAndDoctor(c));
        c.set({{"HTIP", "MUAYENE"}, {"HEVTEL", "(212)5551234"}});
        // The picked patient's number is on the visit, so saving links the visit to that master
        // row and adds none. The count is the same before and after.
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.scalar("select count(*) from lhasta").toInt(), patientsBefore);
        QCOMPARE(c.scalar("select hastano from hastakabul where hastasira = :s", {{"s", c.fhasta->visit("HASTASIRA")}})
                     .toLongLong(),
                 kaya);
    }

    // ---------------------------------------------------------------- quick surname list

    void quickListPatterns_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("latin") << "YaV"
                               << "YAV"
                               << "yav";
        // Only ASCII letters change case: 'a' becomes 'A' in the upper form, while ş, İ and ı are
        // left alone in both forms.
        QTest::newRow("turkish letters stay as typed")
            << QStringLiteral("şaİı") << QStringLiteral("şAİı") << QStringLiteral("şaİı");
    }
    void quickListPatterns()
    {
        QCOMPARE(admission::SoyadlisteLogic::asciiUpper(FETCHED(QString, buffer)), FETCHED(QString, upper));
        QCOMPARE(admission::SoyadlisteLogic::asciiLower(FETCHED(QString, buffer)), FETCHED(QString, lower));
    }

    void quickListSearchesFromTheSecondLetter()
    {
        Clinic c(fresh());
        db::Transaction& tr = c.session.ses;
        // Surnames beginning with Q, which no Turkish surname does: only these are found.
        const qint64 yavas = build::patient(tr, QStringLiteral("Qyavaş"), QStringLiteral("AY"));
        const qint64 yavuzAli = build::patient(tr, QStringLiteral("QYAVUZ"), QStringLiteral("ALİ"));
        const qint64 yavuzBurak = build::patient(tr, QStringLiteral("QYAVUZ"), QStringLiteral("BURAK"));
        const qint64 saqir = build::patient(tr, QStringLiteral("ŞAQIR"), QStringLiteral("EDA"));
        const qint64 saqul = build::patient(tr, QStringLiteral("Şaqul"), QStringLiteral("ECE"));
        const auto found = [](db::Dataset& ds) {
            QList<qint64> out;
            for (int n : numbers(ds))
                out << n;
            return out;
        };
        admission::SoyadlisteLogic liste(*c.fhasta);
        liste.setBuffer(QString());
        // A digit does not start the list: nothing is shown and the buffer stays empty.
        liste.keyTyped("1"); // not a letter: no list, nothing in the buffer
        QVERIFY(!liste.isShown());
        QVERIFY(liste.buffer().isEmpty());
        liste.keyTyped("q");
        QVERIFY(liste.isShown());
        QCOMPARE(liste.buffer(), QStringLiteral("q"));
        // One letter shows the list but runs no query; the dataset opens from the second letter
        // on.
        QVERIFY(!liste.thliste.isOpen());
        liste.keyTyped("y");
        QCOMPARE(liste.buffer(), QStringLiteral("qy"));
        // QYAVUZ by the upper-case form, Qyavaş by either; ordered by surname and
        // name in the Turkish alphabet, whatever the case (QYAVAŞ before QYAVUZ).
        QCOMPARE(found(liste.thliste), (QList<qint64>{yavas, yavuzAli, yavuzBurak}));
        liste.keyTyped("a");
        liste.keyTyped("v");
        liste.keyTyped("u");
        // Buffer "qyavu" no longer matches Qyavaş, so only the two QYAVUZ rows remain.
        QCOMPARE(found(liste.thliste), (QList<qint64>{yavuzAli, yavuzBurak}));
        // With the second argument true, the last letter is removed: "qyavu" becomes "qyav", and
        // Qyavaş is listed again.
        liste.keyTyped({}, true);
        QCOMPARE(liste.buffer(), QStringLiteral("qyav"));
        QCOMPARE(found(liste.thliste), (QList<qint64>{yavas, yavuzAli, yavuzBurak}));
        // Turkish letters: the lower-case form of ŞAQIR and Şaqul begins with ş.
        liste.setBuffer(QString());
        // asciiLower leaves "ş" alone, so "şaq" is matched against the lower-case forms "şaqır"
        // and "şaqul".
        liste.keyTyped(QStringLiteral("ş"));
        liste.keyTyped(QStringLiteral("a"));
        liste.keyTyped(QStringLiteral("q"));
        QCOMPARE(found(liste.thliste), (QList<qint64>{saqir, saqul}));
        // An apostrophe already in the field goes into the buffer and breaks nothing.
        liste.setBuffer(QStringLiteral("Q'"));
        liste.keyTyped("C");
        QVERIFY(numbers(liste.thliste).isEmpty());
        QVERIFY(c.msg.isEmpty());
        // The admission screen's show logic hides the list.
        c.fhasta->formShow();
        QVERIFY(!liste.isShown());
    }

    void quickListPickFillsTheVisitAndItsDistricts()
    {
        Clinic c(fresh());
        const QVariant ilkod = c.scalar("select first 1 ilkod from tilce order by ilkod desc, ilcekod");
        const qint64 kaya = build::patient(c.session.ses, QStringLiteral("QKAYA"), QStringLiteral("KEREM"),
                                           {{"HANAADI", QStringLiteral("ÜMMÜHAN")},
                                            {"HSIGORTADURUM", QStringLiteral("EMEKLİ")},
                                            {"NUFUSKAYITIL", 55},
                                            {"UYRUKKOD", "TR"},
                                            {"HIL", ilkod},
                                            {"MESAJ", QStringLiteral("Alerji")}});
        admission::SoyadlisteLogic liste(*c.fhasta);
        liste.keyTyped("q");
        liste.keyTyped("k");
        QVERIFY(liste.thliste.locate("HASTANO", kaya));
        // Focus moves recorded so far are cleared, so last() is the one made by the pick.
        c.focus.clear();
        QVERIFY(liste.pick());
        QVERIFY(!liste.isShown());
        // After a pick, focus goes to the Saat field.
        QCOMPARE(c.focus.last(), FhastaField::Saat);
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), kaya);
        QCOMPARE(c.fhasta->hno(), QString::number(kaya));
        QCOMPARE(c.fhasta->visit("HANAADI").toString(), QStringLiteral("ÜMMÜHAN"));
        QCOMPARE(c.fhasta->visit("HSIGORTADURUM").toString(), QStringLiteral("EMEKLİ"));
        // The visit takes columns from the master row such as the mother's name, insurance status
        // and nationality, not just the name.
        QCOMPARE(c.fhasta->visit("NUFUSKAYIL").toInt(), 55);
        QCOMPARE(c.fhasta->visit("UYRUKKOD").toString(), QStringLiteral("TR"));
        QCOMPARE(c.session.fveriler.tilce.param("ilkod"), ilkod);
        // Another patient than the one remembered: the note button shows the note.
        QCOMPARE(c.fhasta->noteColour(), admission::kNoteColour);
    }

    void quickListPickOfTheRememberedPatientKeepsTheNoteColour()
    {
        Clinic c(fresh());
        const qint64 remembered = build::patient(c.session.ses, QStringLiteral("QÇAM"), QStringLiteral("ALİ"));
        const qint64 other = build::patient(c.session.ses, QStringLiteral("QÇAY"), QStringLiteral("ECE"));
        c.fhasta->setHno(QString::number(remembered));
        // The lookup found no note, and the admission screen keeps this number as the one whose
        // note it last read.
        c.fhasta->hnoLeft(); // no note yet; the number is remembered
        QCOMPARE(c.fhasta->noteColour(), admission::kNoNoteColour);
        // Both patients get a note only after that, so a note colour shows whether the note was
        // read again.
        c.exec(QStringLiteral("update lhasta set mesaj = 'Yeni not' where hastano in (%1, %2)")
                   .arg(remembered)
                   .arg(other));
        admission::SoyadlisteLogic liste(*c.fhasta);
        liste.keyTyped(QStringLiteral("Q"));
        liste.keyTyped(QStringLiteral("Ç"));
        QVERIFY(liste.thliste.locate("HASTANO", remembered));
        QVERIFY(liste.pick());
        // Picking the remembered number keeps kNoNoteColour even though the row now has a note,
        // because the note is not read again for that number.
        QCOMPARE(c.fhasta->noteColour(), admission::kNoNoteColour);
        QVERIFY(liste.thliste.locate("HASTANO", other));
        QVERIFY(liste.pick());
        QCOMPARE(c.fhasta->noteColour(), admission::kNoteColour); // another patient: read afresh
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), other);
    }

    // ---------------------------------------------------------------- patient card

    void theCardSavesOnlyAChangeAndAsksFirst()
    {
        Clinic c(fresh());
        const qint64 hastano =
            build::patient(c.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"), {{"HIL", 34}});
        const QVariantHash key{{"n", hastano}};
        // The card logic works on the session, not on the admission screen, so it is separate from
        // any visit.
        admission::FhastadetayLogic card(c.session);
        card.requestPatient(hastano);
        // The row is loaded on activation, not when it is requested. The district dataset follows
        // the loaded HIL, 34.
        card.activated();
        QCOMPARE(card.thasta.value("HSOYAD").toString(), QStringLiteral("KAYA"));
        QCOMPARE(c.session.fveriler.tilce.param("ilkod").toInt(), 34);
        using R = admission::FhastadetayLogic::SaveResult;
        QCOMPARE(card.kaydet(), R::NothingChanged);
        // Typing the same text again is no change either.
        card.thasta.setValue("HAD", QStringLiteral("KEREM"));
        // Setting a field to the value it already holds is not a change: no question and no write.
        QCOMPARE(card.kaydet(), R::NothingChanged);
        QVERIFY(c.msg.isEmpty());

        card.thasta.setValue("HAD", QStringLiteral("KEREM CAN"));
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        // The question comes before any write. Cancelling keeps the edited KEREM CAN on the card
        // but leaves KEREM in the database.
        QCOMPARE(card.kaydet(), R::Cancelled);
        QCOMPARE(c.msg.last().text, QStringLiteral("Kaydetmek istiyormusunuz"));
        QCOMPARE(c.msg.last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(c.msg.last().buttons, ui::MessageButtons::OkCancel);
        QCOMPARE(card.thasta.value("HAD").toString(), QStringLiteral("KEREM CAN"));
        QCOMPARE(c.scalar("select had from lhasta where hastano = :n", key).toString(), QStringLiteral("KEREM"));
        // No answer is queued now, so the default answer lets the same pending change be saved.
        QCOMPARE(card.kaydet(), R::Saved);
        QCOMPARE(c.scalar("select had from lhasta where hastano = :n", key).toString(), QStringLiteral("KEREM CAN"));
    }

    void theCardLoadsOnlyWhenAskedAndDropsUnsavedChanges()
    {
        Clinic c(fresh());
        const qint64 hastano = build::patient(c.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"));
        admission::FhastadetayLogic card(c.session);
        card.requestPatient(hastano);
        card.activated();
        card.thasta.setValue("HAD", QStringLiteral("DEĞİŞTİ"));
        // A second activation without a new request does not reload, so the unsaved edit stays on
        // screen.
        card.activated(); // no new request: the card keeps what it shows
        QCOMPARE(card.thasta.value("HAD").toString(), QStringLiteral("DEĞİŞTİ"));
        card.requestPatient(hastano);
        // A fresh request reloads the row, dropping the edit; the card then counts as unmodified.
        card.activated();
        QCOMPARE(card.thasta.value("HAD").toString(), QStringLiteral("KEREM"));
        QVERIFY(!card.isModified());
        card.thasta.setValue("HIL", 6);
        // Choosing a province reopens the district dataset for it but writes nothing to lhasta.
        card.ilChosen();
        QCOMPARE(c.session.fveriler.tilce.param("ilkod").toInt(), 6);
        QCOMPARE(c.scalar("select had from lhasta where hastano = :n", {{"n", hastano}}).toString(),
                 QStringLiteral("KEREM"));
    }

    // ---------------------------------------------------------------- the screens

    void theNoteDialogShowsAndStoresTheNote()
    {
        // The blank database holds no other patient, so the lookup and the note concern only the
        // one made here.
        Reception r(blank());
        const qint64 kaya =
            build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"),
                           {{"MESAJ", QStringLiteral("Penisilin alerjisi var! Reçetede dikkat ediniz.")}});
        const QVariantHash patientKey{{"n", kaya}};
        r.fhasta->hnoEdit()->setFocus();
        type(QString::number(kaya));
        // Tab leaves the number field, which runs the lookup. The note button is enabled once a
        // patient is found.
        key(Qt::Key_Tab);
        QVERIFY(r.fhasta->noteButton()->isEnabled());
        r.whileShown<admission::Fhastamesaj>(
            "fhastamesaj",
            [&](admission::Fhastamesaj* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Mesaj"));
                QCOMPARE(d->text->toPlainText(), QStringLiteral("Penisilin alerjisi var! Reçetede dikkat ediniz."));
                // Selecting all first makes the typed text replace the old note instead of being
                // appended.
                d->text->selectAll();
                type(QStringLiteral("Aspirin kullanmıyor"));
                d->kaydet->click();
                // Saving from the dialog closes it.
                QVERIFY(!d->isVisible());
            },
            [&] { r.fhasta->noteButton()->click(); });
        QCOMPARE(r.scalar("select mesaj from lhasta where hastano = :n", patientKey).toString(),
                 QStringLiteral("Aspirin kullanmıyor"));
        // Esc closes without writing.
        r.whileShown<admission::Fhastamesaj>(
            "fhastamesaj",
            [&](admission::Fhastamesaj* d) {
                QCOMPARE(d->text->toPlainText(), QStringLiteral("Aspirin kullanmıyor"));
                // The typed "!" is lost when Esc closes the dialog, and the stored note is
                // unchanged.
                type("!");
                key(Qt::Key_Escape);
                QVERIFY(!d->isVisible());
            },
            [&] { r.fhasta->noteButton()->click(); });
        QCOMPARE(r.scalar("select mesaj from lhasta where hastano = :n", patientKey).toString(),
                 QStringLiteral("Aspirin kullanmıyor"));
    }

    void theSearchDialogIsDrivenWithKeys()
    {
        Reception r(blank());
        build::patient(r.session.ses, QStringLiteral("YILMAZ"), QStringLiteral("ELİF"), {{"KURUMNO", 3}});
        build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"));
        const qint64 ayse = build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("AYŞE"));
        build::patient(r.session.ses, QStringLiteral("KARA"), QStringLiteral("MEHMET"));
        // The search button is taken as the first QToolButton child of the admission screen, so it
        // depends on child order.
        auto* searchButton = r.fhasta->findChildren<QToolButton*>().first();
        r.whileShown<admission::Fhastaliste>(
            "fhastaliste",
            [&](admission::Fhastaliste* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Hasta Listesi"));
                // The dialog opens with focus on the patient number field.
                QCOMPARE(focused(), d->field(FhastalisteField::KayNo));
                // Enter and Down go round the five fields, Up goes back.
                key(Qt::Key_Return);
                QCOMPARE(focused(), d->field(FhastalisteField::TcNo));
                key(Qt::Key_Down);
                QCOMPARE(focused(), d->field(FhastalisteField::Soyad));
                // Typed letters are shown in capitals, with ı becoming I: "yıl" shows as "YIL".
                type(QStringLiteral("yıl"));
                QCOMPARE(d->field(FhastalisteField::Soyad)->text(), QStringLiteral("YIL"));
                key(Qt::Key_Down);
                key(Qt::Key_Down);
                QCOMPARE(focused(), d->field(FhastalisteField::Seri));
                // Down from the last field, Seri, wraps round to the number field, and Up from
                // there wraps back to Seri.
                key(Qt::Key_Down);
                QCOMPARE(focused(), d->field(FhastalisteField::KayNo));
                key(Qt::Key_Up);
                QCOMPARE(focused(), d->field(FhastalisteField::Seri));
                key(Qt::Key_F12);
                QCOMPARE(d->grid->model()->rowCount(), 1);
                QCOMPARE(d->grid->model()->displayText(0, 1), QStringLiteral("YILMAZ"));
                // Column 8 shows the institution name for the patient's KURUMNO 3, not the number
                // itself.
                QCOMPARE(d->grid->model()->displayText(0, 8), QStringLiteral("SGK - BAĞ-KUR"));
                // "Temizle" empties the fields; F12 on empty fields keeps the list.
                d->temizle->click();
                QVERIFY(d->field(FhastalisteField::Soyad)->text().isEmpty());
                // F12 with all fields empty runs no search, so the previous single row stays
                // listed.
                key(Qt::Key_F12);
                QCOMPARE(d->grid->model()->rowCount(), 1);
                d->field(FhastalisteField::Soyad)->setFocus();
                type(QStringLiteral("kaya"));
                key(Qt::Key_F12);
                QCOMPARE(d->grid->model()->rowCount(), 2);
                d->grid->view()->setFocus();
                QVERIFY(d->logic().tliste.locate("HASTANO", ayse));
                // Return on the grid picks the current row, here set by locate to AYŞE, and closes
                // the dialog.
                key(Qt::Key_Return);
                QVERIFY(!d->isVisible());
            },
            [&] { searchButton->click(); });
        // The pick fills the admission screen's own editors as well as the visit record.
        QCOMPARE(r.fhasta->hnoEdit()->text(), QString::number(ayse));
        QCOMPARE(r.ed("HSOYAD")->text(), QStringLiteral("KAYA"));
        QCOMPARE(r.ed("HAD")->text(), QStringLiteral("AYŞE"));
        QCOMPARE(r.fhasta->logic().visit("HASTANO").toLongLong(), ayse);
        QVERIFY(r.msg.isEmpty());
    }

    void theQuickListDropsUnderTheSurname()
    {
        Reception r(blank());
        for (const char* ad : {"MEHMET", "OĞUZHAN"})
            build::patient(r.session.ses, QStringLiteral("KARA"), QString::fromUtf8(ad));
        build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("AYŞE"));
        const qint64 kerem = build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"),
                                            {{"MESAJ", QStringLiteral("Penisilin alerjisi")}});
        build::patient(r.session.ses, QStringLiteral("YILMAZ"), QStringLiteral("ELİF"));
        admission::Soyadliste* list = r.fhasta->soyadliste();
        r.ed("HSOYAD")->setFocus();
        type(QStringLiteral("k"));
        QVERIFY(list->isVisible());
        // After one letter the list is visible but empty, as no query has run yet.
        QCOMPARE(list->grid()->model()->rowCount(), 0);
        type(QStringLiteral("a"));
        // The surname editor shows capitals, and the list's buffer holds the same text.
        QCOMPARE(r.ed("HSOYAD")->text(), QStringLiteral("KA"));
        QCOMPARE(list->grid()->model()->rowCount(), 4); // KARA twice, KAYA twice
        // Another field of the patient block hides it; the surname brings back its text.
        r.ed("HAD")->setFocus();
        // Moving to another field of the patient block hides the list but keeps its buffer.
        QVERIFY(!list->isVisible());
        r.ed("HSOYAD")->setFocus();
        QCOMPARE(list->logic().buffer(), QStringLiteral("KA"));
        // Typing Y extends the kept "KA" to "KAY", leaving the two KAYA rows.
        type(QStringLiteral("y"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->grid()->model()->rowCount(), 2);
        // Down moves focus from the surname into the list's grid.
        key(Qt::Key_Down);
        QCOMPARE(focused(), list->grid()->view());
        QVERIFY(list->logic().thliste.locate("HASTANO", kerem));
        // F5 on the grid picks the current row, hides the list and sends focus to SAAT, as the
        // logic-level pick does.
        key(Qt::Key_F5);
        QVERIFY(!list->isVisible());
        QCOMPARE(focused(), r.fhasta->editor("SAAT"));
        QCOMPARE(r.fhasta->hnoEdit()->text(), QString::number(kerem));
        QCOMPARE(r.ed("HAD")->text(), QStringLiteral("KEREM"));
        // The note button's colour is exposed as a property; KEREM has a note, so it shows the
        // note colour.
        QCOMPARE(r.fhasta->noteButton()->property("noteColour").toUInt(), admission::kNoteColour);
    }

    void thePatientCardShowsAndSavesAPatient()
    {
        Reception r(blank());
        const qint64 kaya = build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"),
                                           {{"HCINSIYET", "E"},
                                            {"HTCKIMLIK", "83776 776348"},
                                            {"HDOGTAR", QDate(1951, 2, 17)},
                                            {"HIL", 34},
                                            {"HILCE", 30},
                                            {"HDOGYER", 55},
                                            {"KURUMNO", 1},
                                            {"HSIGORTADURUM", QStringLiteral("EMEKLİ")}});
        r.whileShown<admission::Fhastadetay>(
            "fhastadetay",
            [&](admission::Fhastadetay* d) {
                // The lambdas read the card's editors as line edits or combo boxes by field name.
                QCOMPARE(d->windowTitle(), QStringLiteral("Hasta Bilgileri"));
                auto text = [&](const char* f) { return qobject_cast<QLineEdit*>(d->editor(f))->text(); };
                auto combo = [&](const char* f) { return qobject_cast<QComboBox*>(d->editor(f))->currentText(); };
                QCOMPARE(text("HASTANO"), QString::number(kaya));
                QCOMPARE(text("HSOYAD"), QStringLiteral("KAYA"));
                QCOMPARE(text("HTCKIMLIK"), QStringLiteral("83776 776348"));
                // The date editor shows dd.MM.yyyy.
                QCOMPARE(text("HDOGTAR"), QStringLiteral("17.02.1951"));
                // Combo boxes show the names stored for the codes, not the codes themselves.
                QCOMPARE(combo("HIL"), QStringLiteral("İSTANBUL"));
                QCOMPARE(combo("HDOGYER"), QStringLiteral("SAMSUN"));
                QCOMPARE(combo("KURUMNO"), QStringLiteral("SGK"));
                QCOMPARE(combo("HSIGORTADURUM"), QStringLiteral("EMEKLİ"));
                QVERIFY(!combo("HILCE").isEmpty());
                // "Kaydet" without a change neither asks nor closes.
                d->kaydet->click();
                QVERIFY(r.msg.isEmpty());
                QVERIFY(d->isVisible());
                d->editor("HAD")->setFocus();
                qobject_cast<QLineEdit*>(d->editor("HAD"))->selectAll();
                // Lower-case typing is stored in capitals, as "KEREM CAN".
                type(QStringLiteral("kerem can"));
                // Ok answers the save question, so the card writes and closes.
                r.msg.answerNext(ui::MessageAnswer::Ok);
                d->kaydet->click();
                QCOMPARE(r.msg.texts(), QStringList{"Kaydetmek istiyormusunuz"});
                QVERIFY(!d->isVisible());
            },
            [&] { admission::showPatientCard(r.screens, kaya); });
        QCOMPARE(r.scalar("select had from lhasta where hastano = :n", {{"n", kaya}}).toString(),
                 QStringLiteral("KEREM CAN"));
    }
    // Search fields take no more than the searched column holds (surname 30,
    // Sicil No 20), and neither does the quick list's buffer.
    void searchFieldsTakeTheColumnWidth_data()
    {
        // Number of letters typed into the surname field, which holds 30.
        QTest::addColumn<int>("surnameTyped");
        // Number of digits typed into the Sicil field, which holds 20.
        QTest::addColumn<int>("sicilTyped");
        QTest::newRow("29 and 20") << 29 << 20;
        QTest::newRow("30 and 21") << 30 << 21;
        // 31 and 25 go past both limits; the extra characters must simply be refused.
        QTest::newRow("31 and 25") << 31 << 25;
    }
    void searchFieldsTakeTheColumnWidth()
    {
        QFETCH(int, surnameTyped);
        QFETCH(int, sicilTyped);
        // A 14-letter word repeated three times is 42 letters long, so any count up to 42 can be
        // cut from it, Turkish letters included.
        const QString surname = QStringLiteral("ŞAHİNOĞLUÇÖKÜR").repeated(3).left(surnameTyped);
        const QString sicil = QStringLiteral("1234567890").repeated(3).left(sicilTyped);
        Reception r(fresh());
        auto* searchButton = r.fhasta->findChildren<QToolButton*>().first();
        r.whileShown<admission::Fhastaliste>(
            "fhastaliste",
            [&](admission::Fhastaliste* d) {
                d->field(FhastalisteField::Soyad)->setFocus();
                type(surname);
                // The field keeps at most its first 30 characters, so 29 come through whole and 30
                // or 31 leave 30.
                QCOMPARE(d->field(FhastalisteField::Soyad)->text(), surname.left(30));
                d->field(FhastalisteField::Sicil)->setFocus();
                type(sicil);
                QCOMPARE(d->field(FhastalisteField::Sicil)->text(), sicil.left(20));
            },
            [&] { searchButton->click(); });
        // The admission screen's surname takes 30 letters, the quick list's buffer no more.
        QApplication::setActiveWindow(r.fhasta);
        QVERIFY(QTest::qWaitForWindowActive(r.fhasta));
        r.ed("HSOYAD")->setFocus();
        type(surname);
        QCOMPARE(r.ed("HSOYAD")->text(), surname.left(30));
        // The quick list's buffer follows the surname field and stops at the same 30 letters.
        QCOMPARE(r.fhasta->soyadliste()->logic().buffer(), surname.left(30));
    }

    // A patient with a surname as long as the column is found again by the
    // search dialog and the quick list, typed as a user types it.
    void aLongSurnameIsFoundAgain()
    {
        Reception r(blank());
        const QString surname = QStringLiteral("ŞAHİNOĞLUÇÖKÜR").repeated(3).left(30);
        const qint64 longest = build::patient(r.session.ses, surname);
        // The second surname differs only in its 30th letter, so only an exact 30-letter prefix
        // match tells the two apart.
        build::patient(r.session.ses, surname.left(29) + "Z");
        auto* searchButton = r.fhasta->findChildren<QToolButton*>().first();
        r.whileShown<admission::Fhastaliste>(
            "fhastaliste",
            [&](admission::Fhastaliste* d) {
                d->field(FhastalisteField::Soyad)->setFocus();
                type(surname);
                key(Qt::Key_F12);
                // The full 30 letters plus the search's own % still fit the column and find only
                // the longest surname.
                QCOMPARE(numbers(d->logic().tliste), QList<int>{int(longest)});
            },
            [&] { searchButton->click(); });
        QApplication::setActiveWindow(r.fhasta);
        QVERIFY(QTest::qWaitForWindowActive(r.fhasta));
        r.ed("HSOYAD")->setFocus();
        type(surname);
        // The quick list, fed the same 30 letters key by key, also lists only that patient.
        QCOMPARE(numbers(r.fhasta->soyadliste()->logic().thliste), QList<int>{int(longest)});
        QVERIFY2(r.msg.isEmpty(), qPrintable(r.msg.texts().join('|')));
    }

    // ---------------------------------------------------------------- Turkish order and case

    // The quick list reads only the stretch of the surname index between two
    // bounds worked out from the alphabet; the engine must order the letters
    // that way, small ones with their capitals.
    void theQuickListsAlphabetIsTheEngines()
    {
        Clinic c(blank());
        const QString alphabet = admission::SoyadlisteLogic::alphabet();
        // Four surnames per letter: capital+Z, small, small+a and the capital alone. If case were
        // ordered before the letter, they would not stay side by side.
        for (QChar capital : alphabet) {
            const QString small = admission::SoyadlisteLogic::trLower(QString(capital));
            for (const QString& s : {QString(capital) + "Z", small, small + "a", QString(capital)})
                build::patient(c.session.ses, s);
        }
        db::Dataset ds(c.session.ses);
        ds.setSelectSql("select hsoyad from lhasta order by hsoyad");
        ds.open();
        ds.fetchAll();
        QString letters;
        // The database is blank, so each letter's group is exactly four rows, and every fourth row
        // begins a new letter.
        for (int r = 0; r < ds.rowCount(); r += 4)
            letters += ds.valueAt(r, 0).toString().at(0);
        // The first letters in the database's order, put in capitals, must spell the logic's
        // alphabet. Otherwise the bounds worked out from it would cut the wrong stretch of the
        // index.
        QCOMPARE(admission::SoyadlisteLogic::trUpper(letters), alphabet);
        // Each letter's four rows are together: case comes after the letter.
        for (int r = 0; r < ds.rowCount(); ++r)
            QCOMPARE(admission::SoyadlisteLogic::trUpper(ds.valueAt(r, 0).toString().left(1)),
                     QString(alphabet.at(r / 4)));
    }

    // The quick list against a plain reading of its rule over every patient:
    // surnames whose upper- or lower-case form starts with the typed letters,
    // the case changed the Turkish way or (as before) the plain collation's
    // way, in the order of the Turkish alphabet.
    void quickListFindsTurkishSurnamesInTheirOrder_data()
    {
        QTest::addColumn<QString>("buffer");
        for (const char* b : {"şa", "ŞA", "Şa", "ya", "ki", "KI", "kı", "Kİ", "kİ", "İN",  "in",    "IŞ", "ış",
                              "ığ", "Iş", "çe", "ÇI", "öz", "zz", "ZZ", "zü", "Zİ", "o'c", "van d", "Şç"})
            QTest::newRow(b) << QString::fromUtf8(b);
        // kThirty fills the column, so these rows probe buffers at, just under and over its width.
        QTest::newRow("a whole 30-letter surname") << kThirty;
        QTest::newRow("its first 29 letters") << kThirty.left(29);
        QTest::newRow("31 letters") << kThirty + "A";
        // 300 letters is longer than any surname can be; the list must find nothing and show no
        // error message.
        QTest::newRow("far longer than any surname") << QString(300, 'A');
    }
    void quickListFindsTurkishSurnamesInTheirOrder()
    {
        Clinic c(blank());
        // The 30-letter rows rely on kThirty being exactly the column's width.
        QCOMPARE(kThirty.size(), 30);
        const QStringList surnames = {"şahinoğlu",
                                      "Şahinkaya",
                                      "ŞAŞMAZ",
                                      "KILIÇ",
                                      "KİRAZ",
                                      "KIZILTAN",
                                      "kırcı",
                                      "kiracı",
                                      "IŞIK",
                                      "İNCE",
                                      "ığdırlı",
                                      "ilhan",
                                      "Işıklı",
                                      "ZZYZX",
                                      "ZÜMRÜT",
                                      "Çelik",
                                      "çınar",
                                      "ÖZTÜRK",
                                      "VAN DER BERG",
                                      "Zİ",
                                      "zi",
                                      kThirty,
                                      kThirty.left(29) + "Z"};
        for (const QString& surname : surnames)
            build::patient(c.session.ses, surname, QStringLiteral("X"));
        // A surname list of the demo clinic's kind around them.
        for (const char* s : {"ŞAHİN", "KAYA", "YILMAZ", "ÇETİN", "ÖZDEMİR", "IŞIKLAR", "İNAN", "ZENGİN"})
            build::patient(c.session.ses, QString::fromUtf8(s));

        const QString buffer = FETCHED(QString, buffer);
        using L = admission::SoyadlisteLogic;
        auto turkish = [&](const QString& h) {
            // For buffer "ki": asciiUpper gives "KI", which KILIÇ matches in capitals. KİRAZ does
            // not, since its capitals read "Kİ", but its small form "kiraz" matches "ki".
            return L::trUpper(h).startsWith(L::asciiUpper(buffer)) || L::trLower(h).startsWith(L::asciiLower(buffer));
        };
        // The plain collation's case: i and ı become I, I and İ become i.
        auto plain = [&](QString h) {
            // QString(h) copies h, so this replace leaves h for the lower-case line that follows.
            const QString upper = L::trUpper(QString(h).replace(QChar(u'i'), QChar(u'I')));
            // h is a copy taken by value, so replacing in place changes only this call's string.
            const QString lower = L::trLower(h.replace(QChar(u'I'), QChar(u'i')).replace(QChar(u'İ'), QChar(u'i')));
            return upper.startsWith(L::asciiUpper(buffer)) || lower.startsWith(L::asciiLower(buffer));
        };
        db::Dataset all(c.session.ses);
        // The same ordering the list should use, surname then name, gives the expected order as
        // well as the expected set.
        all.setSelectSql("select hastano, hsoyad from lhasta order by hsoyad, had");
        all.open();
        all.fetchAll();
        QList<int> expected;
        for (int r = 0; r < all.rowCount(); ++r) {
            const QString h = all.valueAt(r, 1).toString();
            if (turkish(h) || plain(h))
                expected << all.valueAt(r, 0).toInt();
        }

        admission::SoyadlisteLogic liste(*c.fhasta);
        // All but the last letter go straight into the buffer, and the last is typed, so the query
        // runs once with the whole buffer.
        liste.setBuffer(buffer.left(buffer.size() - 1));
        liste.keyTyped(buffer.right(1));
        QCOMPARE(numbers(liste.thliste), expected);
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
    }

    // The cases the bounds are about, spelled out.
    void quickListFindsWhatTheAlphabetPutsApart()
    {
        Clinic c(blank());
        auto patient = [&](const char* soyad, const char* ad) {
            return int(build::patient(c.session.ses, QString::fromUtf8(soyad), QString::fromUtf8(ad)));
        };
        const int sahinAli = patient("ŞAHİN", "ALİ"), sahinZeynep = patient("ŞAHİN", "ZEYNEP");
        const int sahinoglu = patient("şahinoğlu", "ALİ");
        // SAKA begins with S, not Ş, so "şa" must leave it out in both cases.
        patient("SAKA", "ALİ");
        const int kilic = patient("KILIÇ", "ALİ"), kiraz = patient("KİRAZ", "ALİ"), kiz = patient("KIZ", "ALİ");
        patient("KAYA", "ALİ");
        admission::SoyadlisteLogic liste(*c.fhasta);
        auto typed = [&](const QString& text) {
            liste.setBuffer(QString());
            for (QChar ch : text)
                liste.keyTyped(QString(ch));
            return numbers(liste.thliste);
        };
        // Both ŞAHİN and the small-letter şahinoğlu, in the alphabet's order, without SAKA.
        QCOMPARE(typed("şa"), (QList<int>{sahinAli, sahinZeynep, sahinoglu}));
        QCOMPARE(typed("ŞA"), (QList<int>{sahinAli, sahinZeynep, sahinoglu}));
        // A typed i reads as I in the capitals and as i in the small letters:
        // KILIÇ and KIZ (I) come before KİRAZ (İ), with KAYA left out.
        QCOMPARE(typed("ki"), (QList<int>{kilic, kiz, kiraz}));
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
    }

    // A database made before the surname had the Turkish collation keeps its
    // byte-ordered index until it is upgraded: the list then reads it all, as
    // before, rather than miss patients outside the Turkish bounds.
    void quickListOnADatabaseWithTheOldSurnameOrder()
    {
        const QString path = blank();
        {
            db::Database d;
            // The admin connection to the copy's path lets the DDL change the table, which the
            // clinic session may not do.
            d.connect(TestDatabase::adminParamsFor(path));
            db::Transaction t(d);
            // Such a database has neither the surname index of today's collation
            // nor the duplicate check's index, which names the column too.
            for (const char* ddl :
                 {"drop index IDX_LHASTA_HSOYAD_HAD", "drop index IDX_LHASTA_ADSOYAD_DOGTAR",
                  "alter table lhasta alter hsoyad to hsoyad_tr", "alter table lhasta add hsoyad varchar(30)"}) {
                db::Query::execute(t, ddl);
                // Each DDL statement is committed before the next, so the next one sees the
                // changed table.
                t.commitRetaining();
            }
            // The surnames are copied into the new column, and the surname index is rebuilt on it
            // in the old ordering.
            db::Query::execute(t, "update lhasta set hsoyad = hsoyad_tr");
            db::Query::execute(t, "create index IDX_LHASTA_HSOYAD_HAD on lhasta (hsoyad, had)");
            t.commit();
            // The admin connection is closed before the Clinic opens the same database.
            d.disconnect();
        }
        Clinic c(path);
        const int sahinAli = int(build::patient(c.session.ses, QStringLiteral("ŞAHİN"), QStringLiteral("ALİ")));
        const int sahinZeynep = int(build::patient(c.session.ses, QStringLiteral("ŞAHİN"), QStringLiteral("ZEYNEP")));
        const int sahinoglu = int(build::patient(c.session.ses, QStringLiteral("şahinoğlu"), QStringLiteral("ALİ")));
        build::patient(c.session.ses, QStringLiteral("SAKA"));
        admission::SoyadlisteLogic liste(*c.fhasta);
        liste.keyTyped(QStringLiteral("ş"));
        liste.keyTyped(QStringLiteral("a"));
        // Even without the Turkish index, "şa" still finds both ŞAHİN rows and şahinoğlu in this
        // order, and leaves out SAKA.
        QCOMPARE(numbers(liste.thliste), (QList<int>{sahinAli, sahinZeynep, sahinoglu}));
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
    }

    // The search dialog takes a surname as long as the column, with its %, and
    // lists in the Turkish order; an overlong surname or registry number finds
    // nothing instead of failing.
    void theSearchDialogTakesTheLongestValues()
    {
        Clinic c(blank());
        auto patient = [&](const QString& soyad, const char* ad, const QVariantHash& extra = {}) {
            return int(build::patient(c.session.ses, soyad, QString::fromUtf8(ad), extra));
        };
        // Sicil of 20 digits, the full width of its column, on the same patient as the 30-letter
        // surname.
        const int longest = patient(kThirty, "ALİ", {{"HSICILNO", QString(20, '7')}});
        const int sahinAli = patient(QStringLiteral("ŞAHİN"), "ALİ");
        const int sahinZeynep = patient(QStringLiteral("ŞAHİN"), "ZEYNEP");
        const int senol = patient(QStringLiteral("ŞENOL"), "ALİ");
        const int sonmez = patient(QStringLiteral("SÖNMEZ"), "ALİ");
        admission::FhastalisteLogic liste(*c.fhasta);
        liste.formShow();
        auto search = [&](FhastalisteField f, const QString& text) {
            // Each search starts from empty fields, so only the one field set below takes part.
            liste.temizle();
            liste.setField(f, text);
            liste.ara();
            return numbers(liste.tliste);
        };
        QCOMPARE(search(FhastalisteField::Soyad, kThirty), QList<int>{longest});
        // A 31-letter surname is longer than the column. It finds nothing, and no error message is
        // shown.
        QCOMPARE(search(FhastalisteField::Soyad, kThirty + "A"), QList<int>{});
        QCOMPARE(search(FhastalisteField::Sicil, QString(20, '7')), QList<int>{longest});
        QCOMPARE(search(FhastalisteField::Sicil, QString(21, '7')), QList<int>{});
        QCOMPARE(search(FhastalisteField::Seri, QString(300, '7')), QList<int>{});
        // An overlong seri or identity number likewise returns an empty list with no message.
        QCOMPARE(search(FhastalisteField::TcNo, QString(16, '7')), QList<int>{});
        // Every surname ("_" is LIKE's one character): K, S, then Ş.
        QCOMPARE(search(FhastalisteField::Soyad, "_"), (QList<int>{longest, sonmez, sahinAli, sahinZeynep, senol}));
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
    }
};

// QTEST_MAIN builds a QApplication before running the slots, which the widget tests need for
// windows and focus.
QTEST_MAIN(TestPatients)
#include "test_patients.moc"
