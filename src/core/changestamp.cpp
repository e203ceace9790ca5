/*
 * Implements the change-stamp checks on top of db::Query and db::Dataset. Helpers build a select
 * of the three stamp columns for one row, found by key parameters named k0, k1 and so on, and can
 * lock that row. checkStamp and readStamp run this select inside the caller's transaction.
 * guardDataset adds checkStamp to the dataset's beforePost hook and points the dataset's refresh
 * statement at the same stamp columns. ChangedElsewhere turns a caught conflict into the Turkish
 * text shown to the user.
 */
#include "src/core/changestamp.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/query.h"
#include <utility>

namespace core {

namespace {

// Keys are numbered by position: columns X and Y give "X = :k0 and Y = :k1". The values passed to
// bindKeys must therefore match in number and order.
QString keyCondition(const QStringList& keyColumns)
{
    QStringList parts;
    for (int i = 0; i < keyColumns.size(); ++i)
        parts << QStringLiteral("%1 = :k%2").arg(keyColumns[i]).arg(i);
    return parts.join(QStringLiteral(" and "));
}

void bindKeys(db::Query& q, const QVariantList& keys)
{
    for (int i = 0; i < keys.size(); ++i)
        q.setParam(QStringLiteral("k%1").arg(i), keys[i]);
}

// Table and column names come from the program, never from typed text.
QString stampSelect(const QString& table, const QStringList& keyColumns, bool lock)
{
    // With lock, the statement ends in " with lock", so the row is locked in the caller's
    // transaction between the check and the update that follows.
    return QStringLiteral("select %1, %2, %3 from %4 where %5%6")
        .arg(kStampCounter, kStampUser, kStampTime, table, keyCondition(keyColumns),
             lock ? QStringLiteral(" with lock") : QString());
}

} // namespace

QString ChangedElsewhere::notice(const QString& what) const
{
    if (deleted)
        return QStringLiteral("%1 siz açtıktan sonra başka bir iş istasyonunda silinmiş; kaydedilmedi.").arg(what);
    // A blank user falls back to a generic name and an invalid time to "?", so the text never
    // shows an empty gap.
    const QString by = user.trimmed().isEmpty() ? QStringLiteral("bilinmeyen kullanıcı") : user.trimmed();
    const QString at = when.isValid() ? when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QStringLiteral("?");
    return QStringLiteral("%1 siz açtıktan sonra başka bir iş istasyonunda değiştirilmiş (değiştiren: %2, %3); "
                          "üzerine yazılmadı.")
        .arg(what, by, at);
}

QString ChangedElsewhere::question(const QString& what) const
{
    return notice(what)
           + QStringLiteral("\nKayıt yeniden yüklensin mi? (Hayır derseniz girdiğiniz bilgiler ekranda kalır, "
                            "kaydedilmez.)");
}

void setStampUser(db::Transaction& tr, const QString& kuladi)
{
    // The name goes into the connection's USER_SESSION context, cut to the 20 characters of the
    // cast. An empty name is bound as NULL.
    db::Query::scalar(tr,
                      QStringLiteral("select rdb$set_context('USER_SESSION', 'ORVELTA_KULADI', "
                                     "cast(:k as varchar(20))) from rdb$database"),
                      {{QStringLiteral("k"), kuladi.isEmpty() ? QVariant() : QVariant(kuladi.left(20))}});
}

void checkStamp(db::Transaction& tr, const QString& table, const QStringList& keyColumns, const QVariantList& keys,
                qint64 loaded)
{
    db::Query q(tr, stampSelect(table, keyColumns, true));
    bindKeys(q, keys);
    q.exec();
    // No row under the key means the row was deleted after it was loaded.
    if (!q.next())
        throw ChangedElsewhere{true, {}, {}};
    // A NULL counter reads as 0, so a row loaded before any stamp was set still matches as long as
    // it is unchanged.
    if (stampValue(q.value(0)) != loaded)
        throw ChangedElsewhere{false, q.value(1).toString(), q.value(2).toDateTime()};
}

qint64 readStamp(db::Transaction& tr, const QString& table, const QStringList& keyColumns, const QVariantList& keys)
{
    db::Query q(tr, stampSelect(table, keyColumns, false));
    bindKeys(q, keys);
    q.exec();
    // A missing row also reads 0, the same as a row that was never changed.
    return q.next() ? stampValue(q.value(0)) : 0;
}

void guardDataset(db::Dataset& ds, const QString& table, const QStringList& keyColumns, std::function<qint64()> loaded)
{
    auto keysOf = [keyColumns](const db::Dataset& d, bool old) {
        QVariantList keys;
        for (const QString& k : keyColumns)
            keys << (old ? d.oldValue(k) : d.value(k));
        return keys;
    };
    // The existing hook is captured and runs after the check, so earlier beforePost logic is kept
    // and a conflict stops the save before that logic runs.
    auto before = ds.beforePost;
    ds.beforePost = [before, keysOf, table, keyColumns, loaded = std::move(loaded)](db::Dataset& d) {
        if (d.state() == db::Dataset::Edit) {
            // The keys come from old values, so the stored row is found even when the edit changed
            // a key column. The expected counter is loaded() when given, otherwise the counter the
            // row was read with.
            const qint64 expected = loaded ? loaded() : stampValue(d.oldValue(kStampCounter));
            checkStamp(d.transaction(), table, keyColumns, keysOf(d, true), expected);
        }
        if (before)
            before(d);
    };
    // The stamp the save itself left, read back into the row.
    QStringList where;
    // These parameters are named after the key columns themselves, unlike the k0, k1 of the check.
    for (const QString& k : keyColumns)
        where << QStringLiteral("%1 = :%1").arg(k);
    ds.setRefreshSql(QStringLiteral("select %1, %2, %3 from %4 where %5")
                         .arg(kStampCounter, kStampUser, kStampTime, table, where.join(QStringLiteral(" and "))));
}

} // namespace core
