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
    // The connection was lost: its handles are dead. Let go of them but keep
    // what was read and typed; statements are prepared again on their next use.
    virtual void dropHandles() { releaseHandles(); }
};

// A database name without a server part: a file the embedded engine opens.
bool isLocalDatabaseName(const QString& name);

// How a lost connection is taken up again: a few quick attempts, each bounded
// by the client's connect time-out, never an endless wait.
struct ReconnectPolicy {
    int attempts = 3;
    int pauseMs = 500;             // between attempts
    int connectTimeoutSeconds = 3; // for a server name; the embedded engine needs none
};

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

    // The client said the connection is gone (network, server stopped, the
    // attachment shut down): every server handle is let go of, datasets keep
    // their rows and typed values, an open transaction's work is gone. The next
    // use of a transaction then reconnects. Never throws.
    void dropConnection();
    // True from dropConnection() until a connection is made again.
    bool isLost() const { return m_lost; }
    // Attaches again with the last parameters, as the policy says. Throws the
    // last attempt's DbError; the object then stays lost.
    void reconnect();
    void setReconnectPolicy(const ReconnectPolicy& p) { m_policy = p; }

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
    void connectionLost();

private:
    friend class Transaction;
    void releaseAll();
    void closeCursors();
    void attach(int connectTimeoutSeconds);
    ConnectParams m_params;
    ReconnectPolicy m_policy;
    bool m_lost = false;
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
    // After a lost connection it reconnects first, unless the transaction had
    // work not yet committed: then it throws until that work is given up
    // (rollback) or its commit has been refused, so that nothing goes on
    // silently in a new transaction with half a unit of work behind it.
    Firebird::ITransaction* handle();

    // Statements that may write call this; a commit or rollback clears it.
    void noteWrite() { m_writes = true; }

private:
    friend class Database;
    friend void runAtomically(Transaction& tr, const std::function<void()>& work);
    void endOnDisconnect();
    void dropOnLoss();
    void checkWorkNotLost();
    Database* m_db;
    Firebird::ITransaction* m_handle = nullptr;
    bool m_writes = false;   // statements that may have written since the last commit or rollback
    int m_units = 0;         // runAtomically() calls under way
    bool m_lostWork = false; // the connection went with work of this transaction not committed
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
