#include "src/lists/listquery.h"
#include "src/admission/fhastalistelogic.h"
#include "src/platform/db/dataset.h"

namespace lists {

QString textParam(const QString& name)
{
    return QStringLiteral("cast(:%1 as varchar(250) character set win1254)").arg(name);
}

QString startsWith(const QString& column, const QString& name, const QString& typed, QVariantHash& params)
{
    // The pattern's fixed beginning is one character shorter than the parameter
    // of the LIKE, which also holds the appended "%".
    const QString text = typed.left(249);
    params.insert(name + QStringLiteral("Bas"), admission::likePrefix(text));
    params.insert(name, text + QLatin1Char('%'));
    return QStringLiteral("%1 starting with %2 and %1 like cast(:%3 as varchar(251) character set win1254)")
        .arg(column, textParam(name + QStringLiteral("Bas")), name);
}

QString dateRangeError(const QDate& from, const QDate& to)
{
    if (from.isValid() && to.isValid() && to < from)
        return QStringLiteral("Bitiş tarihi (%1) başlangıç tarihinden (%2) önce olamaz. Lütfen tarihleri düzeltiniz.")
            .arg(to.toString(QStringLiteral("dd.MM.yyyy")), from.toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

QString dateCondition(const QString& column, const QDate& from, const QDate& to, QVariantHash& params)
{
    if (!from.isValid())
        return {};
    params.insert(QStringLiteral("tar1"), from);
    if (!to.isValid())
        return QStringLiteral("%1 = :tar1").arg(column);
    params.insert(QStringLiteral("tar2"), to);
    return QStringLiteral("%1 >= :tar1 and %1 <= :tar2").arg(column);
}

qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

void openWith(db::Dataset& ds, const BoundSql& b)
{
    ds.close();
    ds.setSelectSql(b.sql);
    for (auto it = b.params.cbegin(); it != b.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

bool fetchAllRows(db::Dataset& ds, const Progress& progress)
{
    constexpr int kBlock = 2000;
    while (ds.canFetchMore()) {
        ds.fetchMore(kBlock);
        if (progress && !progress(ds.rowCount(), ds.rowCount()))
            return false;
    }
    return true;
}

} // namespace lists
