/*
 * Query passes nearly every call to its own Statement, which holds the handles, the parameter
 * values and the current row. Query adds index checks, the one-shot helpers, and its registration
 * as a handle owner of the transaction's database for as long as it exists. Typed reads go to the
 * statement's output layout. They pass along its row buffer and the transaction, which blob reads
 * need.
 */
#include "src/platform/db/query.h"

#include "src/platform/db/statement.h"

namespace db {

Query::Query(Transaction& tr, const QString& sql) : m_tr(tr), m_stmt(std::make_unique<Statement>(tr))
{
    // The query is registered before anything is prepared and unregistered in the destructor, so
    // the database's owners include this query for its whole lifetime.
    tr.database().registerOwner(this);
    if (!sql.isEmpty())
        m_stmt->setSql(sql);
}

Query::~Query() { m_tr.database().unregisterOwner(this); }

void Query::setSql(const QString& sql) { m_stmt->setSql(sql); }
const QString& Query::sql() const { return m_stmt->sql(); }
void Query::setParam(const QString& name, const QVariant& value) { m_stmt->setParam(name, value); }
QVariant Query::param(const QString& name) const { return m_stmt->param(name); }
QStringList Query::paramNames() const { return m_stmt->paramNames(); }
void Query::clearParams() { m_stmt->clearParams(); }
void Query::exec() { m_stmt->execute(); }
bool Query::next() { return m_stmt->fetch(); }
void Query::close() { m_stmt->closeCursor(); }
bool Query::isActive() const { return m_stmt->cursorOpen() || m_stmt->hasRow(); }

int Query::fieldCount() const
{
    // Prepares without executing, so the column layout can be read before exec(). A statement that
    // is already prepared returns at once.
    m_stmt->prepare();
    return m_stmt->layout().count();
}

const FieldInfo& Query::field(int i) const
{
    m_stmt->prepare();
    return m_stmt->layout().info(i);
}

int Query::fieldIndex(const QString& name) const
{
    m_stmt->prepare();
    return m_stmt->layout().indexOf(name);
}

QVariant Query::value(int i) const
{
    // value() does not prepare. The index is checked against the layout the statement holds at
    // that moment.
    if (i < 0 || i >= m_stmt->layout().count())
        throw DbError(QStringLiteral("Alan yok: %1").arg(i));
    return m_stmt->value(i);
}

QVariant Query::value(const QString& name) const
{
    const int i = m_stmt->layout().indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Alan yok: %1").arg(name));
    return m_stmt->value(i);
}

namespace {
// The same check as in value(int), made before the typed reads, which index the row buffer
// directly.
void checkIndex(const Statement& s, int i)
{
    if (i < 0 || i >= s.layout().count())
        throw DbError(QStringLiteral("Alan yok: %1").arg(i));
}
} // namespace

bool Query::isNull(int i) const
{
    checkIndex(*m_stmt, i);
    return m_stmt->layout().isNull(i, m_stmt->rowData());
}
QString Query::text(int i) const
{
    checkIndex(*m_stmt, i);
    return m_stmt->layout().text(i, m_stmt->rowData(), m_tr);
}
qint64 Query::integer(int i) const
{
    checkIndex(*m_stmt, i);
    return m_stmt->layout().integer(i, m_stmt->rowData(), m_tr);
}
Decimal Query::decimal(int i) const
{
    checkIndex(*m_stmt, i);
    return m_stmt->layout().decimal(i, m_stmt->rowData(), m_tr);
}
QDate Query::date(int i) const
{
    checkIndex(*m_stmt, i);
    return m_stmt->layout().date(i, m_stmt->rowData(), m_tr);
}

qint64 Query::rowsAffected() const { return m_stmt->rowsAffected(); }

QVariant Query::scalar(Transaction& tr, const QString& sql, const QVariantHash& params)
{
    Query q(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    // No row gives an invalid QVariant, and so does a NULL in the first column. The caller cannot
    // tell the two apart.
    return q.next() ? q.value(0) : QVariant();
}

qint64 Query::execute(Transaction& tr, const QString& sql, const QVariantHash& params)
{
    Query q(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

void Query::executeRaw(Transaction& tr, const QString& sql)
{
    Query q(tr);
    // With namedParams false the text is kept as written and has no parameters, so prepare's count
    // check expects none.
    q.m_stmt->setSql(sql, false);
    q.exec();
}

// These are the handle-owner overrides. releaseHandles frees the cursor and statement handles;
// closeCursor only ends the cursor and clears the pending row.
void Query::releaseHandles() { m_stmt->release(); }
void Query::closeCursor() { m_stmt->closeCursor(); }

} // namespace db
