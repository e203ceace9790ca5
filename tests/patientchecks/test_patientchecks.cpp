// What reception is warned about before a wrong patient record is made or an
// edit is lost: identity numbers failing their check digits, impossible birth
// dates, a new patient who is registered already, and a visit, patient card or
// epikriz row changed by another workstation since it was loaded here.
#include "src/admission/duplicatepatient.h"
#include "src/admission/fhastadetaylogic.h"
#include "src/admission/fhastalogic.h"
#include "src/clinical/ficdkodgirislogic.h"
#include "src/core/changestamp.h"
#include "src/core/fgirislogic.h"
#include "src/core/patientchecks.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using core::TcKimlik;

namespace {

// The two check digits the rule gives the first nine.
QString withCheckDigits(const QString& nine)
{
    // The argument must hold at least nine characters; digitValue gives 0 to 9 only for decimal
    // digits, and -1 for anything else.
    int d[9];
    for (int i = 0; i < 9; ++i)
        d[i] = nine.at(i).digitValue();
    // The first, third, fifth, seventh and ninth digits count seven times, minus the other four:
    // for "123456789" that is 25*7-20=155, so the tenth digit is 5. C++ % keeps the sign of a
    // negative difference, so adding 10 and taking % 10 again turns, say, -4 into 6.
    const int tenth = (((d[0] + d[2] + d[4] + d[6] + d[8]) * 7 - (d[1] + d[3] + d[5] + d[7])) % 10 + 10) % 10;
    // The eleventh digit is the last digit of the sum of the first ten: for "123456789", 45+5=50
    // gives 0, so the whole number is "12345678950".
    int sum = tenth;
    for (int i : d)
        sum += i;
    return nine + QString::number(tenth) + QString::number(sum % 10);
}

// A digit changed to the next one.
QString bumped(QString s, int at)
{
    // Nine wraps around to zero through % 10, so the result is always one digit that differs from
    // the one before; at must index a digit.
    s[at] = QChar('0' + (s.at(at).digitValue() + 1) % 10);
    // The string is taken by value, so the caller's copy is left as it was.
    return s;
}

// One workstation: a program user logged in on a database.
struct Station {
    // Members are built in declaration order: session takes msg, and giris takes session and
    // programDir's path, so these four must stay in this order.
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    QTemporaryDir programDir;
    // giris gets a program folder that TestDatabase derives from the temporary programDir, which
    // QTemporaryDir removes when the station goes.
    core::FgirisLogic giris{session, TestDatabase::programFolder(programDir.path())};

    // Logs in with the user name doubling as the password; a failed login stops the whole run and
    // prints every message the session showed, joined by '|'.
    Station(const QString& databaseName, const QString& user)
    {
        if (giris.login(databaseName, user, user) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
    }
    // Closes the session's connection before the members are destroyed.
    ~Station() { session.dbase.disconnect(); }
    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        // Runs the query on this station's own session, so checks go through the same login as the
        // edits.
        return db::Query::scalar(session.ses, sql, params);
    }
};

// A reception workstation: the admission logic on a station.
struct Reception : Station {
    // Built after the Station base has logged in, since FhastaLogic is given the logged-in
    // session.
    admission::FhastaLogic fhasta{session};
    // formShow runs first, so the form's data set is in place before set writes into it.
    Reception(const QString& databaseName, const QString& user) : Station(databaseName, user) { fhasta.formShow(); }
    void set(const QVariantMap& values)
    {
        // Each key names a field of the visit data set thastakabul; fields are set in the map's
        // key order, not in the order the caller wrote them.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            fhasta.thastakabul.setValue(it.key(), it.value());
    }
    // A visit of a new patient, at a clinic and doctor of its own.
    QVariantMap newPatient(const QString& soyad, const QString& ad, const QDate& dogtar, const QString& tc = {})
    {
        // Each call makes a new clinic and a doctor in it, so the visits of one test never share
        // them.
        const qint64 servisno = build::clinic(session.ses);
        // An invalid date and an empty identity number become null values, so a row can go without
        // a birth date or a number.
        return {{"HSOYAD", soyad},
                {"HAD", ad},
                {"HDOGTAR", dogtar.isValid() ? QVariant(dogtar) : QVariant()},
                {"HTCKIMLIK", tc.isEmpty() ? QVariant() : QVariant(tc)},
                {"HCINSIYET", "K"},
                {"HEVTEL", "(212)5551234"},
                {"SERVISNO", servisno},
                {"DOKTORNO", build::doctor(session.ses, servisno)},
                {"HTIP", "MUAYENE"}};
    }
};

// Evaluates to "12345678950" by the check digit rule above; the rows below change it one digit at
// a time.
const QString kValidTc = withCheckDigits(QStringLiteral("123456789"));

} // namespace

// Lets TcKimlik be a QTest column type and a QFETCH target.
Q_DECLARE_METATYPE(core::TcKimlik)

class TestPatientChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Each test that calls it works on a new database of its own.
    QString fresh() { return m_db->fresh().databaseName; }

    // A copy of the demo clinic the test server opens, with a second program user.
    QString onServer(const QString& name)
    {
        const QString server = TestDatabase::serverName();
        // The tests that share a row between two workstations need the database server, so without
        // one the run stops here.
        if (server.isEmpty())
            qFatal("ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString file = TestDatabase::serverDirectory() + "/" + name + ".fdb";
        // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
        QFile::remove(file);
        if (!QFile::copy(m_db->params().databaseName, file))
            qFatal("cannot copy the test database to %s", qPrintable(file));
        // Read and write for owner, group and others, so the copy can be written whatever account
        // reaches it through the server.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther);
        // The connection name is the server followed by a colon and the file path on that server.
        QString dbName = server + ":" + file;
        db::Database d;
        d.connect(TestDatabase::paramsFor(dbName));
        // The second user is committed before returning, so a Station logging in as "ayse", with
        // "ayse" as the password, finds it.
        db::Transaction t(d);
        db::Query::execute(t, "insert into tkullanici (kulno, kuladsoy, kuladi, kulsifre, aktif) "
                              "values (2, 'AYŞE HEMŞİRE', 'ayse', 'ayse', 'E')");
        t.commit();
        d.disconnect();
        return dbName;
    }

private slots:
    // One TestDatabase serves the whole class; fresh and onServer both start from it.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }

    // ---------------------------------------------------------------- identity numbers

    void identityCheckDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<TcKimlik>("expected");
        QTest::newRow("valid") << kValidTc << TcKimlik::Valid;
        QTest::newRow("valid, all nines") << withCheckDigits("999999999") << TcKimlik::Valid;
        QTest::newRow("valid, tenth digit from a negative difference")
            << withCheckDigits("101010101") << TcKimlik::Valid;
        // A space after the fifth digit, "12345 678950", must still count as valid.
        QTest::newRow("valid, in the field's two groups")
            << kValidTc.left(5) + " " + kValidTc.mid(5) << TcKimlik::Valid;
        // The check digits are right for these nine, yet a leading zero alone makes the number
        // invalid.
        QTest::newRow("first digit 0") << withCheckDigits("023456789") << TcKimlik::Invalid;
        // "12345678960": only the tenth digit is off.
        QTest::newRow("wrong 10th digit") << bumped(kValidTc, 9) << TcKimlik::Invalid;
        // "12345678951": only the eleventh digit is off.
        QTest::newRow("wrong 11th digit") << bumped(kValidTc, 10) << TcKimlik::Invalid;
        // "12355678950": the fourth digit changes while both check digits stay those of the old
        // nine.
        QTest::newRow("a digit of the first nine mistyped") << bumped(kValidTc, 3) << TcKimlik::Invalid;
        // Ten and twelve characters are both refused, whatever their digits.
        QTest::newRow("too short") << kValidTc.left(10) << TcKimlik::Invalid;
        QTest::newRow("too long") << kValidTc + "0" << TcKimlik::Invalid;
        // "1234567895A": a letter in the last place.
        QTest::newRow("letters") << kValidTc.left(10) + "A" << TcKimlik::Invalid;
        // Empty and blank input give Empty, not Invalid, so they get no warning below.
        QTest::newRow("empty") << QString() << TcKimlik::Empty;
        QTest::newRow("blanks only") << "     " << TcKimlik::Empty;
    }
    void identityCheckDigits()
    {
        QFETCH(QString, number);
        QFETCH(TcKimlik, expected);
        QCOMPARE(core::checkTcKimlik(number), expected);
        // Only an invalid number has a warning, and it lets the number stand.
        const QString warning = core::tcKimlikWarning(number);
        // A warning exists exactly for the Invalid rows: Valid and Empty give an empty text.
        QCOMPARE(warning.isEmpty(), expected != TcKimlik::Invalid);
        if (!warning.isEmpty())
            QVERIFY2(warning.contains("yine de kaydedilebilir"), qPrintable(warning));
    }

    void birthDates_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<bool>("warned");
        // A fixed today, passed to birthDateWarning at the end, keeps the rows independent of the
        // day the test runs.
        const QDate today(2026, 12, 13);
        QTest::newRow("today (a newborn)") << today << false;
        QTest::newRow("tomorrow") << today.addDays(1) << true;
        QTest::newRow("next year") << today.addYears(1) << true;
        // The limit is inclusive: exactly 130 years back passes, one more day is warned.
        QTest::newRow("exactly 130 years back") << today.addYears(-130) << false;
        QTest::newRow("130 years and a day back") << today.addYears(-130).addDays(-1) << true;
        // A missing date is never warned about.
        QTest::newRow("no date") << QDate() << false;
    }
    void birthDates()
    {
        QFETCH(QDate, birth);
        QFETCH(bool, warned);
        QCOMPARE(!core::birthDateWarning(birth, QDate(2026, 12, 13)).isEmpty(), warned);
    }

    // Leaving the fields warns once per value and keeps what was typed; the
    // patient card stores a number the receptionist let stand.
    void leavingTheFieldsWarnsWithoutRefusing()
    {
        const QString file = fresh();
        Reception r(file, "admin");
        const QString wrong = bumped(kValidTc, 10);
        // "12345678951", a number whose last check digit is wrong.
        r.set({{"HTCKIMLIK", wrong}});
        r.fhasta.tcLeft();
        // One box, naming the check digits.
        QCOMPARE(r.msg.shown().size(), 1);
        QVERIFY(r.msg.last().text.contains("kontrol haneleri"));
        r.fhasta.tcLeft(); // the warning box took the focus: no second box for the same number
        QCOMPARE(r.msg.shown().size(), 1);
        // The wrong number stays in the visit: the warning refuses nothing.
        QCOMPARE(r.fhasta.visit("HTCKIMLIK").toString(), wrong);
        r.set({{"HTCKIMLIK", kValidTc}});
        // A valid number shows no box, so the count stays at one.
        r.fhasta.tcLeft();
        QCOMPARE(r.msg.shown().size(), 1);
        // Three days after the real today, since the form compares with the current date.
        r.set({{"HDOGTAR", QDate::currentDate().addDays(3)}});
        r.fhasta.birthDateLeft();
        QCOMPARE(r.msg.shown().size(), 2);
        QVERIFY(r.msg.last().text.contains("bugünden sonra"));

        // A second session on the same file checks the patient card, which has its own tcLeft and
        // birthDateLeft.
        Station s(file, "admin");
        const qint64 patient = build::patient(s.session.ses);
        admission::FhastadetayLogic card(s.session);
        // requestPatient names the row and activated loads it; the card is edited only after both.
        card.requestPatient(patient);
        card.activated();
        card.thasta.setValue("HTCKIMLIK", wrong);
        card.tcLeft();
        // More than 130 years back, the second warning of this station.
        card.thasta.setValue("HDOGTAR", QDate(1850, 1, 1));
        card.birthDateLeft();
        QCOMPARE(s.msg.shown().size(), 2);
        QVERIFY(s.msg.shown().at(1).text.contains("130 yıldan"));
        // Saved despite both warnings, and the wrong number reaches lhasta.
        QCOMPARE(card.kaydet(), admission::FhastadetayLogic::SaveResult::Saved);
        QCOMPARE(s.scalar("select htckimlik from lhasta where hastano = :n", {{"n", patient}}).toString(), wrong);
    }

    // ---------------------------------------------------------------- duplicate patients

    void aRegisteredPatientIsOfferedBeforeANewOneIsMade_data()
    {
        QTest::addColumn<QString>("soyad");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QDate>("dogtar");
        QTest::addColumn<QString>("tc");
        QTest::addColumn<bool>("asked");
        const QDate born(1980, 5, 17);
        // Only the identity number matches the registered patient; the name differs and no birth
        // date is given.
        QTest::newRow("same identity number, other name") << "KAYA"
                                                          << "ALİ" << QDate() << kValidTc << true;
        QTest::newRow("same name and birth date") << "IŞIKLI"
                                                  << "İLKNUR" << born << QString() << true;
        // Matching ignores case with the Turkish pairs: ı goes with I, and i with İ.
        QTest::newRow("same name in other case, dotted and dotless i") << "ışıklı"
                                                                       << "ilknur" << born << QString() << true;
        QTest::newRow("same name, other birth date") << "IŞIKLI"
                                                     << "İLKNUR" << born.addDays(1) << QString() << false;
        // Surnames match as a whole, not by prefix.
        QTest::newRow("longer surname starting the same") << "IŞIKLIOĞLU"
                                                          << "İLKNUR" << born << QString() << false;
        QTest::newRow("i for ı is another name") << "ISIKLI"
                                                 << "İLKNUR" << born << QString() << false;
        // Another valid number and a different name: nothing matches.
        QTest::newRow("other identity number") << "KAYA"
                                               << "ALİ" << QDate() << withCheckDigits("223456789") << false;
    }
    void aRegisteredPatientIsOfferedBeforeANewOneIsMade()
    {
        QFETCH(QString, soyad);
        QFETCH(QString, ad);
        QFETCH(QDate, dogtar);
        QFETCH(QString, tc);
        QFETCH(bool, asked);
        const QString file = fresh();
        Reception r(file, "admin");
        // The registered patient, stored in mixed case, with kValidTc and the birth date the rows
        // use.
        const qint64 known = build::patient(r.session.ses, "Işıklı", "İlknur",
                                            {{"HTCKIMLIK", kValidTc}, {"HDOGTAR", QDate(1980, 5, 17)}});
        // A past visit, so the question has a last visit date to show.
        build::visit(r.session.ses, known, {{"HMUATAR", QDate(2025, 3, 4)}});
        // Commits while keeping the transaction open, so the registered rows are in place before
        // the form looks for them.
        r.session.ses.commitRetaining();
        // The baseline for checking that exactly one patient row is added.
        const int patients = r.scalar("select count(*) from lhasta").toInt();

        // "Hayır": the new patient is made as typed.
        r.set(r.newPatient(soyad, ad, dogtar, tc));
        // The answer for a possible question; in the rows where no question comes, no box is shown
        // at all.
        r.msg.answerNext(ui::MessageAnswer::No);
        QVERIFY2(r.fhasta.kaydet(), qPrintable(r.msg.texts().join(" | ")));
        // One box when a registered patient was found, none otherwise.
        QCOMPARE(r.msg.shown().size(), asked ? 1 : 0);
        // Even after a match, "Hayır" gives the visit a new patient number.
        QVERIFY(r.fhasta.visit("HASTANO").toLongLong() != known);
        QCOMPARE(r.scalar("select count(*) from lhasta").toInt(), patients + 1);
        if (!asked)
            return;
        // The question names the registered patient.
        const QString text = r.msg.last().text;
        // The question must show the number, the surname as stored, the birth date and the last
        // visit date as dd.MM.yyyy, and the identity number.
        for (const QString& part : {QString::number(known), QStringLiteral("Işıklı"), QStringLiteral("17.05.1980"),
                                    kValidTc, QStringLiteral("04.03.2025")})
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    // "Evet" brings the registered patient into the visit and writes nothing;
    // "İptal" goes back with everything as typed.
    void theRegisteredPatientCanBeUsedInstead()
    {
        const QString file = fresh();
        Reception r(file, "admin");
        // Only the identity number will match: the new visit is typed as KAYAN VELİ.
        const qint64 known = build::patient(r.session.ses, "KAYA", "ALİ", {{"HTCKIMLIK", kValidTc}});
        r.session.ses.commitRetaining();
        const int patients = r.scalar("select count(*) from lhasta").toInt();
        const int visits = r.scalar("select count(*) from hastakabul").toInt();

        r.set(r.newPatient("KAYAN", "VELİ", QDate(), kValidTc));
        // Cancel: kaydet reports false, keeps the typed surname and leaves the patient number
        // empty.
        r.msg.answerNext(ui::MessageAnswer::Cancel);
        QVERIFY(!r.fhasta.kaydet());
        QCOMPARE(r.fhasta.visit("HSOYAD").toString(), QStringLiteral("KAYAN"));
        QVERIFY(r.fhasta.visit("HASTANO").isNull());

        // Ok stands for "Evet"; kaydet still reports false because nothing was saved.
        r.msg.answerNext(ui::MessageAnswer::Ok);
        QVERIFY(!r.fhasta.kaydet());
        // The visit now carries the registered number, hno shows it, and the surname is the stored
        // KAYA.
        QCOMPARE(r.fhasta.visit("HASTANO").toLongLong(), known);
        QCOMPARE(r.fhasta.hno(), QString::number(known));
        QCOMPARE(r.fhasta.visit("HSOYAD").toString(), QStringLiteral("KAYA"));
        // Neither a patient row nor a visit row was written.
        QCOMPARE(r.scalar("select count(*) from lhasta").toInt(), patients);
        QCOMPARE(r.scalar("select count(*) from hastakabul").toInt(), visits);

        // The next save stores the visit of the registered patient without asking again.
        r.set({{"HEVTEL", "(212)5551234"}});
        // The messages shown so far; the save below must add none.
        const int asked = r.msg.shown().size();
        QVERIFY2(r.fhasta.kaydet(), qPrintable(r.msg.texts().join(" | ")));
        QCOMPARE(r.msg.shown().size(), asked);
        QCOMPARE(r.scalar("select count(*) from lhasta").toInt(), patients);
        // The new visit row points at the registered patient.
        QCOMPARE(r.scalar("select hastano from hastakabul where hastasira = :s", {{"s", r.fhasta.visit("HASTASIRA")}})
                     .toLongLong(),
                 known);
    }

    // ---------------------------------------------------------------- changed elsewhere

    // Two workstations on the server edit the same visit: the later save is
    // told who changed it and when, keeps its typing when it declines the
    // reload, and after the reload saves on top of the other change.
    void aVisitChangedElsewhereIsNotWrittenOver()
    {
        // A server copy with the second user, so the two logins below act as two workstations.
        const QString name = onServer("patientchecks_visit");
        Reception a(name, "admin");
        a.set(a.newPatient("YILDIZ", "ŞÜKRÜ", QDate(1970, 1, 2)));
        // The first save makes a new patient and visit; its HASTASIRA is the row both stations
        // edit.
        QVERIFY(a.fhasta.kaydet());
        const qint64 visit = a.fhasta.visit("HASTASIRA").toLongLong();
        // The workstation's own writes (the stored total) are no change of another's.
        a.fhasta.recomputeTotals();
        a.set({{"HADRES", "BİRİNCİ"}});
        // This save comes after the workstation's own total write and must go through.
        QVERIFY2(a.fhasta.kaydet(), qPrintable(a.msg.texts().join(" | ")));

        Reception b(name, "ayse");
        // b loads the stored visit after a's saves, changes the address and saves first.
        b.fhasta.loadVisit(visit);
        b.set({{"HADRES", "AYŞE'NİN ADRESİ"}});
        QVERIFY2(b.fhasta.kaydet(), qPrintable(b.msg.texts().join(" | ")));

        a.set({{"HEVTEL", "(312)1112233"}});
        // Cancel declines the reload: the save is refused and a keeps its typed phone.
        a.msg.answerNext(ui::MessageAnswer::Cancel);
        QVERIFY(!a.fhasta.kaydet());
        const QString text = a.msg.last().text;
        // The message names the other user and today's date as the time of its change.
        QVERIFY2(text.contains("başka bir iş istasyonunda değiştirilmiş") && text.contains("ayse"), qPrintable(text));
        QVERIFY2(text.contains(QDate::currentDate().toString("dd.MM.yyyy")), qPrintable(text));
        QCOMPARE(a.fhasta.visit("HEVTEL").toString(), QStringLiteral("(312)1112233"));
        // b's address, and b's user name as the last to change it, remain in the row.
        QCOMPARE(a.scalar("select hadres from hastakabul where hastasira = :s", {{"s", visit}}).toString(),
                 QStringLiteral("AYŞE'NİN ADRESİ"));
        QCOMPARE(a.scalar("select degkuladi from hastakabul where hastasira = :s", {{"s", visit}}).toString(),
                 QStringLiteral("ayse"));

        // Ok reloads; kaydet returns false and the form now holds b's address.
        a.msg.answerNext(ui::MessageAnswer::Ok);
        QVERIFY(!a.fhasta.kaydet());
        QCOMPARE(a.fhasta.visit("HADRES").toString(), QStringLiteral("AYŞE'NİN ADRESİ"));
        // The reload replaced the typed phone, so it is typed again before the save.
        a.set({{"HEVTEL", "(312)1112233"}});
        QVERIFY2(a.fhasta.kaydet(), qPrintable(a.msg.texts().join(" | ")));
        // The stored row has b's address and a's phone together.
        QCOMPARE(
            a.scalar("select hadres || ' ' || hevtel from hastakabul where hastasira = :s", {{"s", visit}}).toString(),
            QStringLiteral("AYŞE'NİN ADRESİ (312)1112233"));
    }

    void aPatientCardChangedElsewhereIsNotWrittenOver()
    {
        const QString name = onServer("patientchecks_card");
        Station a(name, "admin"), b(name, "ayse");
        // The patient row both cards load.
        const qint64 patient = build::patient(a.session.ses);
        admission::FhastadetayLogic cardA(a.session), cardB(b.session);
        // Both cards load the same stored row before either saves.
        for (auto* card : {&cardA, &cardB}) {
            card->requestPatient(patient);
            card->activated();
        }
        cardB.thasta.setValue("HADRES", "B'NİN ADRESİ");
        // B saves first, so A's loaded copy is now out of date.
        QCOMPARE(cardB.kaydet(), admission::FhastadetayLogic::SaveResult::Saved);

        cardA.thasta.setValue("HADRES", "A'NIN ADRESİ");
        a.msg.answerNext(ui::MessageAnswer::Ok);     // "Kaydetmek istiyormusunuz"
        a.msg.answerNext(ui::MessageAnswer::Cancel); // no reload
        // A's typed address survives the refusal.
        QCOMPARE(cardA.kaydet(), admission::FhastadetayLogic::SaveResult::Cancelled);
        QVERIFY2(a.msg.last().text.contains("ayse"), qPrintable(a.msg.last().text));
        QCOMPARE(cardA.thasta.value("HADRES").toString(), QStringLiteral("A'NIN ADRESİ"));
        // The comparison's row lock went with the refusal: the other workstation saves on.
        cardB.thasta.setValue("HEVTEL", "(212)0000000");
        QCOMPARE(cardB.kaydet(), admission::FhastadetayLogic::SaveResult::Saved);

        a.msg.answerNext(ui::MessageAnswer::Ok);
        a.msg.answerNext(ui::MessageAnswer::Ok); // reload
        // The reload answer makes the save Failed while the card takes B's stored values, phone
        // included.
        QCOMPARE(cardA.kaydet(), admission::FhastadetayLogic::SaveResult::Failed);
        QCOMPARE(cardA.thasta.value("HEVTEL").toString(), QStringLiteral("(212)0000000"));
        // Nothing A typed reached the row.
        QCOMPARE(a.scalar("select hadres from lhasta where hastano = :n", {{"n", patient}}).toString(),
                 QStringLiteral("B'NİN ADRESİ"));
    }

    void anEpikrizChangedElsewhereIsNotWrittenOver()
    {
        const QString name = onServer("patientchecks_epikriz");
        Station a(name, "admin"), b(name, "ayse");
        // The visit is committed so that b's session can see it.
        const qint64 visit = build::visit(a.session.ses, build::patient(a.session.ses));
        a.session.ses.commitRetaining();
        clinical::FicdkodgirisLogic recA(a.session), recB(b.session);
        // Both recorders open the same visit's epikriz before any save.
        QVERIFY2(recA.formShow(visit), qPrintable(a.msg.texts().join(" | ")));
        QVERIFY2(recB.formShow(visit), qPrintable(b.msg.texts().join(" | ")));
        // B's first post stores the row, so B's second post below is the case to check.
        recB.setText("SIKAYETI", "B'NİN ŞİKAYETİ");
        QVERIFY(recB.postEpikriz());
        // Its own stored row is the one it compares with next.
        recB.setText("HIKAYESI", "B'NİN HİKAYESİ");
        QVERIFY2(recB.postEpikriz(), qPrintable(b.msg.texts().join(" | ")));

        recA.setText("SIKAYETI", "A'NIN ŞİKAYETİ");
        // Cancel declines the reload; the post fails and A keeps its text.
        a.msg.answerNext(ui::MessageAnswer::Cancel);
        QVERIFY(!recA.postEpikriz());
        QVERIFY2(a.msg.last().text.contains("ayse"), qPrintable(a.msg.last().text));
        QCOMPARE(recA.tepikriz1.value("SIKAYETI").toString(), QStringLiteral("A'NIN ŞİKAYETİ"));
        // The stored complaint is still B's.
        QCOMPARE(a.scalar("select sikayeti from epikriz where hastasira = :s", {{"s", visit}}).toString(),
                 QStringLiteral("B'NİN ŞİKAYETİ"));

        // Ok reloads; the post fails and A's form now carries B's history.
        a.msg.answerNext(ui::MessageAnswer::Ok);
        QVERIFY(!recA.postEpikriz());
        QCOMPARE(recA.tepikriz1.value("HIKAYESI").toString(), QStringLiteral("B'NİN HİKAYESİ"));
        // The reload replaced A's complaint, so it is typed again, and the next post, compared
        // with the reloaded row, succeeds.
        recA.setText("SIKAYETI", "A'NIN ŞİKAYETİ");
        QVERIFY2(recA.postEpikriz(), qPrintable(a.msg.texts().join(" | ")));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, not a GUI application, and runs every private
// slot in turn.
QTEST_GUILESS_MAIN(TestPatientChecks)
#include "test_patientchecks.moc"
