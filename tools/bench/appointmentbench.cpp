#include "tools/bench/appointmentbench.h"

#include "src/appointments/fhaftalikrandevulogic.h"
#include "src/appointments/frandevuplanlogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/ui/messageservice.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchtiming.h"
#include "tools/dbcreate/dbcreate.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int kAppointments = 500000;
constexpr int kDoctors = 40;
constexpr int kDays = 3650;
constexpr int kDaysAhead = 30;
// A clinic and doctors of their own, numbered past the reference data's.
constexpr int kClinic = 9001;
constexpr int kFirstDoctor = 9001;

// Creates the database when missing and fills it when it holds no appointments
// (a build that stopped half-way left nothing behind: it is one transaction).
void build(const QString& path, QTextStream& out)
{
    if (!QFileInfo::exists(path))
        dbcreate::createClinicDatabase(db::programParams(path), false);
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    if (db::Query::scalar(t, QStringLiteral("select count(*) from randevu")).toLongLong() > 0) {
        t.commit();
        d.disconnect();
        return;
    }
    out << "filling " << path << " with 500,000 appointments ...\n";
    out.flush();
    db::Query::executeRaw(t, QStringLiteral("insert into tservis (servisno, servisadi, servistip, ranaralik) "
                                            "values (9001, 'RANDEVU POLİKLİNİĞİ', 'P', 15)"));
    db::Query::executeRaw(
        t, QStringLiteral("execute block as declare i integer = 1; begin "
                          "while (i <= 40) do begin "
                          "insert into tdoktor (doktorno, doktoradi, servisno, doktorunvan, aktif, "
                          "tip, ransira) values (9000 + :i, 'DOKTOR ' || :i, 9001, 'Uzm. Dr.', '0', 'D', :i); "
                          "i = i + 1; end end"));
    // About 137 a day, 3 or 4 per doctor, half an hour apart from 08:00.
    db::Query::executeRaw(
        t, QStringLiteral("execute block as declare i integer = 0; declare perday integer; declare slot integer; "
                          "declare s timestamp; begin perday = %1 / %2 + 1; "
                          "while (i < %1) do begin slot = mod(i, perday); "
                          "s = dateadd(minute, 480 + (slot / %3) * 30, "
                          "cast(dateadd(day, %4 - %2 + i / perday, current_date) as timestamp)); "
                          "insert into randevu (plannerkey, doktorno, servisno, gad, ad, soyad, rnot, gerceklesti, "
                          "ranalan, ranvertar, randevualistar, tarih) values ('{' || uuid_to_char(gen_uuid()) || '}', "
                          "mod(:slot, %3) + 9001, 9001, 'AD' || mod(:i, 997), '<B>AD' || mod(:i, 997) || '</B>', "
                          "'SOYAD' || mod(:i, 1009), 'kontrol', mod(:i, 6) + 1, 'admin', current_date, :s, "
                          "dateadd(minute, 15 + 15 * mod(:i, 2), :s)); i = i + 1; end end")
               .arg(kAppointments)
               .arg(kDays)
               .arg(kDoctors)
               .arg(kDaysAhead));
    t.commit();
    d.disconnect();
}

} // namespace

void runAppointmentBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/appointments.fdb");
    build(path, out);
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    const int samples = std::max(runs, 21);
    const QDate today = QDate::currentDate();
    const QDate fiveYearsBack = today.addYears(-5);
    const qint64 total = db::Query::scalar(session.ses, QStringLiteral("select count(*) from randevu")).toLongLong();
    out << "Appointments, on " << total << " appointments over ten years and " << kDoctors
        << " doctors of one clinic (wall time, median of " << samples << " runs)\n";

    appointments::FrandevuplanLogic book(session);
    book.setServisNo(kClinic);
    bench::report(out, QStringLiteral("book reload, today"),
                  bench::timeIt(samples, {}, [&] { book.chooseDay(today); }));
    out << "  list rows: " << book.toplam() << ", blocks: " << book.blocks().size() << "\n";
    bench::report(out, QStringLiteral("book reload, a day five years back"),
                  bench::timeIt(samples, {}, [&] { book.chooseDay(fiveYearsBack); }));
    out << "  list rows: " << book.toplam() << " (fetched at once: " << book.list.thastalar.rowCount()
        << "), blocks: " << book.blocks().size() << "\n";
    // Scrolling the list to its end on that day: every later row fetched.
    QElapsedTimer all;
    all.start();
    book.list.thastalar.fetchAll();
    bench::report(out, QStringLiteral("  then fetching every row of that list"), double(all.nsecsElapsed()) / 1e6);

    appointments::FhaftalikrandevuLogic week(session);
    week.formShow();
    week.doktorNo = kFirstDoctor;
    week.tarih1 = today;
    bench::report(out, QStringLiteral("weekly planner reload, one doctor, 7 days"),
                  bench::timeIt(samples, {}, [&] { week.reload(); }));
    out << "  list rows: " << week.toplam() << ", blocks: " << week.blocks().size() << "\n";
    if (!messages.isEmpty())
        out << "messages: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
}
