#include "src/platform/db/database.h"

#include "src/platform/db/fbclient.h"
#include "src/platform/db/query.h"
#include "src/platform/db/win1254.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

using namespace Firebird;

namespace db {
namespace {

// The file name and every text of the parameter block go to the engine as
// UTF-8, flagged so, whatever the machine's locale: a path with Turkish letters
// then opens as any other.
QByteArray buildDpb(const ConnectParams& p, int pageSize = 0, int connectTimeoutSeconds = 0)
{
    fb::Status st;
    return fb::call([&] {
        IXpbBuilder* dpb = fb::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
        if (!p.role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
        if (connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeoutSeconds);
        if (pageSize > 0) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertInt(&st, isc_dpb_sql_dialect, SQL_DIALECT_V6);
            dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
        }
        QByteArray bytes(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
        dpb->dispose();
        return bytes;
    });
}

// What a transaction refuses after its uncommitted work went with the connection.
DbError lostWorkError()
{
    return DbError(QStringLiteral("Bağlantı koptuğu için yarım kalan işlem geri alındı; hiçbir şey kaydedilmedi."),
                   {isc_conn_lost});
}

} // namespace

void fb::noteFailure(Database& db, const DbError& e)
{
    if (e.isConnectionLost())
        db.dropConnection();
}

// A name with a server part ("host:/path", "host/port:/path") goes over the network.
bool isLocalDatabaseName(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 || (colon == 1 && name.size() > 2); // "C:\..." style is local too
}

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database() { disconnect(); }

void Database::connect()
{
    disconnect();
    attach(0);
    emit connected();
}

void Database::attach(int connectTimeoutSeconds)
{
    const QByteArray name = m_params.databaseName.toUtf8();
    if (name.trimmed().isEmpty())
        throw DbError(QStringLiteral("Veritabanı adı boş."));
    const QByteArray dpb = buildDpb(m_params, 0, connectTimeoutSeconds);
    fb::Status st;
    m_attachment = fb::call([&] {
        return fb::master()->getDispatcher()->attachDatabase(&st, name.constData(), uint(dpb.size()),
                                                             reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    m_lost = false;
}

void Database::dropConnection()
{
    if (!m_attachment)
        return;
    const auto owners = m_owners;
    for (HandleOwner* o : owners)
        o->dropHandles();
    for (Transaction* t : m_transactions)
        t->dropOnLoss();
    fb::Status st;
    try {
        m_attachment->detach(&st);
    } catch (const FbException&) {
        m_attachment->release();
    }
    m_attachment = nullptr;
    m_lost = true;
    emit connectionLost();
}

void Database::reconnect()
{
    if (m_attachment)
        return;
    const int timeout = isLocalDatabaseName(m_params.databaseName) ? 0 : m_policy.connectTimeoutSeconds;
    for (int attempt = 1;; ++attempt) {
        try {
            attach(timeout);
            break;
        } catch (const DbError& e) {
            // Only an unreachable server is worth another try; a refused
            // login or a missing file stays so. A server that is stopping
            // rejects connections for a moment before its port closes.
            const bool unreachable = e.isConnectionLost() || e.hasGdsCode(isc_connect_reject);
            if (!unreachable)
                throw;
            if (attempt >= m_policy.attempts) {
                if (e.isConnectionLost())
                    throw;
                QVector<long> codes = e.gdsCodes();
                codes << isc_network_error;
                throw DbError(e.message(), codes, e.sqlCode(), e.sqlState());
            }
        }
        QThread::msleep(ulong(std::max(0, m_policy.pauseMs)));
    }
    emit connected();
}

void Database::createDatabase(const ConnectParams& p, int pageSize)
{
    disconnect();
    m_params = p;
    if (isLocalDatabaseName(p.databaseName) && QFileInfo::exists(p.databaseName))
        throw DbError(QStringLiteral("Dosya zaten var, üzerine yazılmaz: %1").arg(p.databaseName));
    const QByteArray name = p.databaseName.toUtf8();
    const QByteArray dpb = buildDpb(p, pageSize);
    fb::Status st;
    m_attachment = fb::call([&] {
        return fb::master()->getDispatcher()->createDatabase(&st, name.constData(), uint(dpb.size()),
                                                             reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    emit connected();
}

void Database::dropDatabase()
{
    if (!m_attachment)
        return;
    emit aboutToDisconnect();
    releaseAll();
    fb::Status st;
    fb::call([&] { m_attachment->dropDatabase(&st); });
    m_attachment = nullptr; // dropDatabase releases the attachment on success
}

void Database::disconnect()
{
    if (!m_attachment) {
        if (m_lost) {
            // What the lost connection left behind is closed as on any disconnect.
            m_lost = false;
            emit aboutToDisconnect();
            releaseAll();
        }
        return;
    }
    emit aboutToDisconnect();
    releaseAll();
    fb::Status st;
    try {
        m_attachment->detach(&st);
        m_attachment = nullptr;
    } catch (const FbException&) {
        // A broken connection still has to be let go of.
        m_attachment->release();
        m_attachment = nullptr;
    }
}

void Database::releaseAll()
{
    // Owners may unregister themselves while releasing, so work on a copy.
    const auto owners = m_owners;
    for (HandleOwner* o : owners)
        o->releaseHandles();
    for (Transaction* t : m_transactions)
        t->endOnDisconnect();
}

void Database::closeCursors()
{
    const auto owners = m_owners;
    for (HandleOwner* o : owners)
        o->closeCursor();
}

void Database::registerOwner(HandleOwner* o) { m_owners.push_back(o); }

void Database::unregisterOwner(HandleOwner* o)
{
    m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), o), m_owners.end());
}

// --- Transaction -----------------------------------------------------------

Transaction::Transaction(Database& db, QObject* parent) : QObject(parent), m_db(&db)
{
    db.m_transactions.push_back(this);
}

Transaction::~Transaction()
{
    endOnDisconnect();
    auto& list = m_db->m_transactions;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transaction::checkWorkNotLost()
{
    if (m_lostWork)
        throw lostWorkError();
}

void Transaction::start()
{
    if (m_handle)
        return;
    checkWorkNotLost();
    if (!m_db->isConnected()) {
        if (!m_db->isLost())
            throw DbError(QStringLiteral("Veritabanına bağlı değil."));
        m_db->reconnect();
        // The new connection's own set-up (Database::connected) may have
        // started it, or found the connection gone again.
        if (m_handle)
            return;
        if (!m_db->isConnected())
            throw DbError(QStringLiteral("Veritabanı bağlantısı kurulur kurulmaz yeniden koptu."), {isc_conn_lost});
    }
    fb::Status st;
    m_handle = fb::callOn(*m_db, [&] {
        IXpbBuilder* tpb = fb::master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, kLockTimeoutSeconds);
        ITransaction* t = m_db->attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
        return t;
    });
}

ITransaction* Transaction::handle()
{
    start();
    return m_handle;
}

// A commit after the connection took the work with it is refused once: it
// must not report success for work that is gone.
void Transaction::commit()
{
    if (std::exchange(m_lostWork, false))
        throw lostWorkError();
    if (!m_handle)
        return;
    m_db->closeCursors();
    fb::Status st;
    try {
        fb::callOn(*m_db, [&] { m_handle->commit(&st); });
    } catch (const DbError&) {
        m_lostWork = false; // the caller hears of it from this very refusal
        throw;
    }
    m_handle = nullptr;
    m_writes = false;
}

void Transaction::commitRetaining()
{
    if (std::exchange(m_lostWork, false))
        throw lostWorkError();
    if (!m_handle)
        return;
    fb::Status st;
    try {
        fb::callOn(*m_db, [&] { m_handle->commitRetaining(&st); });
    } catch (const DbError&) {
        m_lostWork = false; // the caller hears of it from this very refusal
        throw;
    }
    m_writes = false;
}

// Giving the work up is what a lost connection did already.
void Transaction::rollback()
{
    m_lostWork = false;
    m_writes = false;
    if (!m_handle)
        return;
    m_db->closeCursors();
    fb::Status st;
    fb::callOn(*m_db, [&] { m_handle->rollback(&st); });
    m_handle = nullptr;
}

void Transaction::rollbackRetaining()
{
    m_lostWork = false;
    m_writes = false;
    if (!m_handle)
        return;
    fb::Status st;
    fb::callOn(*m_db, [&] { m_handle->rollbackRetaining(&st); });
}

// The connection is dead: the server undoes the transaction itself. It is
// never committed from here, so half a unit of work is never made durable.
void Transaction::dropOnLoss()
{
    if (m_writes || m_units > 0)
        m_lostWork = true;
    m_writes = false;
    if (!m_handle)
        return;
    fb::Status st;
    try {
        m_handle->rollback(&st);
    } catch (const FbException&) {
        m_handle->release();
    }
    m_handle = nullptr;
}

void Transaction::endOnDisconnect()
{
    m_lostWork = false;
    m_writes = false;
    if (!m_handle)
        return;
    fb::Status st;
    try {
        m_handle->commit(&st);
    } catch (const FbException&) {
        try {
            m_handle->rollback(&st);
        } catch (const FbException&) {
            m_handle->release();
        }
    }
    m_handle = nullptr;
}

void runAtomically(Transaction& tr, const std::function<void()>& work)
{
    tr.start();
    ++tr.m_units;
    try {
        work();
        tr.commitRetaining();
        --tr.m_units;
    } catch (...) {
        --tr.m_units;
        try {
            tr.rollbackRetaining();
        } catch (const DbError&) {
        }
        throw;
    }
}

QDate serverDate(Transaction& tr)
{
    return Query::scalar(tr, QStringLiteral("select current_date from rdb$database")).toDate();
}

QDateTime serverTimestamp(Transaction& tr)
{
    return Query::scalar(tr, QStringLiteral("select current_timestamp from rdb$database")).toDateTime();
}

qint64 nextGeneratorValue(Transaction& tr, const QString& generator)
{
    // The name is an identifier, not a value: accept plain identifiers only.
    for (QChar c : generator)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) || c.unicode() > 127)
            throw DbError(QStringLiteral("Geçersiz generator adı: %1").arg(generator));
    return Query::scalar(tr, QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(generator)).toLongLong();
}

} // namespace db
