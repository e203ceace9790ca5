#pragma once
// Small helpers the admission logic shares for writes done as one unit of work.
#include "src/platform/db/dataset.h"
#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/decimal.h"
#include <QVariant>
#include <QVector>
#include <initializer_list>

namespace admission {

// Writes of a save belong to one unit of work: the datasets must not commit on their own.
class NoAutoCommit {
public:
    explicit NoAutoCommit(std::initializer_list<db::Dataset*> sets) : m_sets(sets)
    {
        for (db::Dataset* d : m_sets)
            d->setAutoCommit(false);
    }
    ~NoAutoCommit()
    {
        for (db::Dataset* d : m_sets)
            d->setAutoCommit(true);
    }
    NoAutoCommit(const NoAutoCommit&) = delete;
    NoAutoCommit& operator=(const NoAutoCommit&) = delete;

private:
    QVector<db::Dataset*> m_sets;
};

// A row held for the whole lock time-out is no race: another workstation's
// transaction stays open on it (a hung computer, a pulled cable), and waiting
// again would only freeze this one too. The engine refuses such a row as it
// refuses a race (an update conflict, or a key violation for a key another open
// transaction inserted), so the attempt's own length tells them apart: a race
// is refused as soon as the other save commits, within milliseconds.
inline bool isStall(const db::DbError& e, qint64 attemptMs)
{
    return e.isLockTimeout() || attemptMs >= qint64(db::kLockTimeoutSeconds - 1) * 1000;
}

// A money value as read from the database; null counts as zero.
inline db::Decimal decimalOf(const QVariant& v)
{
    if (v.isNull())
        return db::Decimal(0, 2);
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::fromInt(v.toLongLong());
}

} // namespace admission
