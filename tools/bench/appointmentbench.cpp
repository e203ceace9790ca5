/*
 * Creates or reuses an appointment database of its own and, when it holds no appointments, fills
 * it in one transaction with a clinic, 40 doctors and 500,000 appointments. It then times the
 * appointment book's reload of a day, cold and warm, and the weekly planner's reload. Each book
 * day gets its own session, so the first reload after login is the cold figure. The book's count
 * arrives in the background, and `countArrives` pumps the event loop until it is known. Warm
 * figures are medians over at least 21 samples.
 */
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace {

// Appointments are spread over kDays days ending kDaysAhead days after the current date.
constexpr int kAppointments = 500000;
constexpr int kDoctors = 40;
constexpr int kDays = 3650;
constexpr int kDaysAhead = 30;
// A clinic and doctors of their own, numbered past the reference data's.
constexpr int kClinic = 9001;
// kClinic and kFirstDoctor match the literal 9001 written in the SQL below; change them together.
constexpr int kFirstDoctor = 9001;

// Creates the database when missing and fills it when it holds no appointments
// (a build that stopped half-way left nothing behind: it is one transaction).
void build(const QString& path, QTextStream& out)
{
    if (!QFileInfo::exists(path))
        dbcreate::createClinicDatabase(db::adminParams(path), false);
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    // Any appointment at all means an earlier fill completed, because the fill is a single
    // transaction.
    if (db::Query::scalar(t, QStringLiteral("select count(*) from randevu")).toLongLong() > 0) {
        t.commit();
        d.disconnect();
        return;
    }
    out << "filling " << path << " with 500,000 appointments ...\n";
    out.flush();
    db::Query::executeRaw(t, QStringLiteral("insert into tservis (servisno, servisadi, servistip, ranaralik) "
                                            "values (9001, 'RANDEVU POLİKLİNİĞİ', 'P', 15)"));
    // Writes doctors 9001..9040 to clinic 9001.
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

namespace {

// Waits for the book's background count; its time from the start of the reload.
double countArrives(appointments::FrandevuplanLogic& book, const QElapsedTimer& sinceReload)
{
    // Polls until the count is known, giving up after 60 s. `processEvents` lets the background
    // result be delivered. The returned time runs from the timer's start, even on timeout.
    while (book.toplam() == appointments::PlannerBook::kUnknown && sinceReload.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return double(sinceReload.nsecsElapsed()) / 1e6;
}

// One day of the book: the reload on a freshly opened database (cold), then its
// median over the samples (warm), and when the count of the list arrived.
void bookDay(QTextStream& out, const QString& path, const QString& what, const QDate& day, int samples,
             bool fetchEveryRow)
{
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    appointments::FrandevuplanLogic book(session);
    book.setServisNo(kClinic);
    // The cold timer also serves `countArrives`, so the count's time includes the reload itself.
    QElapsedTimer cold;
    cold.start();
    book.chooseDay(day);
    bench::report(out, what + QStringLiteral(", cold"), double(cold.nsecsElapsed()) / 1e6);
    bench::report(out, QStringLiteral("  its count known after (background)"), countArrives(book, cold));
    // The warm figure has no prepare step; it repeats the same day's reload.
    bench::report(out, what + QStringLiteral(", warm"), bench::timeIt(samples, {}, [&] { book.chooseDay(day); }));
    // One more reload, timed on its own, shows when the count arrives after a warm reload.
    QElapsedTimer warm;
    warm.start();
    book.chooseDay(day);
    // The rows the list model holds straight after the reload, before any further fetching.
    const int fetched = book.list.thastalar.rowCount();
    bench::report(out, QStringLiteral("  its count known after (background)"), countArrives(book, warm));
    out << "  list rows: " << book.toplam() << " (fetched at once: " << fetched << "), blocks: " << book.blocks().size()
        << "\n";
    if (fetchEveryRow) {
        // Scrolling the list to its end on that day: every later row fetched.
        QElapsedTimer all;
        all.start();
        // Only for the day five years back, per the flag passed in `runAppointmentBench`.
        book.list.thastalar.fetchAll();
        bench::report(out, QStringLiteral("  then fetching every row of that list"), double(all.nsecsElapsed()) / 1e6);
    }
    if (!messages.isEmpty())
        out << "messages: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
}

} // namespace

void runAppointmentBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/appointments.fdb");
    build(path, out);
    const int samples = std::max(runs, 21);
    const QDate today = QDate::currentDate();
    out << "Appointments, on " << kAppointments << " appointments over ten years and " << kDoctors
        << " doctors of one clinic (wall time; cold: the first reload after the database is opened; warm: median "
           "of "
        << samples << " runs)\n";
    // Each day on a database opened afresh, so that its first reload is a cold one.
    bookDay(out, path, QStringLiteral("book reload, today"), today, samples, false);
    // Five years back falls inside the ten years of filled appointments.
    bookDay(out, path, QStringLiteral("book reload, a day five years back"), today.addYears(-5), samples, true);

    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    appointments::FhaftalikrandevuLogic week(session);
    week.formShow();
    // The weekly planner covers the first generated doctor, starting from today.
    week.doktorNo = kFirstDoctor;
    week.tarih1 = today;
    bench::report(out, QStringLiteral("weekly planner reload, one doctor, 7 days"),
                  bench::timeIt(samples, {}, [&] { week.reload(); }));
    out << "  list rows: " << week.toplam() << ", blocks: " << week.blocks().size() << "\n";
    if (!messages.isEmpty())
        out << "messages: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
}
