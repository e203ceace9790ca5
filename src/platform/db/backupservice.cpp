#include "src/platform/db/backupservice.h"

#include "src/platform/db/fbclient.h"
#include "src/platform/db/query.h"

#include <QElapsedTimer>
#include <QThread>
#include <ibase.h>

using namespace Firebird;

namespace db {

ServiceTarget serviceTarget(const QString& databaseName)
{
    if (isLocalDatabaseName(databaseName))
        return {QStringLiteral("service_mgr"), databaseName};
    const qsizetype colon = databaseName.indexOf(u':');
    return {databaseName.left(colon) + QStringLiteral(":service_mgr"), databaseName.mid(colon + 1)};
}

namespace {

// A parameter block built by the client's builder, copied out.
QByteArray build(unsigned kind, const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& fill)
{
    fb::Status st;
    return fb::call([&] {
        IXpbBuilder* b = fb::master()->getUtilInterface()->getXpbBuilder(&st, kind, nullptr, 0);
        try {
            fill(b, st.get());
        } catch (...) {
            b->dispose();
            throw;
        }
        QByteArray bytes(reinterpret_cast<const char*>(b->getBuffer(&st)), int(b->getBufferLength(&st)));
        b->dispose();
        return bytes;
    });
}

// The engine's worker for a service still winds down after its last line. Asks
// until it says it no longer runs (bounded: a few seconds) before the service is
// let go of: a process that ends while that worker runs can crash in it.
void waitUntilStopped(IService* service)
{
    const unsigned char ask[] = {isc_info_svc_running};
    unsigned char answer[16] = {};
    QElapsedTimer waited;
    waited.start();
    fb::Status st;
    while (waited.elapsed() < 5000) {
        try {
            fb::call([&] { service->query(&st, 0, nullptr, sizeof ask, ask, sizeof answer, answer); });
        } catch (const DbError&) {
            return; // the service is gone already
        }
        if (answer[0] != isc_info_svc_running)
            return;
        const qint32 running = qint32(quint32(answer[1]) | (quint32(answer[2]) << 8) | (quint32(answer[3]) << 16)
                                      | (quint32(answer[4]) << 24));
        if (running == 0)
            break;
        QThread::msleep(20);
    }
}

// Starts one service action and hands its output on until it ends. The engine
// is asked for output with a one-second time-out, so that a run that stops
// talking is noticed and given up after run.idleSeconds.
void runService(const ConnectParams& p, const ServiceTarget& target, const QByteArray& start, const ServiceRun& run,
                const QString& what, const QString& finishedLine = {})
{
    // The engine's backup program ends some failures (a backup file that ends
    // early) without an error status; only its closing line tells a run that
    // went to its end.
    bool finished = finishedLine.isEmpty();
    const QByteArray attach = build(IXpbBuilder::SPB_ATTACH, [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
        b->insertTag(st, isc_spb_utf8_filename);
        b->insertString(st, isc_spb_user_name, p.user.toUtf8().constData());
        b->insertString(st, isc_spb_password, p.password.toUtf8().constData());
    });
    fb::Status st;
    fb::Ref<IService> service;
    try {
        const QByteArray name = target.serviceManager.toUtf8();
        service.reset(fb::call([&] {
            return fb::master()->getDispatcher()->attachServiceManager(
                &st, name.constData(), unsigned(attach.size()), reinterpret_cast<const unsigned char*>(attach.data()));
        }));
        fb::call(
            [&] { service->start(&st, unsigned(start.size()), reinterpret_cast<const unsigned char*>(start.data())); });
    } catch (const DbError& e) {
        throw ServiceError(QStringLiteral("%1 başlatılamadı: veritabanı hizmetine bağlanılamadı.").arg(what),
                           e.message(), e.gdsCodes());
    }

    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    // Whether the service waits for input is asked too: a restore that reaches
    // the end of its file early asks for the next volume and would wait forever.
    const unsigned char ask[] = {isc_info_svc_line, isc_info_svc_stdin};
    // The protocol counts the buffer in 16 bits.
    QByteArray buffer(qsizetype(32) * 1024, '\0');
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        try {
            fb::call([&] {
                service->query(&st, sizeof send, send, sizeof ask, ask, unsigned(buffer.size()),
                               reinterpret_cast<unsigned char*>(buffer.data()));
            });
        } catch (const DbError& e) {
            throw ServiceError(QStringLiteral("%1 yapılamadı.").arg(what), e.message(), e.gdsCodes());
        }
        const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData());
        const auto* end = b + buffer.size();
        bool waiting = false, gotLine = false;
        while (b < end && *b != isc_info_end) {
            const unsigned char tag = *b++;
            if (tag == isc_info_svc_timeout || tag == isc_info_data_not_ready) {
                waiting = true;
                continue;
            }
            if (tag == isc_info_svc_stdin) {
                if (end - b < 4)
                    break;
                const quint32 wanted =
                    quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
                b += 4;
                if (wanted > 0)
                    throw ServiceError(QStringLiteral("%1 yapılamadı: yedek dosyası beklenenden önce bitiyor; dosya "
                                                      "eksik kopyalanmış ya da bozuk.")
                                           .arg(what));
                continue;
            }
            if (tag == isc_info_truncated) {
                waiting = true; // more than fitted: read on
                break;
            }
            if (end - b < 2)
                break;
            const int len = b[0] | (b[1] << 8);
            b += 2;
            if (len > end - b)
                break;
            if (tag == isc_info_svc_line && len > 0) {
                gotLine = true;
                const QString line = fb::decodeClientText(QByteArray(reinterpret_cast<const char*>(b), len));
                if (!finished && line.contains(finishedLine))
                    finished = true;
                if (run.output)
                    run.output(line);
            }
            b += len;
        }
        if (gotLine) {
            quiet.restart();
            continue;
        }
        if (!waiting) {
            // An empty line without a time-out: the service has ended.
            if (!finished)
                throw ServiceError(QStringLiteral("%1 tamamlanmadı: işlem sonuna varmadan durdu. Yedek dosyası "
                                                  "eksik ya da bozuk olabilir.")
                                       .arg(what));
            waitUntilStopped(service.get());
            return;
        }
        if (quiet.elapsed() > qint64(run.idleSeconds) * 1000)
            throw ServiceError(
                QStringLiteral("%1 %2 saniyedir ilerlemiyor; beklemekten vazgeçildi. Sunucunun ve diskin "
                               "durumunu kontrol edip tekrar deneyin.")
                    .arg(what)
                    .arg(run.idleSeconds));
    }
}

} // namespace

void backupDatabase(const ConnectParams& database, const QString& backupFile, const ServiceRun& run)
{
    const ServiceTarget target = serviceTarget(database.databaseName);
    const QByteArray start = build(IXpbBuilder::SPB_START, [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
        b->insertTag(st, isc_action_svc_backup);
        b->insertString(st, isc_spb_dbname, target.path.toUtf8().constData());
        b->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        // A line every so many rows: the run shows its progress and its silence can be timed.
        b->insertInt(st, isc_spb_verbint, 100000);
    });
    runService(database, target, start, run, QStringLiteral("Yedekleme"),
               QStringLiteral("closing file, committing, and finishing"));
}

void restoreDatabase(const QString& backupFile, const ConnectParams& database, bool replace, const ServiceRun& run)
{
    const ServiceTarget target = serviceTarget(database.databaseName);
    const QByteArray start = build(IXpbBuilder::SPB_START, [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
        b->insertTag(st, isc_action_svc_restore);
        b->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        b->insertString(st, isc_spb_dbname, target.path.toUtf8().constData());
        b->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        b->insertInt(st, isc_spb_verbint, 100000);
    });
    runService(database, target, start, run, QStringLiteral("Geri yükleme"),
               QStringLiteral("finishing, closing, and going home"));
}

ValidationResult validateDatabase(const ConnectParams& database, const ServiceRun& run)
{
    const ServiceTarget target = serviceTarget(database.databaseName);
    const QByteArray start = build(IXpbBuilder::SPB_START, [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
        b->insertTag(st, isc_action_svc_validate);
        b->insertString(st, isc_spb_dbname, target.path.toUtf8().constData());
    });
    ValidationResult r;
    ServiceRun collect = run;
    collect.output = [&](const QString& line) {
        r.lines << line;
        if (line.contains(QLatin1String("error"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("warning"), Qt::CaseInsensitive))
            r.findings << line;
        if (run.output)
            run.output(line);
    };
    runService(database, target, start, collect, QStringLiteral("Doğrulama"));
    return r;
}

QList<TableCount> countRows(const ConnectParams& database)
{
    Database d;
    d.connect(database);
    QList<TableCount> counts;
    {
        Transaction tr(d);
        QStringList tables;
        Query q(tr, QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                   "order by 1"));
        q.exec();
        while (q.next())
            tables << q.text(0);
        q.close();
        // The names come from the engine's own catalogue, never from outside.
        for (const QString& t : tables)
            counts.append({t, Query::scalar(tr, QStringLiteral("select count(*) from \"%1\"").arg(t)).toLongLong()});
        tr.commit();
    }
    d.disconnect();
    return counts;
}

} // namespace db
