/*
 * Shared helpers that turn typed filters into bound conditions and open datasets on them. Where
 * collects condition texts in order and writes their values into a hash owned by the caller;
 * clause or andClause then joins the texts. The free functions build single conditions, open a
 * dataset on a BoundSql, and read a result to its end. Database failures are shown as messages
 * here, except in openWith, which leaves them to its caller.
 */
#include "src/lists/listquery.h"
#include "src/admission/fhastalistelogic.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace lists {

void Where::add(const QString& condition, const QVariantHash& values)
{
    // A name that is already in the hash is overwritten, so each condition needs parameter names
    // of its own.
    m_parts << condition;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_params.insert(it.key(), it.value());
}

void Where::equalsText(const QString& column, const QString& name, const QString& typed)
{
    // 250 characters matches the width textParam casts to.
    if (!typed.isEmpty())
        add(QStringLiteral("%1 = %2").arg(column, textParam(name)), {{name, typed.left(250)}});
}

void Where::startsWith(const QString& column, const QString& name, const QString& typed)
{
    if (!typed.isEmpty())
        m_parts << lists::startsWith(column, name, typed, m_params);
}

void Where::dates(const QString& column, const QDate& from, const QDate& to)
{
    if (const QString d = dateCondition(column, from, to, m_params); !d.isEmpty())
        m_parts << d;
}

bool Where::patientNumber(const QString& column, const QString& typed, QString* refusal)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    // Example: " 0123 " trims to "0123" and binds 123, while "12a" is refused.
    const qint64 n = text.toLongLong(&ok);
    if (!ok) {
        *refusal = QStringLiteral("\"H. Kayıt No\" yalnız rakamlardan oluşmalıdır.");
        return false;
    }
    // The parameter name is always hno, so one Where holds one patient number.
    add(column + QStringLiteral(" = :hno"), {{QStringLiteral("hno"), n}});
    return true;
}

QString Where::clause() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and "));
}

QString Where::andClause() const
{
    QString out;
    for (const QString& p : m_parts)
        out += QStringLiteral(" and ") + p;
    return out;
}

QString orderByName(const QString& alias, const QString& ad, const QString& soyad)
{
    // When both names were typed, the first name decides the order.
    if (!ad.isEmpty())
        return QStringLiteral(" order by %1.had").arg(alias);
    if (!soyad.isEmpty())
        return QStringLiteral(" order by %1.hsoyad").arg(alias);
    return {};
}

QString textParam(const QString& name)
{
    return QStringLiteral("cast(:%1 as varchar(250) character set win1254)").arg(name);
}

QString startsWith(const QString& column, const QString& name, const QString& typed, QVariantHash& params)
{
    // The pattern's fixed beginning is one character shorter than the parameter
    // of the LIKE, which also holds the appended "%".
    const QString text = typed.left(249);
    // name + "Bas" feeds the starting-with seek, and name holds the text with "%" for the LIKE.
    // Example: typed "AB_" binds "AB_%", in which the "_" matches any one character.
    params.insert(name + QStringLiteral("Bas"), admission::likePrefix(text));
    params.insert(name, text + QLatin1Char('%'));
    return QStringLiteral("%1 starting with %2 and %1 like cast(:%3 as varchar(251) character set win1254)")
        .arg(column, textParam(name + QStringLiteral("Bas")), name);
}

QString dateRangeError(const QDate& from, const QDate& to)
{
    // The check runs only when both dates are valid, so a missing date never gives an error.
    if (from.isValid() && to.isValid() && to < from)
        return QStringLiteral("Bitiş tarihi (%1) başlangıç tarihinden (%2) önce olamaz. Lütfen tarihleri düzeltiniz.")
            .arg(to.toString(QStringLiteral("dd.MM.yyyy")), from.toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

QString dateCondition(const QString& column, const QDate& from, const QDate& to, QVariantHash& params)
{
    if (!from.isValid())
        return {};
    // The names tar1 and tar2 are fixed, so one hash holds one date condition.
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
    // Example: " 12 " gives 12, while "" and "x" give 0, the same as a typed 0.
    return ok ? n : 0;
}

void openWith(db::Dataset& ds, const BoundSql& b)
{
    // The dataset is closed first so the new text and values take effect on the next open.
    ds.close();
    ds.setSelectSql(b.sql);
    for (auto it = b.params.cbegin(); it != b.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

void openEmptyResult(db::Dataset& ds, const QString& sql, ui::MessageService& messages)
{
    try {
        ds.close();
        ds.setSelectSql(sql);
        ds.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(messages, e);
    }
}

void reopenLists(std::initializer_list<db::Dataset*> lists, ui::MessageService& messages, const QString& failure)
{
    try {
        // One try covers all the lists. The first failure ends the loop, and the lists after it
        // are not reopened.
        for (db::Dataset* ds : lists) {
            ds->close();
            ds->open();
        }
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(messages, e, failure);
    }
}

bool openSearch(db::Dataset& ds, const BoundSql& b, const QString& refusal, ui::MessageService& messages,
                const QString& failure)
{
    // A refused statement leaves ds as it was, so the previous result stays on screen.
    if (b.sql.isEmpty()) {
        messages.warning(QStringLiteral("Uyarı"), refusal);
        return false;
    }
    try {
        openWith(ds, b);
        return true;
    } catch (const db::DbError& e) {
        // Closing after a failure lets callers detect it through isOpen, as
        // FhizmethastaraporLogic::bul does.
        ds.close();
        ui::showDatabaseFailure(messages, e, failure);
        return false;
    }
}

bool fetchAllRows(db::Dataset& ds, const Progress& progress)
{
    constexpr int kBlock = 2000;
    while (ds.canFetchMore()) {
        ds.fetchMore(kBlock);
        // Both arguments are the rows read so far, because the final count is not known until the
        // end.
        if (progress && !progress(ds.rowCount(), ds.rowCount()))
            return false;
    }
    return true;
}

} // namespace lists
