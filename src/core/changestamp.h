#pragma once
// Rows several workstations edit (visits, patient cards, epikriz rows) carry a
// change stamp the database keeps itself: a counter, the program user who made
// the last change and when (DEGSAYAC, DEGKULADI, DEGZAMAN, set by the tables'
// BEFORE UPDATE triggers). A save locks the stored row first and compares its
// counter with the one the row had when this workstation loaded it: a
// different counter means another workstation changed the row in between, and
// the save stops instead of writing over that change.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace core {

inline const QString kStampCounter = QStringLiteral("DEGSAYAC");
inline const QString kStampUser = QStringLiteral("DEGKULADI");
inline const QString kStampTime = QStringLiteral("DEGZAMAN");

// Thrown by a guarded save when the row changed (or went) since it was loaded.
struct ChangedElsewhere {
    bool deleted = false;
    QString user;   // the program user of the other change (KULADI)
    QDateTime when; // when it was made
    // What happened to `what` ("Bu hasta kabul kaydı"), by whom and when.
    QString notice(const QString& what) const;
    // The notice and whether to reload.
    QString question(const QString& what) const;
};

// Makes the program user the name the triggers stamp on this connection's
// changes. Run after every login and reconnect; nothing is stamped with a
// name of the last user of the workstation after a logout.
void setStampUser(db::Transaction& tr, const QString& kuladi);

// A counter as stored: a row never changed since stamps were added reads NULL, that is 0.
inline qint64 stampValue(const QVariant& counter) { return counter.isNull() ? 0 : counter.toLongLong(); }

// Locks the stored row of `table` with the given key and throws
// ChangedElsewhere when its counter is not `loaded`. Throws db::DbError on a
// lock held past the time-out.
void checkStamp(db::Transaction& tr, const QString& table, const QStringList& keyColumns, const QVariantList& keys,
                qint64 loaded);
// The stored counter of a row (0 when the row is gone).
qint64 readStamp(db::Transaction& tr, const QString& table, const QStringList& keyColumns, const QVariantList& keys);

// Guards a dataset's saves of edited rows (new rows need none): before the
// update the stored counter is compared with `loaded()`, by default the
// counter the row was read with; after it the row takes the counter its own
// save left, so the next save of the same row compares with that. The
// dataset's select must return the stamp columns.
void guardDataset(db::Dataset& ds, const QString& table, const QStringList& keyColumns,
                  std::function<qint64()> loaded = {});

} // namespace core
