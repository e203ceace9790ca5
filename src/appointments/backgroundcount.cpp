/*
 * Runs count statements on a worker thread that waits on m_wake for a pending Job. It connects,
 * reusing the connection when the database name is unchanged, reads the scalar inside a
 * transaction and queues the result back to the object's own thread. Each request, cancel and the
 * destructor bump m_generation, and deliver drops any answer whose generation is older. While a
 * statement runs, m_running points at the worker's connection, so that cancelRunningLocked can ask
 * the server to stop it while the mutex is held.
 */
#include "src/appointments/backgroundcount.h"

#include "src/platform/db/dberror.h"
#include "src/platform/db/fbclient.h"
#include "src/platform/db/query.h"

#include <QMetaObject>

namespace appointments {

// m_thread is declared last, so the mutex, the condition variable and the other fields exist
// before run() starts.
BackgroundCount::BackgroundCount(QObject* parent) : QObject(parent), m_thread([this] { run(); }) {}

BackgroundCount::~BackgroundCount()
{
    {
        const std::lock_guard lock(m_mutex);
        // With m_stop set, the wait predicate in run() returns and the loop exits even when no job
        // is pending.
        m_stop = true;
        m_pending.reset();
        ++m_generation;
        cancelRunningLocked();
    }
    m_wake.notify_all();
    // The destructor joins before the members are destroyed, because the worker uses m_mutex and
    // m_running until it returns.
    m_thread.join();
}

void BackgroundCount::request(const db::ConnectParams& connection, const QString& sql, const QVariantHash& params)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only the latest job is kept; a pending job that has not started yet is overwritten and
        // never runs.
        m_pending = Job{connection, sql, params, ++m_generation};
        cancelRunningLocked();
    }
    m_wake.notify_all();
}

void BackgroundCount::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_pending.reset();
    ++m_generation;
    cancelRunningLocked();
}

void BackgroundCount::cancelRunningLocked()
{
    // m_running is null while the worker is idle or connecting, and then there is nothing to
    // cancel.
    if (!m_running || !m_running->attachment())
        return;
    // Asks the server to stop the statement of that connection; the worker's
    // call then fails at once with "operation was cancelled".
    try {
        db::fb::Status status;
        m_running->attachment()->cancelOperation(status.get(), fb_cancel_raise);
    } catch (const Firebird::FbException&) {
        // Nothing was running any more.
    }
}

void BackgroundCount::deliver(quint64 generation, std::optional<int> rows, const QString& detail)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, rows, detail] {
            {
                const std::lock_guard lock(m_mutex);
                // The generation is checked in the receiving thread, against the value at the
                // moment the answer arrives.
                if (generation != m_generation)
                    return; // asked again meanwhile: this answer is stale
            }
            if (rows)
                emit counted(*rows);
            else
                emit failed(detail);
        },
        Qt::QueuedConnection);
}

void BackgroundCount::run()
{
    // The connection lives in this thread and is kept between counts.
    db::Database database;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // The predicate also guards against spurious wakeups.
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                break;
            job = std::move(*m_pending);
            m_pending.reset();
        }
        std::optional<int> rows;
        QString detail;
        try {
            // Only the database name is compared; any other difference in the parameters reuses
            // the open connection.
            if (database.isConnected() && database.params().databaseName != job.connection.databaseName)
                database.disconnect();
            if (!database.isConnected())
                database.connect(job.connection);
            {
                const std::lock_guard lock(m_mutex);
                // m_running is published before the generation check, so a cancel that comes after
                // this point can reach the statement.
                m_running = &database;
                if (job.generation != m_generation) {
                    m_running = nullptr;
                    // A job made stale while connecting is skipped without calling deliver, so it
                    // reports nothing.
                    continue;
                }
            }
            db::Transaction transaction(database);
            rows = db::Query::scalar(transaction, job.sql, job.params).toInt();
            transaction.commit();
        } catch (const db::DbError& e) {
            // A cancelled statement also lands here with its message, and deliver then discards it
            // as stale.
            detail = e.message();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_running = nullptr;
        }
        deliver(job.generation, rows, detail);
    }
    // The thread's own connection is closed before the thread ends.
    database.disconnect();
}

} // namespace appointments
