// Admission on a real clinic database: the save checks, visit and patient
// numbering, patient lookups, the patient clipboard, deleting a visit, the
// service picker's search, prices and totals, the service line dialog, saves of
// several workstations at once, and the screens driven with keys.
#include "tests/admission/reception.h"
#include "tests/support/fetched.h"
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "src/admission/admissionsql.h"
#include "src/admission/fhizmetdetaylogic.h"
#include "src/admission/fhastalistelogic.h"
#include "src/admission/soyadlistelogic.h"
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/fhizmetdetay.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "fields.h"
#include "src/platform/ui/screenregistry.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include "src/admission/pricing.h"
#include "src/admission/servicepicker.h"
#include "src/admission/visitlines.h"
#include "tests/support/builders.h"
#include "src/platform/db/dberror.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

using admission::FhastaField;
using db::Decimal;

// Drives the admission logic and its Qt screens against a fresh copy of a clinic database for each
// test, and checks what the logic reports (messages, focus, dataset state, totals) as well as what
// lands in the tables. initTestCase builds one catalogue into the template database, so every copy
// made by fresh() holds the same clinic, doctor, service and service type keys, kept in the
// members. A test then opens a Clinic on the copy to work the logic directly, or a Reception to
// drive the registered screens with key clicks. Data-driven tests pair a *_data slot with rows
// read back through FETCHED or QFETCH. The metatype declaration lets QVariantMap serve as a data
// column type.
Q_DECLARE_METATYPE(QVariantMap)

namespace {

// Turns a decimal literal into a Decimal for comparisons. The parse result is dereferenced without
// a check, so callers pass only well-formed numbers such as "10.05" or "450".
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Types text key by key (Turkish letters included) into the focused widget.
void type(const QString& text) { typeInto(QApplication::focusWidget(), text); }

// Sends one key click to whichever widget holds the focus at that moment, so every test that uses
// it depends on the focus moves made just before.
void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

// The program as reception uses it: a workstation with the admission screens registered.
struct Reception : AdmissionScreens {
    using AdmissionScreens::AdmissionScreens;
    // Shows the admission screen and makes it the active window, so that later key clicks through
    // focusWidget() reach its editors. If the window never becomes active, the QVERIFY records a
    // failure and returns from show() only.
    void show()
    {
        fhasta->show();
        QApplication::setActiveWindow(fhasta);
        QVERIFY(QTest::qWaitForWindowActive(fhasta));
    }
    // The screen's visit as the parameter :s of a statement.
    QVariantHash thisVisit() const
    {
        // Reads HASTASIRA from the logic on every call. After a save it therefore carries the
        // number just given, and before the first save it is null, so a statement bound with it
        // matches no row.
        return {{QStringLiteral("s"), fhasta->logic().visit(QStringLiteral("HASTASIRA"))}};
    }
    // The numbers the next new visit of a new patient will get.
    qint64 nextVisit() { return scalar("select max(hastasira) + 1 from hastakabul").toLongLong(); }
    // Takes the larger of the counter and the highest stored patient number, plus one. This is the
    // same rule a save follows when it numbers a new patient. Example: counter 5 and highest
    // hastano 7 give 8.
    qint64 nextPatient()
    {
        return scalar("select maxvalue(hastanosira, (select max(hastano) from lhasta)) + 1 from evraksira")
            .toLongLong();
    }
    // A surname no patient has, so that the quick surname list shows empty.
    void expectNoPatientNamed(const QString& soyad)
    {
        // Counts with STARTING WITH, so any stored surname that merely begins with soyad fails the
        // test, not only an exact match.
        QCOMPARE(scalar("select count(*) from lhasta where hsoyad starting with :s", {{"s", soyad}}).toInt(), 0);
    }
    // Looks an editor up by its database field name, the way the key-driven tests name their
    // target widgets.
    QWidget* ed(const char* field) const { return fhasta->editor(QString::fromLatin1(field)); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Focuses the combo first, so that moving the focus away later runs the screen's leave
    // handling (for example, leaving the clinic loads its doctors). The static_cast assumes the
    // field's editor is a QComboBox. If the text is not in the list, findText gives -1 and the
    // combo ends with no current item.
    void choose(const char* field, const QString& text)
    {
        auto* combo = static_cast<QComboBox*>(ed(field));
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(text));
    }
};

} // namespace

// Each private slot builds its own fresh database copy, so no test sees rows left by another. The
// shared keys come from initTestCase alone.
class TestAdmission : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Built into the template, so every copy has them under the same keys:
    // the clinic visits are made at, with two doctors and two services, a
    // dental and an emergency clinic with a doctor each, and a service type
    // with its colour (numbered after every other type).
    build::Catalogue m_cat;
    // Keys returned by the builders in initTestCase. They stay 0 until it runs, and the _data
    // slots read them, so they rely on QtTest calling initTestCase before any data slot.
    qint64 m_dental = 0, m_dentist = 0, m_emergency = 0, m_emergencyDoctor = 0;
    // Key of the built service type, compared with HIZMETGRUPKOD of services and lines and with
    // the marker of its group filter entry.
    qint64 m_type = 0;
    // Stored in the type as its decimal string and compared back through the group filter,
    // serviceTypeColour and ui::colorFromStored.
    static constexpr quint32 kTypeColour = 11529966;

    // A fresh copy of the demo clinic with the built catalogue. Tests name only
    // the clinics, doctors and services built here and the patients and visits
    // they build themselves.
    QString fresh() { return m_db->fresh().databaseName; }
    // A visit that passes every check, at the built clinic.
    QVariantMap validVisit() const { return Clinic::validVisit(m_cat.clinic, m_cat.doctor); }
    // Extra columns for build::visit that place a visit at the built clinic with its first doctor.
    // A visit built without them gets a clinic of its own, as catalogueBuildersTakeKeysNobodyHas
    // shows.
    QVariantHash atTheClinic() const { return {{"SERVISNO", m_cat.clinic}, {"DOKTORNO", m_cat.doctor}}; }
    // The group filter's entries: the two fixed ones around every service type.
    static int groupFilterSize(Clinic& c) { return c.scalar("select count(*) from hizmettur").toInt() + 2; }

private slots:
    // Builds everything in one transaction and commits it before disconnecting, so the template
    // already holds the rows when the first fresh() copy is made.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(true);
        db::Database d;
        db::Transaction tr(d);
        d.connect(m_db->params());
        m_cat = build::catalogue(tr, QStringLiteral("DENEME POLİKLİNİĞİ"));
        m_dental = build::clinic(tr, QStringLiteral("DİŞ"));
        m_dentist = build::doctor(tr, m_dental);
        m_emergency = build::clinic(tr, QStringLiteral("ACİL"));
        m_emergencyDoctor = build::doctor(tr, m_emergency);
        m_type = build::serviceType(tr, QStringLiteral("DENEME TÜRÜ"), QString::number(kTypeColour));
        tr.commit();
        d.disconnect();
    }

    // ---------------------------------------------------------------- test data

    // The catalogue builders take keys past every row, whatever rows a clinic
    // already holds: a clinic and a doctor numbered far out, and a service
    // under the very code the builder would try first.
    void catalogueBuildersTakeKeysNobodyHas()
    {
        Clinic c(fresh());
        // Plants a clinic and a doctor far past the usual keys, so the builders must number past
        // them. The next lines expect 9001 and 90001.
        c.exec("insert into tservis (servisno, servisadi) values (9000, 'UZAK')");
        c.exec("insert into tdoktor (doktorno, doktoradi, servisno) values (90000, 'UZAK', 9000)");
        // With N services stored, the first code the builder tries is DNM followed by N+1 (12 rows
        // give DNM13). Storing a service under that code first forces the builder to choose
        // another one.
        const QString first = QStringLiteral("DNM%1").arg(c.scalar("select count(*) + 1 from lhizmet").toLongLong());
        db::Query::execute(c.session.ses, "insert into lhizmet (hizmetkod, hizmetadi) values (:k, 'ESKİ')",
                           {{"k", first}});
        // Commits the planted rows and keeps the same transaction open for the builders that
        // follow.
        c.session.ses.commitRetaining();
        const qint64 servisno = build::clinic(c.session.ses);
        QCOMPARE(servisno, qint64(9001));
        QCOMPARE(build::doctor(c.session.ses, servisno), qint64(90001));
        const QString code = build::service(c.session.ses, 75);
        QVERIFY(code != first);
        QCOMPARE(c.scalar("select hizmetadi from lhizmet where hizmetkod = :k", {{"k", first}}).toString(),
                 QStringLiteral("ESKİ"));
        QCOMPARE(c.scalar("select ozelfiyat from lhizmet where hizmetkod = :k", {{"k", code}}).value<Decimal>(),
                 dec("75"));
        // A visit that names no clinic gets one of its own with a doctor of it.
        const qint64 visit = build::visit(c.session.ses, build::patient(c.session.ses));
        // The visit's doctor belongs to the visit's clinic, and the clinic made for the visit is
        // numbered past the 9001 built above.
        QCOMPARE(c.scalar("select d.servisno from hastakabul k join tdoktor d on d.doktorno = k.doktorno "
                          "where k.hastasira = :s",
                          {{"s", visit}})
                     .toLongLong(),
                 c.scalar("select servisno from hastakabul where hastasira = :s", {{"s", visit}}).toLongLong());
        QVERIFY(c.scalar("select servisno from hastakabul where hastasira = :s", {{"s", visit}}).toLongLong()
                > servisno);
    }

    // ---------------------------------------------------------------- save checks

    void saveChecks_data()
    {
        // Each row is a change applied on top of a valid visit, together with the message text,
        // its caption and the field that must take the focus. Captions are kept exactly as each
        // check shows them, with and without the trailing exclamation mark.
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("focus");
        // The focus column is an int, so the FhastaField values are stored as ints and compared
        // the same way.
        const auto F = [](FhastaField f) { return int(f); };
        QTest::newRow("no visit date") << QVariantMap{{"HMUATAR", QVariant()}} << "Muayene tarihi girilmemiş !"
                                       << "Uyarı!" << F(FhastaField::MuaTar);
        // A dental visit type at the built clinic is refused because that clinic is not the dental
        // one. The emergency row below needs an explicit clinic change, since it uses the dental
        // clinic for an emergency visit.
        QTest::newRow("dental visit, other clinic")
            << QVariantMap{{"HTIP", QStringLiteral("DİŞ MUAYENE")}} << "Poliklinik tipi DİŞ olarak seçilmemiş !"
            << "Uyarı!" << F(FhastaField::Servis);
        QTest::newRow("emergency, other clinic")
            << QVariantMap{{"HTIP", QStringLiteral("ACİL")}, {"SERVISNO", m_dental}}
            << "Poliklinik tipi ACİL olarak seçilmemiş !"
            << "Uyarı!" << F(FhastaField::Servis);
        QTest::newRow("no surname") << QVariantMap{{"HSOYAD", QVariant()}} << "Soyad/Ad yazınız!"
                                    << "Uyarı!" << F(FhastaField::Soyad);
        // A name of spaces only counts as missing, just like a null surname.
        QTest::newRow("blank name") << QVariantMap{{"HAD", "  "}} << "Soyad/Ad yazınız!"
                                    << "Uyarı!" << F(FhastaField::Ad);
        QTest::newRow("no sex") << QVariantMap{{"HCINSIYET", QVariant()}} << "Cinsiyeti belirtiniz!"
                                << "Uyarı" << F(FhastaField::Cinsiyet);
        QTest::newRow("no home phone") << QVariantMap{{"HEVTEL", QVariant()}} << "Ev telefonunu yazınız!"
                                       << "Uyarı" << F(FhastaField::EvTel);
        // A doctor number of 0 is refused with the same message and focus as a null doctor.
        QTest::newRow("doctor 0") << QVariantMap{{"DOKTORNO", 0}} << "Doktor seçimini yapınız!"
                                  << "Uyarı" << F(FhastaField::Doktor);
        QTest::newRow("no doctor") << QVariantMap{{"DOKTORNO", QVariant()}} << "Doktor seçimini yapınız!"
                                   << "Uyarı" << F(FhastaField::Doktor);
        QTest::newRow("no visit type") << QVariantMap{{"HTIP", QVariant()}} << "Hastanın geliş tipini seçiniz!"
                                       << "Uyarı" << F(FhastaField::GelisTipi);
        // With the surname, home phone and doctor all wrong, only the surname message appears, so
        // the surname check runs before the other two.
        QTest::newRow("the first failing check wins")
            << QVariantMap{{"HSOYAD", QVariant()}, {"HEVTEL", QVariant()}, {"DOKTORNO", 0}} << "Soyad/Ad yazınız!"
            << "Uyarı!" << F(FhastaField::Soyad);
    }
    void saveChecks()
    {
        // A fresh copy for every row, so the counter and the visit count read below belong to this
        // row alone.
        Clinic c(fresh());
        c.set(validVisit());
        c.set(FETCHED(QVariantMap, change));
        // Clears the recorded focus moves made by set(), so focus.last() can only come from the
        // failing check.
        c.focus.clear();
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        const int counter = c.scalar("select hastanosira from evraksira").toInt();
        // kaydet must refuse and show exactly one message, with a Question icon, whatever the
        // caption says.
        QVERIFY(!c.fhasta->kaydet());
        QCOMPARE(c.msg.texts(), QStringList{FETCHED(QString, text)});
        QCOMPARE(c.msg.last().caption, FETCHED(QString, caption));
        QCOMPARE(c.msg.last().icon, ui::MessageIcon::Question);
        QCOMPARE(int(c.focus.last()), FETCHED(int, focus));
        // Nothing was numbered or stored.
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits);
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), counter);
        // Neither number was given, so a refused save draws neither a visit nor a patient number.
        QVERIFY(c.fhasta->visit("HASTASIRA").isNull());
        QVERIFY(c.fhasta->visit("HASTANO").isNull());
    }

    void dentalAndEmergencyVisitsNeedTheirClinic_data()
    {
        QTest::addColumn<QString>("htip");
        QTest::addColumn<qint64>("servisno");
        QTest::addColumn<qint64>("doktorno");
        // Dental and emergency visits pass only in their own clinic with that clinic's doctor. A
        // control visit passes in the dental clinic too.
        QTest::newRow("dental in DİŞ") << QStringLiteral("DİŞ MUAYENE") << m_dental << m_dentist;
        QTest::newRow("emergency in ACİL") << QStringLiteral("ACİL") << m_emergency << m_emergencyDoctor;
        QTest::newRow("control in any clinic") << QStringLiteral("KONTROL") << m_dental << m_dentist;
    }
    void dentalAndEmergencyVisitsNeedTheirClinic()
    {
        Clinic c(fresh());
        QVariantMap v = validVisit();
        v["HTIP"] = FETCHED(QString, htip);
        v["SERVISNO"] = FETCHED(qint64, servisno);
        v["DOKTORNO"] = FETCHED(qint64, doktorno);
        c.set(v);
        QVERIFY2(c.fhasta->kaydet(), qPrintable(c.msg.texts().join('|')));
        QVERIFY(c.msg.isEmpty());
        // After a successful save the focus moves to the service picker, ready for the first line.
        QCOMPARE(c.focus.last(), FhastaField::ServicePicker);
    }

    // ---------------------------------------------------------------- numbering

    void firstVisitAndPatientAreNumberedOne_data()
    {
        QTest::addColumn<QString>("counter");
        // A counter of 0 and a NULL counter must both start patient numbering at 1.
        QTest::newRow("counter 0") << "0";
        QTest::newRow("counter NULL") << "NULL";
    }
    void firstVisitAndPatientAreNumberedOne()
    {
        Clinic c(fresh());
        // Removes the lines first, then the visits, then the patients, leaving no row that points
        // at a removed one, so the first save gets visit 1 and patient 1.
        c.exec("delete from hastakabuldetay");
        c.exec("delete from hastakabul");
        c.exec("delete from lhasta");
        c.exec("update evraksira set hastanosira = " + FETCHED(QString, counter));
        // Reopens the screen on the emptied database before the visit is typed.
        c.fhasta->formShow();
        QVariantMap v = validVisit();
        // The identity number keeps its inner space. The father's name carries spaces that must be
        // trimmed in the master row, and the birth date is a leap day that must survive the round
        // trip.
        v["HTCKIMLIK"] = "12345 678901";
        v["HBABAADI"] = QStringLiteral(" İSMAİL ");
        v["HDOGTAR"] = QDate(1980, 2, 29);
        v["HIL"] = 34;
        c.set(v);
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.fhasta->visit("HASTASIRA").toInt(), 1);
        QCOMPARE(c.fhasta->visit("HASTANO").toInt(), 1);
        QCOMPARE(c.fhasta->hno(), QStringLiteral("1"));
        // The counter now equals the number just given, so the next new patient gets 2.
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), 1);
        QCOMPARE(c.scalar("select kuladi from hastakabul where hastasira = 1").toString(), QStringLiteral("admin"));
        QVERIFY(c.scalar("select saat from hastakabul where hastasira = 1").toString().contains(':'));
        // The patient master row, trimmed, dated with the visit.
        QCOMPARE(c.scalar("select hbabaadi from lhasta where hastano = 1").toString(), QStringLiteral("İSMAİL"));
        QCOMPARE(c.scalar("select had from lhasta where hastano = 1").toString(), QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(c.scalar("select hdogtar from lhasta where hastano = 1").toDate(), QDate(1980, 2, 29));
        // The master row's arrival date is the visit's examination date.
        QCOMPARE(c.scalar("select hgelistar from lhasta where hastano = 1").toDate(),
                 c.scalar("select hmuatar from hastakabul where hastasira = 1").toDate());
        QCOMPARE(c.scalar("select htckimlik from lhasta where hastano = 1").toString(), QStringLiteral("12345 678901"));
    }

    void aSecondSaveKeepsBothNumbers()
    {
        Clinic c(fresh());
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        const int highestVisit = c.scalar("select max(hastasira) from hastakabul").toInt();
        const int counter = c.scalar("select hastanosira from evraksira").toInt();
        // The first save inserts the visit and draws both numbers. The second save below updates
        // the same row: the numbers stay, and the row count and counter rise by one only once.
        c.set(validVisit());
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.fhasta->visit("HASTASIRA").toInt(), highestVisit + 1);
        QCOMPARE(c.fhasta->visit("HASTANO").toInt(), counter + 1);
        c.set({{"HAD", QStringLiteral("ÇİĞDEM")}, {"HEVTEL", "(312)4445566"}});
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.fhasta->visit("HASTASIRA").toInt(), highestVisit + 1);
        QCOMPARE(c.fhasta->visit("HASTANO").toInt(), counter + 1);
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits + 1);
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), counter + 1);
        QCOMPARE(c.scalar("select had from hastakabul where hastasira = :s", c.thisVisit()).toString(),
                 QStringLiteral("ÇİĞDEM"));
        QCOMPARE(c.scalar("select hevtel from hastakabul where hastasira = :s", c.thisVisit()).toString(),
                 QStringLiteral("(312)4445566"));
        // The master row is left to the synchronisation when the visit is left.
        QCOMPARE(c.scalar("select had from lhasta where hastano = :n", {{"n", counter + 1}}).toString(),
                 QStringLiteral("ŞÜKRÜ"));
    }

    void aKnownPatientKeepsItsNumber_data()
    {
        QTest::addColumn<bool>("byIdentity");
        QTest::newRow("by patient number") << false;
        QTest::newRow("by identity number") << true;
    }
    void aKnownPatientKeepsItsNumber()
    {
        Clinic c(fresh());
        // The known patient carries an identity number and a mother's name, which the lookup must
        // copy into the visit. The other patient is used only at the end, for a lookup after the
        // save.
        const qint64 known = build::patient(c.session.ses, QStringLiteral("ÇETİN"), QStringLiteral("İBRAHİM"),
                                            {{"HTCKIMLIK", "56135 003699"}, {"HANAADI", QStringLiteral("GÜLŞEN")}});
        const qint64 other = build::patient(c.session.ses);
        const QString number = QString::number(known);
        const int counter = c.scalar("select hastanosira from evraksira").toInt();
        const int patients = c.scalar("select count(*) from lhasta").toInt();
        c.fhasta->formShow();
        if (FETCHED(bool, byIdentity)) {
            c.set({{"HTCKIMLIK", "56135 003699"}});
            // Leaving the identity field looks the patient up and remembers the number looked up,
            // so the same value is not looked up again.
            c.fhasta->tcLeft();
            QCOMPARE(c.fhasta->rememberedTc(), QStringLiteral("56135 003699"));
        } else {
            // Spaces around the typed number are dropped, so the remembered number equals the
            // plain number.
            c.fhasta->setHno(" " + number + " ");
            c.fhasta->hnoLeft();
            QCOMPARE(c.fhasta->rememberedNo(), number);
        }
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), known);
        QCOMPARE(c.fhasta->hno(), number);
        QCOMPARE(c.fhasta->visit("HSOYAD").toString(), QStringLiteral("ÇETİN"));
        QCOMPARE(c.fhasta->visit("HAD").toString(), QStringLiteral("İBRAHİM"));
        QCOMPARE(c.fhasta->visit("HANAADI").toString(), QStringLiteral("GÜLŞEN"));
        // After a successful lookup the focus jumps to the time field, past the patient fields
        // that were just filled.
        QCOMPARE(c.focus.last(), FhastaField::Saat);
        c.set({{"SERVISNO", m_cat.clinic}, {"DOKTORNO", m_cat.doctor}, {"HTIP", "MUAYENE"}});
        // The save checks demand a home phone, so one is filled in only when the found patient has
        // none.
        if (c.fhasta->visit("HEVTEL").isNull())
            c.set({{"HEVTEL", "(212)5551234"}});
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.scalar("select hastano from hastakabul where hastasira = :s", c.thisVisit()).toLongLong(), known);
        // Saving a known patient's visit neither advances the counter nor adds a master row.
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), counter);
        QCOMPARE(c.scalar("select count(*) from lhasta").toInt(), patients);
        // A saved visit looks nobody up any more.
        c.fhasta->setHno(QString::number(other));
        c.fhasta->hnoLeft();
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), known);
    }

    void anUnknownPatientNumberGetsANewOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such patient") << "past the last";
        QTest::newRow("not a number") << "12a";
    }
    void anUnknownPatientNumberGetsANewOne()
    {
        Clinic c(fresh());
        const int counter = c.scalar("select hastanosira from evraksira").toInt();
        QString typed = FETCHED(QString, typed);
        // Turns the placeholder row into a number 1000 past the highest stored patient, so no
        // patient can have it.
        if (typed == "past the last")
            typed = QString::number(c.scalar("select max(hastano) + 1000 from lhasta").toLongLong());
        c.fhasta->setHno(typed);
        c.fhasta->hnoLeft();
        // An unknown or non-numeric number leaves HASTANO null and shows no message. The save then
        // hands out counter + 1 as for any new patient.
        QVERIFY(c.fhasta->visit("HASTANO").isNull());
        QVERIFY(c.msg.isEmpty());
        c.set(validVisit());
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.fhasta->hno(), QString::number(counter + 1));
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), counter + 1);
    }

    // A counter behind the patients already stored must not hand out a number
    // that belongs to somebody.
    void aCounterBehindThePatientsSkipsTheirNumbers()
    {
        Clinic c(fresh());
        const qint64 first = build::patient(c.session.ses, QStringLiteral("BİRİNCİ"));
        const qint64 second = build::patient(c.session.ses, QStringLiteral("İKİNCİ"));
        // Puts the counter one below the first built patient, so counter + 1 would be that
        // patient's number. The save must instead take one past the highest stored number.
        // Example: patients 41 and 42 with the counter at 40 give 43.
        c.exec(QStringLiteral("update evraksira set hastanosira = %1").arg(first - 1));
        c.set(validVisit());
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), second + 1);
        // The first patient's master row still holds its own surname, so no row was overwritten by
        // the new patient.
        QCOMPARE(c.scalar("select hsoyad from lhasta where hastano = :n", {{"n", first}}).toString(),
                 QStringLiteral("BİRİNCİ"));
    }

    void aMissingCounterRowIsToldNotGuessed()
    {
        Clinic c(fresh());
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        // Without the counter row the save refuses with a message naming EVRAKSIRA, stores no
        // visit and gives no patient number.
        c.exec("delete from evraksira");
        c.set(validVisit());
        QVERIFY(!c.fhasta->kaydet());
        QVERIFY(c.msg.last().text.contains("EVRAKSIRA"));
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits);
        QVERIFY(c.fhasta->visit("HASTANO").isNull());
    }

    // ---------------------------------------------------------------- visits

    void anExistingVisitShowsItsTotals()
    {
        Clinic c(fresh());
        const qint64 hastano = build::patient(c.session.ses);
        const qint64 hastasira = build::visit(c.session.ses, hastano, atTheClinic());
        // One line of 10.05. The VAT-inclusive total is 8% on top: 10.05 × 1.08 = 10.854, rounded
        // half-up to two places gives 10.85.
        build::line(c.session.ses, hastasira, 10, m_cat.service, {{"HHASFIYAT", QVariant::fromValue(dec("10.05"))}});
        c.fhasta->setExistingVisit(hastasira);
        c.fhasta->formShow();
        QCOMPARE(c.fhasta->visit("HASTASIRA").toLongLong(), hastasira);
        QCOMPARE(c.fhasta->hno(), QString::number(hastano));
        QCOMPARE(c.fhasta->toplam(), dec("10.05"));
        QCOMPARE(c.fhasta->kdvliToplam(), dec("10.85"));
        QCOMPARE(c.fhasta->rememberedNo(), QString::number(hastano));
        // An existing visit opens in Browse, not Edit, so nothing counts as changed until the user
        // types.
        QCOMPARE(c.fhasta->thastakabul.state(), db::Dataset::Browse);
        QCOMPARE(c.fhasta->tkabuldetay.rowCount(), 1);
        QCOMPARE(c.fhasta->tdoktor.rowCount(), 2); // the doctors of the visit's clinic
        // Closing the screen returns it to new-visit mode for the next time it is opened.
        c.fhasta->close();
        QCOMPARE(c.fhasta->mode(), admission::FhastaLogic::Mode::NewVisit);
    }

    void newVisitStartsFreshAndTellsTheLeaving()
    {
        Clinic c(fresh());
        int left = 0;
        // Counts leavingVisit signals, so the test can check that starting a new visit announces
        // the one being left exactly once.
        connect(c.fhasta.get(), &admission::FhastaLogic::leavingVisit, [&] { ++left; });
        c.set(validVisit());
        QVERIFY(c.fhasta->kaydet());
        c.fhasta->yeni();
        QCOMPARE(left, 1);
        QVERIFY(c.fhasta->isFresh());
        QCOMPARE(c.fhasta->thastakabul.state(), db::Dataset::Insert);
        // The new visit is dated with the server's current_date rather than the workstation clock,
        // and its HVIZETAR starts equal to it.
        QCOMPARE(c.fhasta->visit("HMUATAR").toDate(), c.scalar("select current_date from rdb$database").toDate());
        QCOMPARE(c.fhasta->visit("HVIZETAR").toDate(), c.fhasta->visit("HMUATAR").toDate());
        QVERIFY(c.fhasta->hno().isEmpty());
        // The total is a zero with two decimal places, the scale the screen shows money in.
        QCOMPARE(c.fhasta->toplam(), Decimal(0, 2));
        QCOMPARE(c.focus.last(), FhastaField::Hno);
    }

    void theNoteButtonShowsWhetherThePatientHasANote()
    {
        Clinic c(fresh());
        const qint64 withNote = build::patient(c.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"),
                                               {{"MESAJ", "Penisilin alerjisi"}});
        const qint64 withoutNote = build::patient(c.session.ses);
        c.fhasta->setHno(QString::number(withNote));
        c.fhasta->hnoLeft();
        // The note button takes the note colour only for a patient whose MESAJ is filled. yeni()
        // in between keeps the second lookup from running on the saved state of the first.
        QCOMPARE(c.fhasta->noteColour(), admission::kNoteColour);
        c.fhasta->yeni();
        c.fhasta->setHno(QString::number(withoutNote));
        c.fhasta->hnoLeft();
        QCOMPARE(c.fhasta->noteColour(), admission::kNoNoteColour);
    }

    void clinicChoiceBringsItsDoctors()
    {
        Clinic c(fresh());
        c.set({{"SERVISNO", m_cat.clinic}});
        // Leaving the clinic loads that clinic's two doctors and picks the first of them by name.
        c.fhasta->servisLeft();
        QCOMPARE(c.fhasta->tdoktor.rowCount(), 2);
        QCOMPARE(c.fhasta->visit("DOKTORNO").toLongLong(), m_cat.doctor); // the first by name
        c.set({{"HIL", 34}});
        // Choosing a province fills the session's district list. The check asks only that more
        // than ten districts arrive.
        c.fhasta->ilChosen();
        QVERIFY(session(c).fveriler.tilce.rowCount() > 10);
    }

    void pasteIsRefusedOnInvoicedOrDischargedVisits_data()
    {
        QTest::addColumn<QString>("fatsira");
        QTest::addColumn<QString>("taburcu");
        QTest::addColumn<bool>("pasted");
        // A visit is open while its invoice number is 0 or NULL and its discharge status is NULL
        // or 0. The rows' invoice number 5 and discharge status 2 each refuse the paste.
        QTest::newRow("open visit") << "0"
                                    << "NULL" << true;
        QTest::newRow("no invoice, status 0") << "NULL"
                                              << "0" << true;
        QTest::newRow("invoiced") << "5"
                                  << "NULL" << false;
        QTest::newRow("discharged") << "0"
                                    << "2" << false;
    }
    void pasteIsRefusedOnInvoicedOrDischargedVisits()
    {
        Clinic c(fresh());
        // The copied visit differs from the target in surname, address and date.
        const qint64 source = build::visit(
            c.session.ses, build::patient(c.session.ses, QStringLiteral("AKTAŞ")),
            {{"HADRES", QStringLiteral("ÇINAR SOK. NO: 5")}, {"HMUATAR", QDate::currentDate().addDays(-3)}});
        const qint64 target = build::visit(c.session.ses, build::patient(c.session.ses, QStringLiteral("ŞİMŞEK")),
                                           {{"HADRES", QStringLiteral("LALE CAD. NO: 9")}});
        const QVariantHash targetKey{{"s", target}};
        c.fhasta->setExistingVisit(source);
        c.fhasta->formShow();
        // The copy is taken from the source before the target is changed and loaded, so the
        // clipboard holds the source's values.
        c.fhasta->copyPatient();
        // The first arg fills %1 and %2 together, and the second arg fills %3 with the target's
        // key.
        c.exec(QString("update hastakabul set hkurfatsira = %1, taburcudurum = %2 where hastasira = %3")
                   .arg(FETCHED(QString, fatsira), FETCHED(QString, taburcu))
                   .arg(target));
        c.fhasta->loadVisit(target);
        // A paste returns whether it was allowed. A refused paste leaves the target's surname on
        // screen, and an allowed paste puts the visit into Edit without storing it.
        QCOMPARE(c.fhasta->pastePatient(), FETCHED(bool, pasted));
        const QString soyad = FETCHED(bool, pasted) ? QStringLiteral("AKTAŞ") : QStringLiteral("ŞİMŞEK");
        QCOMPARE(c.fhasta->visit("HSOYAD").toString(), soyad);
        if (FETCHED(bool, pasted)) {
            QCOMPARE(c.fhasta->visit("HADRES").toString(), QStringLiteral("ÇINAR SOK. NO: 5"));
            QCOMPARE(c.fhasta->visit("HMUATAR").toDate(), QDate::currentDate().addDays(-3));
            QCOMPARE(c.fhasta->thastakabul.state(), db::Dataset::Edit);
        }
        // Nothing is stored by pasting.
        QCOMPARE(c.scalar("select hsoyad from hastakabul where hastasira = :s", targetKey).toString(),
                 QStringLiteral("ŞİMŞEK"));
        QCOMPARE(c.scalar("select hadres from hastakabul where hastasira = :s", targetKey).toString(),
                 QStringLiteral("LALE CAD. NO: 9"));
    }

    void pasteBeforeAnyCopyEmptiesTheFields()
    {
        Clinic c(fresh());
        c.set(validVisit());
        // With nothing copied, the paste still succeeds and empties the patient fields and the
        // visit date. The visit type set by validVisit stays MUAYENE.
        QVERIFY(c.fhasta->pastePatient());
        QVERIFY(c.fhasta->visit("HSOYAD").isNull());
        QVERIFY(c.fhasta->visit("HEVTEL").isNull());
        QVERIFY(c.fhasta->visit("HMUATAR").isNull());
        QCOMPARE(c.fhasta->visit("HTIP").toString(), QStringLiteral("MUAYENE"));
    }

    // ---------------------------------------------------------------- delete visit

    void deletingAVisitTakesItsRowsInOtherTables()
    {
        Clinic c(fresh());
        // Builds a visit that has a service line and a row in each clinical table that hangs on a
        // visit.
        const auto [hastano, hastasira] = visitWithClinicalRows(c);
        const QVariantHash key{{"h", hastasira}};
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        c.fhasta->setExistingVisit(hastasira);
        c.fhasta->formShow();
        // Scripts an OK to the delete question, which the next lines check by text and caption.
        c.msg.answerNext(ui::MessageAnswer::Ok);
        QVERIFY(c.fhasta->tumunuSil());
        QCOMPARE(c.msg.shown().first().text, QStringLiteral("Silmek istediğinizden eminmisiniz?"));
        QCOMPARE(c.msg.shown().first().caption, QStringLiteral("Uyarı"));
        // Every table holding the visit's key is emptied for that key, while the patient's master
        // row stays and the visit count drops by exactly one.
        for (const char* table :
             {"hastakabul", "hastakabuldetay", "polikliniktani", "epikriz", "ereceteana", "erecete", "erecetetani"})
            QCOMPARE(c.scalar(QString("select count(*) from %1 where hastasira = :h").arg(table), key).toInt(), 0);
        QCOMPARE(c.scalar("select count(*) from lhasta where hastano = :n", {{"n", hastano}}).toInt(), 1);
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits - 1);
        // Opened from the visit list: no visit is shown until a new one is started.
        QVERIFY(!c.fhasta->hasVisitRow());
    }

    void aFailedVisitDeleteLeavesEverything()
    {
        Clinic c(fresh());
        const qint64 hastasira = visitWithClinicalRows(c).second;
        const QVariantHash key{{"h", hastasira}};
        // Adds a trigger that raises an exception on every visit delete, so the delete fails after
        // the dependent rows have been targeted.
        TestDatabase::changeSchema(
            c.session.dbase.params().databaseName,
            {"create exception e_test 'Gelis silinemez'",
             "create trigger t_test for hastakabul before delete as begin exception e_test; end"});
        c.fhasta->setExistingVisit(hastasira);
        c.fhasta->formShow();
        // The failed delete shows the server's exception text in the message detail. Each of the
        // seven tables still holds its one row, so the whole delete was undone, and the screen
        // still shows the visit.
        QVERIFY(!c.fhasta->tumunuSil());
        QVERIFY(c.msg.last().detail.contains("Gelis silinemez"));
        for (const char* table :
             {"hastakabul", "hastakabuldetay", "polikliniktani", "epikriz", "ereceteana", "erecete", "erecetetani"})
            QCOMPARE(c.scalar(QString("select count(*) from %1 where hastasira = :h").arg(table), key).toInt(), 1);
        QCOMPARE(c.fhasta->visit("HASTASIRA").toLongLong(), hastasira);
    }

    void deletingANeverSavedVisitStartsAgain()
    {
        Clinic c(fresh());
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        c.set(validVisit());
        // A visit that was never saved is only cleared: the screen starts a new visit and no
        // stored row is touched.
        QVERIFY(c.fhasta->tumunuSil());
        QVERIFY(c.fhasta->isFresh());
        QVERIFY(c.fhasta->visit("HSOYAD").isNull());
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits);
        // A scripted Cancel makes the next delete refuse and leaves the typed surname in place.
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        c.set(validVisit());
        QVERIFY(!c.fhasta->tumunuSil());
        QCOMPARE(c.fhasta->visit("HSOYAD").toString(), QStringLiteral("YILDIZ"));
    }

    // ---------------------------------------------------------------- service picker

    void typeAheadCollectsOnlyItsCharacters()
    {
        ui::TypeAheadLine line;
        // Letters (Turkish ones included), digits, the space and the listed punctuation are taken,
        // and each call reports true.
        for (QChar ch : QStringLiteral("aZ9ğİı %()*,-./:;_"))
            QVERIFY2(line.type(ch), qPrintable(QString(ch)));
        // Every other listed character is refused. The x is skipped because, as a letter, it would
        // be taken and change the text checked below.
        for (QChar ch : QStringLiteral("#!?'\"éäx\t"))
            if (ch != 'x')
                QVERIFY2(!line.type(ch), qPrintable(QString(ch)));
        QCOMPARE(line.text(), QStringLiteral("aZ9ğİı %()*,-./:;_"));
        line.backspace();
        QCOMPARE(line.text(), QStringLiteral("aZ9ğİı %()*,-./:;"));
        // A backspace on an empty line is harmless and keeps it empty.
        line.clear();
        line.backspace();
        QVERIFY(line.text().isEmpty());
    }

    void pickerSearchFindsServicesByName()
    {
        Clinic c(fresh());
        // A service whose name lacks MUAY, so the search must leave it out.
        const QString dressing = build::service(c.session.ses, 120, QStringLiteral("DENEME PANSUMANI"));
        c.fhasta->formShow();
        // The picker lists the active services, those whose PASIF is NULL or not '1', until
        // something is typed.
        const int active = c.scalar("select count(*) from lhizmet where pasif is null or pasif <> '1'").toInt();
        c.fhasta->thizmet.fetchAll();
        QCOMPARE(c.fhasta->thizmet.rowCount(), active);
        // Search keys are typed one by one in lower case and collected in hara as typed.
        for (QChar ch : QStringLiteral("muay"))
            c.fhasta->searchKey(QString(ch));
        QCOMPARE(c.fhasta->hara(), QStringLiteral("muay"));
        c.fhasta->thizmet.fetchAll();
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.otherService));
        QVERIFY(!c.fhasta->thizmet.locate("HIZMETKOD", dressing));
        // Every listed name contains MUAY in upper case, so the lower-case search matches
        // case-insensitively.
        for (int row = 0; row < c.fhasta->thizmet.rowCount(); ++row)
            QVERIFY(
                c.fhasta->thizmet.valueAt(row, c.fhasta->thizmet.fieldIndex("HIZMETADI")).toString().contains("MUAY"));
        // A typed % is a wildcard; a quote is only a character (bound, not spliced into the statement).
        c.fhasta->searchKey("%");
        c.fhasta->searchKey("n");
        c.fhasta->thizmet.fetchAll();
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service)); // MUAYENESİ
        // The quote is refused like any character TypeAheadLine does not take, so hara stays
        // "muay%n" and no error message appears.
        c.fhasta->searchKey("'");
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
        QCOMPARE(c.fhasta->hara(), QStringLiteral("muay%n"));
        // Six backspaces remove the six characters of "muay%n", after which the picker lists all
        // active services again.
        for (int i = 0; i < 6; ++i)
            c.fhasta->searchKey({}, true);
        QVERIFY(c.fhasta->hara().isEmpty());
        c.fhasta->thizmet.fetchAll();
        QCOMPARE(c.fhasta->thizmet.rowCount(), active);
    }

    void turkishSearchMatchesTurkishNames()
    {
        Clinic c(fresh());
        // The name holds Ş and İ. Typing "şeker" in lower case must still find it.
        const QString code =
            build::service(c.session.ses, 40, QStringLiteral("AÇLIK KAN ŞEKERİ"), {{"HIZMETGRUPKOD", 9}});
        for (QChar ch : QStringLiteral("şeker"))
            c.fhasta->searchKey(QString(ch));
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", code));
    }

    void groupFilterListsTheTypesWithTheirColours()
    {
        Clinic c(fresh());
        const auto& f = c.fhasta->groupFilter();
        // Marker -1 is the fixed first entry for active services and -2 the fixed last entry for
        // all services. Every service type lies between them, so the size is the type count plus
        // two.
        QCOMPARE(f.first().text, QStringLiteral("Aktif Hizmetler"));
        QCOMPARE(f.first().marker, -1);
        QCOMPARE(f.last().text, QStringLiteral("Tüm Hizmetler"));
        QCOMPARE(f.last().marker, -2);
        QCOMPARE(f.size(), groupFilterSize(c));
        // The built type is numbered last, so it stands just before "Tüm Hizmetler".
        const int index = int(f.size()) - 2;
        QCOMPARE(f[index].text, QStringLiteral("DENEME TÜRÜ"));
        QCOMPARE(f[index].marker, m_type);
        QCOMPARE(f[index].colour, std::optional<quint32>(kTypeColour));
        QCOMPARE(c.fhasta->serviceTypeColour(m_type), std::optional<quint32>(kTypeColour));
        // Key 0 is no service type, so it has no colour.
        QVERIFY(!c.fhasta->serviceTypeColour(0));
        const QString ofType =
            build::service(c.session.ses, 40, QStringLiteral("DENEME TAHLİLİ"), {{"HIZMETGRUPKOD", m_type}});
        // Applying the type's entry restricts the picker to that type's services and hands the
        // focus to the picker.
        c.fhasta->applyGroupFilter(index);
        c.fhasta->thizmet.fetchAll();
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", ofType));
        QVERIFY(!c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service)); // a visit service, group 1
        for (int row = 0; row < c.fhasta->thizmet.rowCount(); ++row)
            QCOMPARE(c.fhasta->thizmet.valueAt(row, c.fhasta->thizmet.fieldIndex("HIZMETGRUPKOD")).toLongLong(),
                     m_type);
        QCOMPARE(c.focus.last(), FhastaField::ServicePicker);
    }

    // ---------------------------------------------------------------- prices and totals

    void pricing_data()
    {
        QTest::addColumn<QString>("ozelfiyat");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("afterDialog");
        // The unit price is the whole number nearest the price, with ties going to the even
        // number: 12.50 gives 12, 13.50 gives 14 and 12.49 gives 12. The dialog later stores
        // quantity × unit price at three decimals.
        QTest::newRow("12.50") << "12.50" << 12 << "12.000";
        QTest::newRow("13.50") << "13.50" << 14 << "14.000";
        QTest::newRow("12.49") << "12.49" << 12 << "12.000";
        QTest::newRow("450") << "450" << 450 << "450.000";
    }
    void pricing()
    {
        const QString price = FETCHED(QString, ozelfiyat);
        // The rounding is checked on the pricing function directly first, then again through a
        // line added on the screen.
        QCOMPARE(admission::unitPriceOf(*Decimal::parse(price)), qint64(FETCHED(int, unit)));

        Clinic c(fresh());
        // The builder's own price of 0 is overridden by the OZELFIYAT column, and group 4 is
        // checked on the line below.
        const QString code =
            build::service(c.session.ses, 0, QStringLiteral("FİYAT DENEMESİ"),
                           {{"OZELFIYAT", QVariant::fromValue(*Decimal::parse(price))}, {"HIZMETGRUPKOD", 4}});
        c.fhasta->formShow();
        c.set(validVisit());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", code));
        // Adding the picker's current service stores the price unchanged, the rounded unit price,
        // quantity 1, the user, the visit's doctor and the service's group.
        QVERIFY2(c.fhasta->addLine(), qPrintable(c.msg.texts().join('|')));
        QCOMPARE(c.scalar("select count(*) from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 1);
        QCOMPARE(c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 *Decimal::parse(price));
        QCOMPARE(c.scalar("select hhasbirfiyat from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(),
                 FETCHED(int, unit));
        QCOMPARE(c.scalar("select hadet from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 1);
        QCOMPARE(c.scalar("select kuladi from hastakabuldetay where hastasira = :s", c.thisVisit()).toString(),
                 QStringLiteral("admin"));
        QCOMPARE(c.scalar("select doktorno from hastakabuldetay where hastasira = :s", c.thisVisit()).toLongLong(),
                 m_cat.doctor);
        QCOMPARE(c.scalar("select hhizmetgrupkod from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 4);
        QCOMPARE(c.fhasta->toplam(), *Decimal::parse(price));
        QCOMPARE(c.fhasta->tkabuldetay.value("HHIZMETKOD").toString(), code);

        // Stored unchanged from the dialog: quantity times the whole unit price.
        admission::FhizmetdetayLogic dialog(*c.fhasta);
        dialog.formShow();
        QVERIFY(dialog.hasLine());
        QVERIFY(dialog.kaydet());
        QCOMPARE(c.msg.last().text, QStringLiteral("Kayıt yapıldı!"));
        QCOMPARE(c.msg.last().caption, QStringLiteral("Onay"));
        QCOMPARE(c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit())
                     .value<Decimal>()
                     .toString(),
                 FETCHED(QString, afterDialog));
        QCOMPARE(c.fhasta->toplam().toString(), FETCHED(QString, afterDialog));
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 c.fhasta->toplam().roundHalfUp(2));
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("kdvli");
        // The three-decimal row sums to 0.375, which rounds half-up to 0.38. With VAT on top the
        // result is 0.41.
        QTest::newRow("no lines") << QStringList{} << "0.00"
                                  << "0.00";
        QTest::newRow("100.00") << QStringList{"60.00", "40.00"} << "100.00"
                                << "108.00";
        QTest::newRow("10.05 half-up") << QStringList{"10.05"} << "10.05"
                                       << "10.85";
        QTest::newRow("three decimals") << QStringList{"0.125", "0.250"} << "0.38"
                                        << "0.41";
    }
    void totals()
    {
        QStringList lines = FETCHED(QStringList, lines);
        Clinic c(fresh());
        c.set(validVisit());
        QVERIFY(c.fhasta->kaydet());
        for (int i = 0; i < lines.size(); ++i)
            c.exec(QString("insert into hastakabuldetay (hdetayno, hastasira, hastano, hhasfiyat) "
                           "values (gen_id(hdetaynosay, 1), %1, %2, %3)")
                       .arg(c.fhasta->visit("HASTASIRA").toLongLong())
                       .arg(c.fhasta->visit("HASTANO").toLongLong())
                       .arg(lines[i]));
        // Recomputes the totals for the visit and writes the rounded total into HHASTATOPLAM,
        // which the next checks read.
        c.fhasta->recomputeTotals();
        QCOMPARE(c.fhasta->toplam().roundHalfUp(2).toString(), FETCHED(QString, toplam));
        QCOMPARE(c.fhasta->kdvliToplam().toString(), FETCHED(QString, kdvli));
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit())
                     .value<Decimal>()
                     .toString(),
                 FETCHED(QString, toplam));
        // A later save of the visit keeps the stored total.
        c.set({{"HAD", QStringLiteral("NAZLI")}});
        QVERIFY(c.fhasta->kaydet());
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit())
                     .value<Decimal>()
                     .toString(),
                 FETCHED(QString, toplam));
    }

    void vatIsHalfUpToTwoDecimals_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("kdvli");
        QTest::newRow("100") << "100.00"
                             << "108.00";
        QTest::newRow("10.05") << "10.05"
                               << "10.85";
        // 0.0625 × 1.08 = 0.0675, which rounds half-up to 0.07.
        QTest::newRow("0.0625 -> 0.0675 up") << "0.0625"
                                             << "0.07";
        // 123456789.99 × 1.08 = 133333333.1892. This checks that a large total keeps its precision
        // before rounding to .19.
        QTest::newRow("large") << "123456789.99"
                               << "133333333.19";
    }
    void vatIsHalfUpToTwoDecimals()
    {
        QCOMPARE(admission::withVat(*Decimal::parse(FETCHED(QString, total))).toString(), FETCHED(QString, kdvli));
    }

    void aLineDatedBeforeTheVisitIsRefused()
    {
        Clinic c(fresh());
        QVariantMap v = validVisit();
        // Dates the visit one day after the server's date, so the new line's date falls before it.
        v["HMUATAR"] = c.fhasta->serverDate().addDays(1);
        c.set(v);
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        // addLine saves the visit first and only then refuses the line, with a single message.
        QVERIFY(!c.fhasta->addLine());
        QCOMPARE(c.msg.texts(), QStringList{"İşlem tarihi muayene tarihinden küçük olamaz!"});
        QCOMPARE(c.msg.last().caption, QStringLiteral("Uyarı"));
        // The visit was saved all the same; the line was not.
        QCOMPARE(c.scalar("select count(*) from hastakabul where hastasira = :s", c.thisVisit()).toInt(), 1);
        QCOMPARE(c.scalar("select count(*) from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 0);
        QVERIFY(c.fhasta->tkabuldetay.isEmpty());
    }

    void aVisitFailingACheckGetsNoLine()
    {
        Clinic c(fresh());
        const int visits = c.scalar("select count(*) from hastakabul").toInt();
        // The visit has no surname, so the save check stops addLine before anything is stored.
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(!c.fhasta->addLine());
        QCOMPARE(c.msg.texts(), QStringList{"Soyad/Ad yazınız!"});
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visits);
        // The highest stored line number still equals the generator's current value, so the
        // refused add drew no line number.
        QCOMPARE(c.scalar("select max(hdetayno) from hastakabuldetay").toInt(),
                 c.scalar("select gen_id(hdetaynosay, 0) from rdb$database").toInt());
    }

    void deletingALineUpdatesTheTotals()
    {
        Clinic c(fresh());
        c.set(validVisit());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(c.fhasta->addLine());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.otherService));
        QVERIFY(c.fhasta->addLine());
        // The built service costs 450 and the other service 650, so the total is 1100.
        QCOMPARE(c.fhasta->toplam(), dec("1100")); // 450 and 650
        // A scripted Cancel makes the delete refuse, and both lines stay.
        c.msg.answerNext(ui::MessageAnswer::Cancel);
        QVERIFY(!c.fhasta->deleteLine());
        QCOMPARE(c.fhasta->tkabuldetay.rowCount(), 2);
        // Makes the 650 line current, so the delete below removes that line. The total then falls
        // to 450 and the VAT total to 486.00 (450 × 1.08).
        QVERIFY(c.fhasta->tkabuldetay.locate("HHIZMETKOD", m_cat.otherService));
        QVERIFY(c.fhasta->deleteLine());
        QCOMPARE(c.msg.last().text, QStringLiteral("Detay silmek istediğinizden eminmisiniz?"));
        QCOMPARE(c.fhasta->toplam(), dec("450"));
        QCOMPARE(c.fhasta->kdvliToplam(), dec("486.00"));
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 dec("450.00"));
        // After the delete the focus returns to the lines grid.
        QCOMPARE(c.focus.last(), FhastaField::LinesGrid);
    }

    // The lines and totals of a visit, and the service picker, used by code that
    // has no admission screen and no admission logic: a visit built in the database.
    void visitLinesWorkWithoutTheAdmissionScreen()
    {
        // A session built and logged in without any admission screen, so the lines and picker
        // classes are tested on their own.
        ui::ScriptedMessageService msg;
        core::Session session{msg};
        QTemporaryDir programDir;
        core::FgirisLogic giris{session, programDir.path()};
        QCOMPARE(giris.login(fresh(), "admin", "admin"), core::LoginResult::LoggedIn);
        // Disconnects the session when the test leaves, including after a failed check.
        auto disconnect = qScopeGuard([&] { session.dbase.disconnect(); });
        const qint64 hastano = build::patient(session.ses);
        const qint64 hastasira = build::visit(session.ses, hastano);
        build::line(session.ses, hastasira, 40);
        // Reads the total stored on the visit row, so the test can compare it with the in-memory
        // total after each change.
        const auto stored = [&] {
            return db::Query::scalar(session.ses, "select hhastatoplam from hastakabul where hastasira = :s",
                                     {{"s", hastasira}})
                .value<Decimal>();
        };

        admission::VisitLines lines(session);
        lines.open(hastasira);
        QCOMPARE(lines.tkabuldetay.rowCount(), 1);
        // Recomputing stores the one 40 line's total as 40.00 on the visit row.
        lines.recomputeTotals(hastasira);
        QCOMPARE(lines.toplam(), dec("40"));
        QCOMPARE(stored(), dec("40.00"));

        admission::ServicePicker picker(session);
        picker.reload();
        QVERIFY(picker.thizmet.locate("HIZMETKOD", m_cat.service));
        // A line filled from the picker's current service, with today's date.
        admission::VisitLines::NewLine line;
        line.hastasira = hastasira;
        line.hastano = hastano;
        line.hizmetkod = picker.thizmet.value("HIZMETKOD");
        line.hizmetadi = picker.thizmet.value("HIZMETADI");
        line.ozelfiyat = picker.thizmet.value("OZELFIYAT");
        line.islemtar = QDate::currentDate();
        QVERIFY(lines.add(line, "refused"));
        QCOMPARE(lines.tkabuldetay.rowCount(), 2);
        QCOMPARE(lines.tkabuldetay.value("HHIZMETKOD").toString(), m_cat.service);
        // 40 + 450 = 490, and 490 × 1.08 = 529.20. The stored total follows at two decimals.
        QCOMPARE(lines.toplam(), dec("490")); // 40 and the service's 450
        QCOMPARE(lines.kdvliToplam(), dec("529.20"));
        QCOMPARE(stored(), dec("490.00"));

        // Removes the current line, which is the one just added, so the total returns to 40.
        QVERIFY(lines.removeCurrent("refused"));
        QCOMPARE(lines.tkabuldetay.rowCount(), 1);
        QCOMPARE(lines.toplam(), dec("40"));
        QCOMPARE(stored(), dec("40.00"));
        QVERIFY(msg.texts().isEmpty());
    }

    void lineDialogQuantityAndPrice()
    {
        Clinic c(fresh());
        c.set(validVisit());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(c.fhasta->addLine());
        admission::FhizmetdetayLogic dialog(*c.fhasta);
        dialog.formShow();
        // Quantity 0: emptied, unit price and price 0.
        dialog.tdetay.setValue("HADET", 0);
        dialog.hadetLeft();
        QVERIFY(dialog.tdetay.value("HADET").isNull());
        QCOMPARE(dialog.tdetay.value("HHASBIRFIYAT").toInt(), 0);
        QCOMPARE(dialog.tdetay.value("HHASFIYAT").value<Decimal>(), dec("0"));
        // Three at 120.
        dialog.tdetay.setValue("HADET", 3);
        dialog.tdetay.setValue("HHASBIRFIYAT", 120);
        // Leaving the unit price computes the price as quantity × unit price: 3 × 120 = 360.
        dialog.birimFiyatLeft();
        QCOMPARE(dialog.tdetay.value("HHASFIYAT").value<Decimal>(), dec("360"));
        dialog.tdetay.setValue("HIZMETADI", QStringLiteral("MUAYENE (GECE)"));
        // A date before the visit is refused.
        dialog.tdetay.setValue("HISLEMTAR", c.fhasta->visit("HMUATAR").toDate().addDays(-1));
        QVERIFY(!dialog.kaydet());
        QCOMPARE(c.msg.last().text, QStringLiteral("İşlem tarihi muayene tarihinden küçük olamaz!"));
        dialog.tdetay.setValue("HISLEMTAR", c.fhasta->visit("HMUATAR"));
        QVERIFY(dialog.kaydet());
        QCOMPARE(c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 dec("360"));
        QCOMPARE(c.scalar("select hizmetadi from hastakabuldetay where hastasira = :s", c.thisVisit()).toString(),
                 QStringLiteral("MUAYENE (GECE)"));
        // The screen's total and its lines grid show the dialog's stored price and renamed
        // service.
        QCOMPARE(c.fhasta->toplam(), dec("360"));
        QCOMPARE(c.fhasta->tkabuldetay.value("HIZMETADI").toString(), QStringLiteral("MUAYENE (GECE)"));
    }

    // The line and the visit's total are one unit of work: when the total cannot
    // be written, the line is not there either and the failure is told.
    void aLineWhoseTotalIsRefusedIsNotAdded()
    {
        const QString file = fresh();
        // A trigger refuses any visit update that sets a total above 0, so adding any priced line
        // must fail as a whole.
        TestDatabase::changeSchema(file, {"create exception total_refused 'total refused by the test'",
                                          "create trigger refuse_total for hastakabul before update as begin "
                                          "if (new.hhastatoplam > 0) then exception total_refused; end"});
        Clinic c(file);
        c.set(validVisit());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(!c.fhasta->addLine());
        QVERIFY2(c.msg.last().text.startsWith(QStringLiteral("Hizmet eklenemedi")), qPrintable(c.msg.last().text));
        QVERIFY2(c.msg.last().detail.contains("total refused by the test"), qPrintable(c.msg.last().detail));
        QCOMPARE(c.scalar("select count(*) from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 0);
        QVERIFY(c.fhasta->tkabuldetay.isEmpty());
        // Neither the grid nor the total keeps anything of the refused line.
        QCOMPARE(c.fhasta->toplam(), dec("0"));
        // The visit itself was saved before the line and stays.
        QCOMPARE(c.scalar("select count(*) from hastakabul where hastasira = :s", c.thisVisit()).toInt(), 1);
    }

    // The line dialog stores an edited line and the visit's total together: when
    // the total is refused, the stored line stays as it was and the dialog keeps
    // what was typed, so a retry after the cause is gone stores it.
    void anEditedLineWhoseTotalIsRefusedIsNotStored()
    {
        const QString file = fresh();
        // The limit of 1000 lets the first 450 line through and refuses the 3 × 500 = 1500 edit
        // below.
        TestDatabase::changeSchema(file, {"create exception total_refused 'total refused by the test'",
                                          "create trigger refuse_total for hastakabul before update as begin "
                                          "if (new.hhastatoplam > 1000) then exception total_refused; end"});
        Clinic c(file);
        c.set(validVisit());
        QVERIFY(c.fhasta->thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(c.fhasta->addLine());
        const QVariant stored = c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit());
        admission::FhizmetdetayLogic dialog(*c.fhasta);
        dialog.formShow();
        dialog.tdetay.setValue("HADET", 3);
        dialog.tdetay.setValue("HHASBIRFIYAT", 500);
        dialog.birimFiyatLeft();
        QVERIFY(!dialog.kaydet());
        QVERIFY2(c.msg.last().text.startsWith(QStringLiteral("Hizmet satırı kaydedilemedi")),
                 qPrintable(c.msg.last().text));
        QVERIFY2(c.msg.last().detail.contains("total refused by the test"), qPrintable(c.msg.last().detail));
        // The stored line and the visit's total both still hold the original price, which is the
        // visit's only line, and the stored quantity is still 1.
        QCOMPARE(c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit()), stored);
        QCOMPARE(c.scalar("select hadet from hastakabuldetay where hastasira = :s", c.thisVisit()).toInt(), 1);
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit()), stored);
        // The dialog keeps the refused quantity and unit price, so a retry needs no retyping.
        QCOMPARE(dialog.tdetay.value("HADET").toInt(), 3);
        QCOMPARE(dialog.tdetay.value("HHASBIRFIYAT").toInt(), 500);
        // Within the limit the same dialog stores what it kept.
        dialog.tdetay.setValue("HHASBIRFIYAT", 300);
        dialog.birimFiyatLeft();
        QVERIFY(dialog.kaydet());
        QCOMPARE(c.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 dec("900"));
        QCOMPARE(c.scalar("select hhastatoplam from hastakabul where hastasira = :s", c.thisVisit()).value<Decimal>(),
                 dec("900"));
        QCOMPARE(c.fhasta->toplam(), dec("900"));
    }

    // Search values as long as their column (and one longer) are bound whole:
    // the longest surname is found again, an overlong value simply finds nothing.
    void theLongestValuesAreFoundAgain_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("found");
        // The surname column takes 30 characters and the Sicil column 20. The values at the limit
        // are found, and one longer finds nothing.
        for (int n : {29, 30}) {
            QTest::addRow("quick list, surname of %d", n) << "quick" << n << true;
            QTest::addRow("search dialog, surname of %d", n) << "surname" << n << true;
        }
        QTest::newRow("search dialog, surname of 31") << "surname" << 31 << false;
        QTest::newRow("search dialog, Sicil of 20") << "sicil" << 20 << true;
        QTest::newRow("search dialog, Sicil of 21") << "sicil" << 21 << false;
    }
    void theLongestValuesAreFoundAgain()
    {
        QFETCH(QString, where);
        QFETCH(int, length);
        // The letter string runs to 32 characters and the digit string to 21, so any row's length
        // can be cut from them.
        const QString letters = QStringLiteral("ÇAKIRBEYLİOĞULLARIŞAHİNKÖYLÜÜĞÖZ");
        const QString digits = QStringLiteral("1234567890ABCDEFGHIJK");
        const QString typed = (where == "sicil" ? digits : letters).left(length);
        Clinic c(fresh());
        // The patient is stored with at most 30 letters and 20 digits. Typing 31 letters therefore
        // searches for one character more than the stored surname holds.
        const qint64 hastano = build::patient(c.session.ses, letters.left(std::min(length, 30)), QStringLiteral("ALİ"),
                                              {{"HSICILNO", digits.left(std::min(length, 20))}});
        db::Dataset* rows = nullptr;
        admission::SoyadlisteLogic quick(*c.fhasta);
        admission::FhastalisteLogic dialog(*c.fhasta);
        if (where == "quick") {
            // Starts the quick list from an empty buffer, so only the keys typed below make up its
            // search.
            quick.setBuffer({});
            for (QChar ch : typed)
                quick.keyTyped(QString(ch));
            rows = &quick.thliste;
        } else {
            dialog.formShow();
            dialog.setField(where == "sicil" ? admission::FhastalisteField::Sicil : admission::FhastalisteField::Soyad,
                            typed);
            // ara() must succeed even with an overlong value, and the list must open empty rather
            // than fail.
            QVERIFY(dialog.ara());
            rows = &dialog.tliste;
        }
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join(" | ")));
        QVERIFY(rows->isOpen());
        QCOMPARE(rows->locate("HASTANO", hastano), FETCHED(bool, found));
    }

    // A workstation that stalls with its transaction open on the patient counter
    // or on the next visit's row: the save gives up within the bound with a
    // Turkish message, keeps everything typed, and goes through once the row is free.
    void aStalledWorkstationDoesNotFreezeTheSave_data()
    {
        QTest::addColumn<QString>("hold");
        // Updating the counter to itself locks its row. Inserting the next visit number holds that
        // key. Either one blocks the save of another workstation.
        QTest::newRow("patient counter") << "update evraksira set hastanosira = hastanosira";
        QTest::newRow("next visit row") << "insert into hastakabul (hastasira, hastano, doktorno, hmuatar) "
                                           "values (:s, :n, :d, current_date)";
    }
    void aStalledWorkstationDoesNotFreezeTheSave()
    {
        const QString file = fresh();
        Clinic c(file);
        const qint64 known = build::patient(c.session.ses);
        const qint64 nextVisit = c.scalar("select max(hastasira) + 1 from hastakabul").toLongLong();
        // The counter skips numbers already given, the built patient's too.
        const qint64 nextPatient =
            c.scalar("select maxvalue(hastanosira, (select max(hastano) from lhasta)) + 1 from evraksira").toLongLong();
        db::Database other;
        db::Transaction stalled(other);
        other.connect(TestDatabase::paramsFor(file));
        const QString hold = FETCHED(QString, hold);
        // Only the insert has parameters, and they bind the next visit number, the built patient
        // and the built doctor.
        db::Query::execute(stalled, hold,
                           hold.contains(":s") ? QVariantHash{{"s", nextVisit}, {"n", known}, {"d", m_cat.doctor}}
                                               : QVariantHash{});

        c.set(validVisit());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!c.fhasta->kaydet());
        // The save must give up within about ten seconds, with one message about the row being in
        // use on another workstation and the server's detail.
        QVERIFY2(clock.elapsed() < 10500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(c.msg.shown().size(), 1);
        QVERIFY2(c.msg.last().text.contains(QStringLiteral("başka bir iş istasyonunda kullanımda")),
                 qPrintable(c.msg.last().text));
        QVERIFY(!c.msg.last().detail.isEmpty());
        // The typed surname and name stay on screen, and neither number was given.
        QCOMPARE(c.fhasta->visit("HSOYAD").toString(), QStringLiteral("YILDIZ"));
        QCOMPARE(c.fhasta->visit("HAD").toString(), QStringLiteral("ŞÜKRÜ"));
        QVERIFY(c.fhasta->visit("HASTANO").isNull());
        QVERIFY(c.fhasta->visit("HASTASIRA").isNull());

        // With the other transaction rolled back, the retry takes exactly the numbers the first
        // attempt would have taken.
        stalled.rollback();
        QVERIFY2(c.fhasta->kaydet(), qPrintable(c.msg.texts().join(" | ")));
        QCOMPARE(c.fhasta->visit("HASTASIRA").toLongLong(), nextVisit);
        QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), nextPatient);
        QCOMPARE(c.scalar("select hastanosira from evraksira").toLongLong(), nextPatient);
    }

    // ---------------------------------------------------------------- several workstations

    // Workstations save new visits (new and known patients) at the same moment
    // against the server: every visit is stored once, numbers are unique and
    // follow each other without gaps, the counter matches the new patients.
    void concurrentSavesNeitherCollideNorLoseVisits()
    {
        const QString server = TestDatabase::serverName();
        // This test needs a running server, named by an environment variable set by the test
        // script.
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString file = TestDatabase::serverDirectory() + "/admission_concurrent.fdb";
        // Drops any copy left from a previous run before a new one is put in place.
        QFile::remove(file);
        // The known patients the workstations look up, and what the copy holds before they start.
        const QString local = fresh();
        QStringList known;
        int visitsBefore = 0, lastVisitBefore = 0, patientsBefore = 0, counterBefore = 0;
        {
            Clinic c(local);
            for (int i = 0; i < 5; ++i)
                known << QString::number(build::patient(c.session.ses, QStringLiteral("BİLİNEN%1").arg(i)));
            // The counter past them, so that every new patient takes the next number.
            c.exec("update evraksira set hastanosira = (select max(hastano) from lhasta)");
            visitsBefore = c.scalar("select count(*) from hastakabul").toInt();
            lastVisitBefore = c.scalar("select coalesce(max(hastasira), 0) from hastakabul").toInt();
            patientsBefore = c.scalar("select count(*) from lhasta").toInt();
            counterBefore = c.scalar("select hastanosira from evraksira").toInt();
            QCOMPARE(c.scalar("select max(hastano) from lhasta").toInt(), counterBefore);
        }
        // Copies the prepared file into the server's directory and opens its permissions so the
        // server process can open it.
        QVERIFY(QFile::copy(local, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther);
        const QString name = server + ":" + file;
        // 8 workers each save 60 visits, 480 in all.
        const int workers = 8, visitsEach = 60;
        QList<QProcess*> procs;
        // A failing check must not leave workstations running.
        const auto stopAll = qScopeGuard([&] {
            for (QProcess* p : procs) {
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        });
        for (int w = 0; w < workers; ++w) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            // Each worker gets the database name, its index, its visit count, the known patient
            // numbers and the clinic and doctor keys.
            p->start(QCoreApplication::applicationDirPath() + "/admission_worker",
                     {name, QString::number(w), QString::number(visitsEach), known.join(','),
                      QString::number(m_cat.clinic), QString::number(m_cat.doctor)});
            procs << p;
        }
        for (QProcess* p : procs) {
            // Each worker gets up to three minutes and must exit with code 0. Otherwise its merged
            // output becomes the failure text.
            QVERIFY(p->waitForFinished(180000));
            QVERIFY2(p->exitCode() == 0, p->readAll().constData());
        }
        Clinic c(name);
        const int total = workers * visitsEach;
        QCOMPARE(c.scalar("select count(*) from hastakabul").toInt(), visitsBefore + total);
        // The highest visit number rose by exactly the number of visits saved, and every number is
        // distinct, so the numbers run without gaps.
        QCOMPARE(c.scalar("select max(hastasira) from hastakabul").toInt(), lastVisitBefore + total);
        QCOMPARE(c.scalar("select count(distinct hastasira) from hastakabul").toInt(), visitsBefore + total);
        // Each worker marks its visits in PROTOKOLNO as "worker-visit": all arrived once.
        QCOMPARE(c.scalar("select count(distinct protokolno) from hastakabul where protokolno is not null").toInt(),
                 total);
        // Every other visit is a new patient.
        const int newPatients = workers * ((visitsEach + 1) / 2);
        QCOMPARE(c.scalar("select hastanosira from evraksira").toInt(), counterBefore + newPatients);
        QCOMPARE(c.scalar("select count(*) from lhasta").toInt(), patientsBefore + newPatients);
        QCOMPARE(c.scalar("select max(hastano) from lhasta").toInt(), counterBefore + newPatients);
        // A new patient's visit carries its own master row (same surname).
        QCOMPARE(c.scalar("select count(*) from hastakabul k join lhasta l on l.hastano = k.hastano "
                          "where k.hastasira > :s and l.hsoyad <> k.hsoyad",
                          {{"s", lastVisitBefore}})
                     .toInt(),
                 0);
        // Closes this session and drops the database with admin parameters, so the server copy
        // does not outlive the test.
        c.session.dbase.disconnect();
        db::Database d;
        d.connect(TestDatabase::adminParamsFor(name));
        d.dropDatabase();
    }

    // ---------------------------------------------------------------- the screens

    void menuActionOpensANewVisit()
    {
        Reception r(fresh());
        // The screen is given an existing visit before it is activated, yet activation must still
        // start a fresh one.
        r.fhasta->logic().setExistingVisit(build::visit(r.session.ses, build::patient(r.session.ses)));
        bool seen = false;
        // Queued to run once the event loop turns while activate is running. Escape closes the
        // screen, and seen stays false if the checks never ran.
        QTimer::singleShot(0, [&] {
            seen = r.fhasta->isVisible() && r.fhasta->windowTitle() == QStringLiteral("Hasta Kayıt / Kabul");
            QVERIFY(r.fhasta->logic().isFresh());
            QVERIFY(r.fhasta->hnoEdit()->text().isEmpty());
            QCOMPARE(r.fhasta->secim()->currentText(), QStringLiteral("Aktif Hizmetler"));
            QCOMPARE(r.fhasta->secim()->count(), groupFilterSize(r));
            QTest::keyClick(r.fhasta, Qt::Key_Escape);
        });
        r.screens.activate("fhasta");
        QVERIFY(seen);
        QVERIFY(!r.fhasta->isVisible());
    }

    void enterMovesFromSurnameToName()
    {
        Reception r(fresh());
        r.show();
        r.expectNoPatientNamed(QStringLiteral("ÖZTÜRK"));
        r.ed("HSOYAD")->setFocus();
        // Typing "öztürk" in lower case fills the field in upper case, as the name check below
        // shows for GÜLŞEN.
        type(QStringLiteral("öztürk")); // no such patient: the quick list shows, empty
        key(Qt::Key_Return);
        QCOMPARE(r.focused(), r.ed("HAD"));
        type(QStringLiteral("gülşen"));
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HAD"))->text(), QStringLiteral("GÜLŞEN"));
        // On through the block in the order the fields stand on the screen.
        for (const char* next : {"HBABAADI", "HDOGTAR", "HDOGYER", "HSICILNO", "HSERINO", "HCINSIYET"}) {
            key(Qt::Key_Return);
            QCOMPARE(r.focused(), r.ed(next));
        }
    }

    void aVisitTypedWithKeysIsSaved()
    {
        Reception r(fresh());
        // Reads the numbers before any typing, so the checks after the save know which visit and
        // patient numbers to expect.
        const qint64 hastasira = r.nextVisit();
        const qint64 hastano = r.nextPatient();
        r.show();
        QCOMPARE(r.focused(), r.fhasta->hnoEdit());
        key(Qt::Key_Down);
        QCOMPARE(r.focused(), r.ed("HTCKIMLIK"));
        type("12345 678950"); // a number passing its check digits: no warning
        key(Qt::Key_Down);
        QCOMPARE(r.focused(), r.ed("HSOYAD"));
        type(QStringLiteral("şahin"));
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HSOYAD"))->text(), QStringLiteral("ŞAHİN"));
        // The quick surname list is showing now, so Down would go into it.
        r.ed("HAD")->setFocus();
        type(QStringLiteral("gülizar"));
        key(Qt::Key_Return); // Enter moves on like Tab
        QCOMPARE(r.focused(), r.ed("HBABAADI"));
        r.choose("HCINSIYET", "B");
        r.ed("HEVTEL")->setFocus();
        // Moves to the start of the phone field before the digits are typed, and the stored value
        // comes out formatted as (212)5551234.
        QTest::keyClick(r.ed("HEVTEL"), Qt::Key_Home);
        type("2125551234");
        QCOMPARE(r.fhasta->logic().visit("HEVTEL").toString(), QStringLiteral("(212)5551234"));
        r.choose("SERVISNO", m_cat.clinicName);
        r.ed("HTIP")->setFocus(); // leaving the clinic brings its doctors and picks the first
        QCOMPARE(r.fhasta->logic().visit("SERVISNO").toLongLong(), m_cat.clinic);
        QCOMPARE(r.fhasta->logic().visit("DOKTORNO").toLongLong(), m_cat.doctor);
        r.choose("HTIP", "MUAYENE");
        // F1 saves the visit. On success no message is shown, both numbers appear on screen and
        // the focus goes to the picker.
        key(Qt::Key_F1);
        QVERIFY2(r.msg.isEmpty(), qPrintable(r.msg.texts().join('|')));
        QCOMPARE(r.fhasta->hnoEdit()->text(), QString::number(hastano));
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HASTASIRA"))->text(), QString::number(hastasira));
        QCOMPARE(r.focused(), r.fhasta->picker()->view());
        QCOMPARE(
            r.scalar("select hsoyad || ' ' || had from hastakabul where hastasira = :s", {{"s", hastasira}}).toString(),
            QStringLiteral("ŞAHİN GÜLİZAR"));
        QCOMPARE(r.scalar("select htckimlik from lhasta where hastano = :n", {{"n", hastano}}).toString(),
                 QStringLiteral("12345 678950"));
        QCOMPARE(r.scalar("select hcinsiyet from hastakabul where hastasira = :s", {{"s", hastasira}}).toString(),
                 QStringLiteral("B"));
    }

    // Leaving a wrong identity number or an impossible birth date warns and keeps the value.
    void leavingAWrongIdentityNumberOrBirthDateWarns()
    {
        Reception r(fresh());
        r.show();
        r.ed("HTCKIMLIK")->setFocus();
        // An identity number failing its check digits gives one warning when the field is left,
        // and the value stays as typed.
        type("12345 678901");
        key(Qt::Key_Down);
        QCOMPARE(r.focused(), r.ed("HSOYAD"));
        QCOMPARE(r.msg.shown().size(), 1);
        QVERIFY2(r.msg.last().text.contains("kontrol haneleri"), qPrintable(r.msg.last().text));
        QCOMPARE(r.fhasta->logic().visit("HTCKIMLIK").toString(), QStringLiteral("12345 678901"));
        r.ed("HDOGTAR")->setFocus();
        QTest::keyClick(r.ed("HDOGTAR"), Qt::Key_Home);
        // The birth date is typed as digits only, a year from today.
        type(QDate::currentDate().addYears(1).toString("ddMMyyyy"));
        r.ed("HBABAADI")->setFocus();
        // Leaving the birth date gives a second warning about a date after today, and the date
        // stays.
        QCOMPARE(r.msg.shown().size(), 2);
        QVERIFY2(r.msg.last().text.contains("bugünden sonra"), qPrintable(r.msg.last().text));
        QCOMPARE(r.fhasta->logic().visit("HDOGTAR").toDate(), QDate::currentDate().addYears(1));
    }

    void aFailedCheckFocusesItsField()
    {
        Reception r(fresh());
        r.show();
        // F1 on an empty screen fails the surname check first and focuses the surname.
        key(Qt::Key_F1);
        QCOMPARE(r.msg.texts(), QStringList{"Soyad/Ad yazınız!"});
        QCOMPARE(r.focused(), r.ed("HSOYAD"));
        type(QStringLiteral("ak"));
        r.ed("HAD")->setFocus();
        type(QStringLiteral("can"));
        // With surname and name filled, the next failing check is the sex, and it takes the focus.
        key(Qt::Key_F1);
        QCOMPARE(r.msg.last().text, QStringLiteral("Cinsiyeti belirtiniz!"));
        QCOMPARE(r.focused(), r.ed("HCINSIYET"));
    }

    void arrowKeysFollowTheFieldOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("to");
        // Up from the patient number wraps round to the service picker.
        QTest::newRow("hno up") << "hno" << true << "picker";
        QTest::newRow("tc up") << "HTCKIMLIK" << true << "hno";
        QTest::newRow("surname down") << "HSOYAD" << false << "HAD";
        QTest::newRow("birth date down") << "HDOGTAR" << false << "HDOGYER";
        QTest::newRow("card no down") << "HSERINO" << false << "HCINSIYET";
        QTest::newRow("home phone up") << "HEVTEL" << true << "HSIGORTADURUM";
        QTest::newRow("mobile up") << "HCEPTEL" << true << "HISTEL";
        QTest::newRow("address down") << "HADRES" << false << "HIL";
        QTest::newRow("visit date up") << "HMUATAR" << true << "HADRES";
        QTest::newRow("visit date down") << "HMUATAR" << false << "SERVISNO";
        QTest::newRow("time down") << "SAAT" << false << "DOKTORNO";
    }
    void arrowKeysFollowTheFieldOrder()
    {
        Reception r(fresh());
        r.show();
        // Maps the row names to widgets: "hno" and "picker" are the special widgets, and every
        // other name is a field editor.
        auto widget = [&](const QString& name) -> QWidget* {
            if (name == "hno")
                return r.fhasta->hnoEdit();
            if (name == "picker")
                return r.fhasta->picker()->view();
            return r.fhasta->editor(name);
        };
        widget(FETCHED(QString, from))->setFocus();
        key(FETCHED(bool, up) ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(r.focused(), widget(FETCHED(QString, to)));
    }

    void lookupByNumberFillsTheVisitAndColoursTheNote()
    {
        Reception r(fresh());
        const qint64 hastano =
            build::patient(r.session.ses, QStringLiteral("KAYA"), QStringLiteral("KEREM"), {{"MESAJ", "Diyabet"}});
        r.show();
        type(QString::number(hastano));
        // Tab leaves the number field, which looks the patient up, fills the visit and moves the
        // focus to the time field.
        key(Qt::Key_Tab);
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HSOYAD"))->text(), QStringLiteral("KAYA"));
        QCOMPARE(r.focused(), r.ed("SAAT"));
        // The button keeps the note colour as a property and is painted red for a patient with a
        // note.
        QCOMPARE(r.fhasta->noteButton()->property("noteColour").toUInt(), admission::kNoteColour);
        QCOMPARE(r.fhasta->noteButton()->palette().color(QPalette::Button), QColor(Qt::red));
    }

    void pickerSearchAndEnterAddLines()
    {
        Reception r(fresh());
        const QString ofType =
            build::service(r.session.ses, 40, QStringLiteral("DENEME TAHLİLİ"), {{"HIZMETGRUPKOD", m_type}});
        r.show();
        r.set(validVisit());
        r.fhasta->picker()->view()->setFocus();
        type(QStringLiteral("muay"));
        QCOMPARE(r.fhasta->hara()->text(), QStringLiteral("muay"));
        // Backspace in the picker removes the last search character, and typing y restores "muay".
        key(Qt::Key_Backspace);
        QCOMPARE(r.fhasta->hara()->text(), QStringLiteral("mua"));
        type(QStringLiteral("y"));
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", m_cat.service));
        // Enter adds the picker's current service as a line and clears the search. The totals are
        // shown with a decimal comma.
        key(Qt::Key_Return);
        QVERIFY2(r.msg.isEmpty(), qPrintable(r.msg.texts().join('|')));
        QVERIFY(r.fhasta->hara()->text().isEmpty());
        QCOMPARE(r.fhasta->lines()->model()->rowCount(), 1);
        QCOMPARE(r.fhasta->toplamEdit()->text(), QStringLiteral("450,00"));
        QCOMPARE(r.fhasta->kdvToplamEdit()->text(), QStringLiteral("486,00"));
        // The built type's service from the group filter (the type stands just
        // before "Tüm Hizmetler"), painted in its type's colour. Chosen from the
        // filter's list: applied at once, the picker takes the focus.
        const int index = r.fhasta->secim()->count() - 2;
        QCOMPARE(r.fhasta->secim()->itemText(index), QStringLiteral("DENEME TÜRÜ"));
        r.fhasta->secim()->setFocus();
        r.fhasta->secim()->setCurrentIndex(index);
        // Emitted by hand because setCurrentIndex alone does not emit activated. The handler
        // applies the filter and focuses the picker.
        emit r.fhasta->secim()->activated(index);
        QCOMPARE(r.focused(), r.fhasta->picker()->view());
        QCOMPARE(r.fhasta->logic().thizmet.value("HIZMETGRUPKOD").toLongLong(), m_type);
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", ofType));
        // The first row of the filtered picker is painted with the type's colour.
        QCOMPARE(r.fhasta->picker()
                     ->model()
                     ->data(r.fhasta->picker()->model()->index(0, 0), Qt::BackgroundRole)
                     .value<QBrush>()
                     .color(),
                 ui::colorFromStored(QString::number(kTypeColour)));
        // The keypad Enter adds a line just as Return does.
        key(Qt::Key_Enter);
        QCOMPARE(r.fhasta->lines()->model()->rowCount(), 2);
        QCOMPARE(r.scalar("select count(*) from hastakabuldetay where hastasira = :s and hhizmetkod = :k",
                          {{"s", r.fhasta->logic().visit("HASTASIRA")}, {"k", ofType}})
                     .toInt(),
                 1);
        // The two lines belong to two different service groups.
        QCOMPARE(
            r.scalar("select count(distinct hhizmetgrupkod) from hastakabuldetay where hastasira = :s", r.thisVisit())
                .toInt(),
            2);
    }

    void altCAndAltVCarryThePatientToTheNextVisit()
    {
        Reception r(fresh());
        r.expectNoPatientNamed(QStringLiteral("ÖZTÜRK"));
        r.show();
        r.ed("HSOYAD")->setFocus();
        type(QStringLiteral("öztürk"));
        r.ed("HADRES")->setFocus();
        type(QStringLiteral("çınar sok. no: 5"));
        // Alt+C copies the patient, F2 starts a new visit and empties the fields, and Alt+V pastes
        // the surname and address back.
        key(Qt::Key_C, Qt::AltModifier);
        key(Qt::Key_F2);
        QVERIFY(static_cast<QLineEdit*>(r.ed("HSOYAD"))->text().isEmpty());
        key(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HSOYAD"))->text(), QStringLiteral("ÖZTÜRK"));
        QCOMPARE(static_cast<QLineEdit*>(r.ed("HADRES"))->text(), QStringLiteral("ÇINAR SOK. NO: 5"));
    }

    void lineDialogEditsALine()
    {
        Reception r(fresh());
        r.show();
        r.set(validVisit());
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(r.fhasta->logic().addLine());
        // The line dialog registered under "fhizmetdetay" opens on the current line, with the
        // focus in the date field.
        auto* dialog = r.screens.screenAs<admission::Fhizmetdetay>("fhizmetdetay");
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(r.focused(), dialog->editorAs<ui::DbDateEdit>(fields::HASTAKABULDETAY::HISLEMTAR));
        QCOMPARE(dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HIZMETADI)->text(),
                 QStringLiteral("DENEME MUAYENESİ"));
        key(Qt::Key_Return); // Enter moves on to the quantity
        QCOMPARE(r.focused(), dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET));
        dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->selectAll();
        type("2");
        key(Qt::Key_Return);
        dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HHASBIRFIYAT)->selectAll();
        type("300");
        key(Qt::Key_Return);
        // 2 × 300 shows as 600,00, with a thousands point and a decimal comma.
        QCOMPARE(dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HHASFIYAT)->text(),
                 QStringLiteral("600,00")); // money as everywhere else
        dialog->kaydet->click();
        QCOMPARE(r.msg.last().text, QStringLiteral("Kayıt yapıldı!"));
        QCOMPARE(r.scalar("select hhasfiyat from hastakabuldetay where hastasira = :s", r.thisVisit()).value<Decimal>(),
                 dec("600"));
        // The save shows a confirmation message, stores 600 and updates the screen's total.
        QCOMPARE(r.fhasta->toplamEdit()->text(), QStringLiteral("600,00"));
        dialog->cikis->click();
        QVERIFY(!dialog->isVisible());
    }

    // ---------------------------------------------------------------- fields of the screens

    // "Hasta Adet" holds a whole number: a decimal point, a sign or a letter is
    // refused with a message and never turns the typed text into another number.
    void lineDialogQuantityTakesWholeNumbersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("price");
        // Typing "1.5" keeps the 1 and refuses the point, so the quantity and price stay those of
        // one unit.
        QTest::newRow("1.5") << "1.5"
                             << "1" << true << QVariant(1) << "450,00";
        // The refused sign leaves the quantity as it was; the 3 after it is not taken.
        QTest::newRow("-3") << "-3"
                            << "1" << true << QVariant(1) << "450,00";
        // 0 keeps its meaning: no quantity, no price.
        QTest::newRow("0") << "0"
                           << "" << false << QVariant() << "";
        // Twelve units of the 450 service give 5.400,00, with a thousands point.
        QTest::newRow("12") << "12"
                            << "12" << false << QVariant(12) << "5.400,00";
    }
    void lineDialogQuantityTakesWholeNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        QFETCH(QVariant, stored);
        QFETCH(QString, price);
        Reception r(fresh());
        r.show();
        r.set(validVisit());
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(r.fhasta->logic().addLine());
        auto* dialog = r.screens.screenAs<admission::Fhizmetdetay>("fhizmetdetay");
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Clears the messages from opening the dialog, so only those caused by the typing are
        // counted.
        r.msg.clear();
        dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->setFocus();
        dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->selectAll();
        type(typed);
        // Lets any queued handling of the typed keys run before the messages are counted.
        QCoreApplication::processEvents();
        if (refused) {
            QCOMPARE(r.msg.shown().size(), 1);
            QVERIFY2(r.msg.last().text.startsWith(QStringLiteral("Hasta Adet alanına")), qPrintable(r.msg.last().text));
        } else {
            QVERIFY2(r.msg.isEmpty(), qPrintable(r.msg.texts().join('|')));
        }
        // Enter leaves the quantity field, which recomputes the price from the quantity that was
        // accepted.
        key(Qt::Key_Return);
        QCOMPARE(dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->text(), shown);
        r.msg.clear();
        dialog->kaydet->click();
        QCOMPARE(r.msg.last().text, QStringLiteral("Kayıt yapıldı!"));
        QCOMPARE(r.scalar("select hadet from hastakabuldetay where hastasira = :s", r.thisVisit()), stored);
        QCOMPARE(dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HHASFIYAT)->text(), price);
        dialog->close();
    }

    // Esc after editing a line asks; Cancel drops the edits, OK stores them.
    void lineDialogEscAsksBeforeDroppingEdits()
    {
        Reception r(fresh());
        r.show();
        r.set(validVisit());
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(r.fhasta->logic().addLine());
        auto* dialog = r.screens.screenAs<admission::Fhizmetdetay>("fhizmetdetay");
        // Runs Cancel first, then OK, reopening the dialog each time. The stored quantity is 1
        // after Cancel and 3 after OK.
        for (const ui::MessageAnswer answer : {ui::MessageAnswer::Cancel, ui::MessageAnswer::Ok}) {
            dialog->show();
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            r.msg.clear();
            dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->setFocus();
            dialog->editorAs<ui::DbEdit>(fields::HASTAKABULDETAY::HADET)->selectAll();
            type("3");
            r.msg.answerNext(answer);
            key(Qt::Key_Escape);
            // Esc after an edit asks whether to save. The dialog closes whichever answer is given.
            QCOMPARE(r.msg.shown().first().text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
            QVERIFY(!dialog->isVisible());
            QCOMPARE(r.scalar("select hadet from hastakabuldetay where hastasira = :s", r.thisVisit()).toInt(),
                     answer == ui::MessageAnswer::Ok ? 3 : 1);
        }
        // Without edits Esc closes at once.
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        r.msg.clear();
        // With nothing typed, Esc closes the dialog without asking.
        key(Qt::Key_Escape);
        QVERIFY(r.msg.isEmpty());
        QVERIFY(!dialog->isVisible());
    }

    // A service type without a colour (NULL or empty) paints its rows in the
    // grid's normal look, in the picker and in the lines grid.
    void colourlessServiceTypeKeepsTheNormalLook()
    {
        Reception r(fresh());
        // The built type's colour becomes NULL and every other type's colour becomes empty,
        // covering both colourless cases.
        db::Query::execute(r.session.ses, "update hizmettur set turrenk = null where turno = :t", {{"t", m_type}});
        db::Query::execute(r.session.ses, "update hizmettur set turrenk = '' where turno <> :t", {{"t", m_type}});
        r.session.ses.commitRetaining();
        // Reopens the session's type list so the screens read the colours just changed.
        r.session.fveriler.thizmettur.close();
        r.session.fveriler.thizmettur.open();
        r.show();
        r.set(validVisit());
        auto* picker = r.fhasta->picker()->model();
        QVERIFY(picker->rowCount() > 0);
        for (int row = 0; row < picker->rowCount(); ++row)
            QVERIFY(!picker->data(picker->index(row, 0), Qt::BackgroundRole).isValid());
        QVERIFY(r.fhasta->logic().thizmet.locate("HIZMETKOD", m_cat.service));
        QVERIFY(r.fhasta->logic().addLine());
        auto* lines = r.fhasta->lines()->model();
        QCOMPARE(lines->rowCount(), 1);
        QVERIFY(!lines->data(lines->index(0, 0), Qt::BackgroundRole).isValid());
    }

    // "Rnd. Saat" takes times of day only.
    void appointmentTimeRefusesImpossibleTimes()
    {
        Reception r(fresh());
        r.show();
        r.set(validVisit());
        auto* rnd = static_cast<QLineEdit*>(r.ed("RANDEVUSAAT"));
        rnd->setFocus();
        // Moves to the start of the time mask before typing.
        rnd->home(false);
        type("9999");
        // 9999 fills the mask but is no time of day, so the editor reports itself incomplete.
        QVERIFY(!static_cast<ui::DbTimeEdit*>(rnd)->isComplete());
        r.msg.clear();
        // F1 refuses the save with the time message, and no visit carries 99:99.
        key(Qt::Key_F1);
        QVERIFY(!r.msg.isEmpty());
        QCOMPARE(r.msg.shown().first().text, QStringLiteral("Geçerli bir saat yazınız (ss:dd)!"));
        QCOMPARE(r.scalar("select count(*) from hastakabul where randevusaat = '99:99'").toInt(), 0);
        rnd->selectAll();
        // 0930 is stored as 09:30 when F1 saves.
        type("0930");
        r.msg.clear();
        key(Qt::Key_F1);
        QCOMPARE(r.scalar("select randevusaat from hastakabul where hastasira = :s", r.thisVisit()).toString(),
                 QStringLiteral("09:30"));
    }

    // Number columns of the lines grid fit the largest value their column holds.
    void lineGridNumberColumnsAreNotClipped()
    {
        Reception r(fresh());
        auto* view = r.fhasta->lines()->view();
        const QFontMetrics fm(view->font());
        const auto& cols = r.fhasta->lines()->model()->columns();
        for (int i = 0; i < cols.size(); ++i) {
            if (cols[i].field == "HHASFIYAT")
                QVERIFY(view->columnWidth(i) > fm.horizontalAdvance(QStringLiteral("-999.999.999.999.999,99")));
            if (cols[i].field == "HADET")
                QVERIFY(view->columnWidth(i) > fm.horizontalAdvance(QStringLiteral("-2147483648")));
        }
    }

    // The service search compares the name upper-cased the Turkish way with
    // İ read as I on both sides: a typed i finds what the plain collation's
    // upper case found (I, i and ı: T1, T2, T4 below) and the names with İ.
    void pickerSearchFindsTurkishLettersInEitherCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("i") << "i" << QStringList{"T1", "T2", "T3", "T4"};
        QTest::newRow("ş") << QStringLiteral("ş") << QStringList{"T4", "T5", "T6"};
        QTest::newRow("Ş") << QStringLiteral("Ş") << QStringList{"T4", "T5", "T6"};
        QTest::newRow("iğne") << QStringLiteral("iğne") << QStringList{"T2", "T3"};
        QTest::newRow("İĞNE") << QStringLiteral("İĞNE") << QStringList{"T2", "T3"};
        QTest::newRow("kırık") << QStringLiteral("kırık") << QStringList{"T1"};
        QTest::newRow("ölç") << QStringLiteral("ölç") << QStringList{"T5"};
    }
    void pickerSearchFindsTurkishLettersInEitherCase()
    {
        Clinic c(fresh());
        // Built as T1 to T6; other services the search finds are left out.
        const QStringList names = {"KIRIK ÇIKIĞI", "iğne yapımı", "İĞNE", "ışın tedavisi", "şeker ölçümü", "ŞEKER"};
        QHash<QString, QString> label;
        // Maps each built service's code to its T label, so the found rows can be listed by label.
        for (int i = 0; i < names.size(); ++i)
            label.insert(build::service(c.session.ses, 10, names[i]), QString("T%1").arg(i + 1));
        c.fhasta->formShow();
        for (QChar ch : FETCHED(QString, typed))
            c.fhasta->searchKey(QString(ch));
        db::Dataset& picker = c.fhasta->thizmet;
        picker.fetchAll();
        QStringList codes;
        for (int row = 0; row < picker.rowCount(); ++row) {
            const QString code = picker.valueAt(row, picker.fieldIndex("HIZMETKOD")).toString();
            // Only the six built services are counted, whatever other services the search also
            // finds.
            if (label.contains(code))
                codes << label.value(code);
        }
        QCOMPARE(codes, FETCHED(QStringList, codes));
        QVERIFY2(c.msg.isEmpty(), qPrintable(c.msg.texts().join('|')));
    }

    // Looking patients up by identity number and by number in turn keeps the
    // identity lookup's statement prepared: the server sees the same one again.
    void theIdentityLookupIsNotPreparedAgain()
    {
        Clinic c(fresh());
        const qint64 byNumber = build::patient(c.session.ses);
        const qint64 byIdentity = build::patient(c.session.ses, QStringLiteral("ÇETİN"), QStringLiteral("İBRAHİM"),
                                                 {{"HTCKIMLIK", "56135 003699"}});
        auto identityStatement = [&] {
            // Reads the server's monitoring tables in a separate transaction, committed at once,
            // so each read takes a new snapshot.
            db::Transaction mon(c.session.dbase);
            const QVariant id = db::Query::scalar(
                mon,
                "select max(mon$statement_id) from mon$statements where mon$attachment_id = current_connection "
                "and mon$sql_text starting with :t",
                {{"t", QString::fromLatin1(admission::sql::patientByIdentity).replace(":deger", "?")}});
            mon.commit();
            return id.toLongLong();
        };
        qint64 first = 0;
        for (int round = 0; round < 3; ++round) {
            // Each round alternates a lookup by number with a lookup by identity, each on a fresh
            // visit.
            c.fhasta->yeni();
            c.fhasta->setHno(QString::number(byNumber));
            c.fhasta->hnoLeft();
            QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), byNumber);
            c.fhasta->yeni();
            c.set({{"HTCKIMLIK", "56135 003699"}});
            c.fhasta->tcLeft();
            QCOMPARE(c.fhasta->visit("HASTANO").toLongLong(), byIdentity);
            // The identity statement's id is taken in the first round. Later rounds must find the
            // same id, so the statement was not prepared again.
            if (round == 0)
                first = identityStatement();
            QVERIFY(first > 0);
            QCOMPARE(identityStatement(), first);
        }
    }

private:
    // Lets the tests reach the session's shared data lists.
    static core::Session& session(Clinic& c) { return c.session; }

    // A diagnosis, an epikriz, a prescription with a drug and a diagnosis for a visit.
    // A patient's visit with a service line and a row in each clinical table
    // that hangs on a visit; returns the patient's and the visit's keys.
    std::pair<qint64, qint64> visitWithClinicalRows(Clinic& c) const
    {
        // The visit is at the built clinic, with a 450 line of the built service.
        const qint64 hastano = build::patient(c.session.ses);
        const qint64 hastasira = build::visit(c.session.ses, hastano, atTheClinic());
        build::line(c.session.ses, hastasira, 450, m_cat.service);
        const QVariantHash h{{"h", hastasira}, {"d", m_cat.doctor}};
        // Each insert binds the same visit and the built doctor, giving one row in each of the
        // five clinical tables that hang on a visit.
        for (const char* insert : {
                 "insert into polikliniktani (hastasira, doktorno, icdsira) values (:h, :d, 1)",
                 "insert into epikriz (hastasira, doktorno) values (:h, :d)",
                 "insert into ereceteana (hastasira, doktorno, erecetesira) values (:h, :d, 1)",
                 "insert into erecete (hastasira, doktorno, erecetesira, ilacsira) values (:h, :d, 1, 1)",
                 "insert into erecetetani (hastasira, doktorno, erecetesira, icdkod) values (:h, :d, 1, 'J00')",
             })
            db::Query::execute(c.session.ses, QString::fromLatin1(insert), h);
        // Commits the rows while keeping the transaction open, so the screen finds them when it
        // loads the visit.
        c.session.ses.commitRetaining();
        return {hastano, hastasira};
    }
};

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestAdmission)
#include "test_admission.moc"
