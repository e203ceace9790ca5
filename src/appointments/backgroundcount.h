#pragma once
// Counts the rows of a list on a connection of its own, in a thread of its own,
// so that counting years of appointments never holds up the screen. A new
// request cancels the count still running; only the answer to the latest
// request is ever reported.
#include "src/platform/db/database.h"

#include <QObject>
#include <QVariantHash>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace appointments {

class BackgroundCount : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCount(QObject* parent = nullptr);
    // Cancels what runs and waits for the thread (a cancelled count stops at once).
    ~BackgroundCount() override;
    BackgroundCount(const BackgroundCount&) = delete;
    BackgroundCount& operator=(const BackgroundCount&) = delete;

    // Counts `select count(*) ...` with its parameters on the database of
    // `connection`; counted() or failed() follows unless another request or
    // cancel() comes first.
    void request(const db::ConnectParams& connection, const QString& sql, const QVariantHash& params);
    // Drops the request waiting or running.
    void cancel();

signals:
    void counted(int rows);
    void failed(const QString& detail);

private:
    struct Job {
        db::ConnectParams connection;
        QString sql;
        QVariantHash params;
        quint64 generation = 0;
    };
    void run();
    void cancelRunningLocked();
    void deliver(quint64 generation, std::optional<int> rows, const QString& detail);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    quint64 m_generation = 0;
    db::Database* m_running = nullptr; // the worker's connection while it counts
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace appointments
