#pragma once
// The connection `dbase` and the transaction `ses` that every dataset and
// statement of the program runs on.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace db {

// Something that holds server handles of a connection (a prepared statement, an
// open cursor) and must let go of them before the connection closes.
class HandleOwner {
public:
    virtual ~HandleOwner() = default;
    virtual void releaseHandles() = 0;
    // The transaction ends (hard commit or rollback): open cursors are gone.
    virtual void closeCursor() {}
};

// A database name without a server part: a file the embedded engine opens.
bool isLocalDatabaseName(const QString& name);

struct ConnectParams {
    QString databaseName; // a local path (embedded engine) or host[/port]:/path
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void setParams(const ConnectParams& p) { m_params = p; }
    const ConnectParams& params() const { return m_params; }

    // Throws DbError with the client's text; on failure the object stays disconnected.
    void connect();
    void connect(const ConnectParams& p)
    {
        setParams(p);
        connect();
    }
    // Commits what is open, closes every dataset and statement, detaches. Never throws.
    void disconnect();
    bool isConnected() const { return m_attachment != nullptr; }

    // Creates a new database (dialect 3, default character set WIN1254) and leaves
    // this object connected to it. Refuses an existing file.
    void createDatabase(const ConnectParams& p, int pageSize = 16384);
    // Drops the connected database (used to take back a half-created one).
    void dropDatabase();

    Firebird::IAttachment* attachment() const { return m_attachment; }

    void registerOwner(HandleOwner* o);
    void unregisterOwner(HandleOwner* o);

signals:
    void aboutToDisconnect();
    void connected();

private:
    friend class Transaction;
    void releaseAll();
    void closeCursors();
    ConnectParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    std::vector<HandleOwner*> m_owners;
    std::vector<class Transaction*> m_transactions;
};

// How long a statement waits for a row another transaction holds before it is
// refused (DbError::isLockTimeout()). Saves of other workstations hold rows for
// milliseconds; a row held this long belongs to one that has stalled.
inline constexpr int kLockTimeoutSeconds = 5;

// Read-committed, record-version, waiting at most kLockTimeoutSeconds for a row lock.
// Started on first use; stays open; commitRetaining() makes work durable and
// visible to other workstations while the transaction and its cursors stay open.
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Database& db, QObject* parent = nullptr);
    ~Transaction() override;

    Database& database() const { return *m_db; }
    void start();
    bool isActive() const { return m_handle != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    // Undoes everything since the last commit; the transaction stays open.
    void rollbackRetaining();

    // The handle, starting the transaction if needed. Throws if not connected.
    Firebird::ITransaction* handle();

private:
    friend class Database;
    void endOnDisconnect();
    Database* m_db;
    Firebird::ITransaction* m_handle = nullptr;
};

// Runs work with commit-retaining at the end, or undoes all of it (rollback
// retaining) when it throws: all or nothing on the shared transaction.
void runAtomically(Transaction& tr, const std::function<void()>& work);

QDate serverDate(Transaction& tr);
QDateTime serverTimestamp(Transaction& tr);
// Next value of a generator (sequence).
qint64 nextGeneratorValue(Transaction& tr, const QString& generator);

// The embedded engine needs a writable lock directory; when the shared one is
// not ours to write, use a private one. Called before the client library starts.
void prepareClientEnvironment();

} // namespace db
