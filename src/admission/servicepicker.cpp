/*
 * Service catalogue. The dataset thizmet is reopened with one of three statements: active
 * services, one service type selected by marker, or a type-ahead search on the typed text. The
 * group filter is rebuilt from the session's service-type dataset between the entries "Aktif
 * Hizmetler" (marker -1) and "Tüm Hizmetler" (marker -2). The same list supplies row colours by
 * type number. Filtering and searching report database errors as failure messages. The constructor
 * and reload() do not catch them.
 */
#include "src/admission/servicepicker.h"
#include "src/admission/admissionsql.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

ServicePicker::ServicePicker(core::Session& session, QObject* parent)
    : QObject(parent), thizmet(session.ses), m_s(session)
{
    thizmet.setObjectName(QStringLiteral("thizmet"));
    thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
}

void ServicePicker::dbError(const db::DbError& e) { m_s.messages.failure(ui::databaseFailureText(e), e.message()); }

void ServicePicker::reload()
{
    thizmet.close();
    thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
    thizmet.open();
}

void ServicePicker::buildGroupFilter()
{
    m_groupFilter.clear();
    // The first entry has marker -1 and a white swatch.
    m_groupFilter.append({0xFFFFFF, QStringLiteral("Aktif Hizmetler"), -1});
    db::Dataset& types = m_s.fveriler.thizmettur;
    if (types.isOpen()) {
        // All rows are fetched so that rowCount() covers every service type, not just those read
        // so far.
        types.fetchAll();
        const int turno = types.fieldIndex(fields::HIZMETTUR::TURNO);
        const int adi = types.fieldIndex(fields::HIZMETTUR::TURADI);
        const int renk = types.fieldIndex(fields::HIZMETTUR::TURRENK);
        for (int row = 0; row < types.rowCount(); ++row) {
            // An empty or unreadable TURRENK is no colour: such rows keep the grid's normal look.
            bool ok = false;
            // For example, a TURRENK of "255" gives colour 0x0000FF. A value of "abc", "-1" or
            // "16777216" gives no colour.
            const qint64 stored = types.valueAt(row, renk).toString().trimmed().toLongLong(&ok);
            std::optional<quint32> colour;
            if (ok && stored >= 0 && stored <= 0xFFFFFF)
                colour = quint32(stored);
            m_groupFilter.append({colour, types.valueAt(row, adi).toString(), types.valueAt(row, turno).toInt()});
        }
    }
    m_groupFilter.append({0x000000, QStringLiteral("Tüm Hizmetler"), -2});
    emit groupFilterChanged();
}

void ServicePicker::resetGroupFilter()
{
    // Only the index is reset; thizmet keeps whatever rows it lists.
    m_groupFilterIndex = 0;
    emit groupFilterChanged();
}

std::optional<quint32> ServicePicker::serviceTypeColour(const QVariant& turno) const
{
    // Null, zero and negative type numbers give no colour, so the -1 and -2 entries are never
    // matched.
    if (turno.isNull() || turno.toLongLong() <= 0)
        return std::nullopt;
    for (const GroupFilterEntry& e : m_groupFilter) {
        // The first entry with that marker decides. A type with no readable colour gives nothing
        // here, too.
        if (e.marker == turno.toLongLong())
            return e.colour;
    }
    return std::nullopt;
}

bool ServicePicker::applyGroupFilter(int index)
{
    // An index outside the list returns false and leaves the current index unchanged.
    if (index < 0 || index >= m_groupFilter.size())
        return false;
    m_groupFilterIndex = index;
    const int marker = m_groupFilter[index].marker;
    // Marker 0, as a type whose TURNO reads as 0 gets, is selected but lists nothing new.
    if (marker == 0)
        return false;
    try {
        thizmet.close();
        if (marker < 0) {
            thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
        } else {
            thizmet.setSelectSql(QString::fromLatin1(sql::pickerGroup));
            // Grup is bound to the marker, which is the type's TURNO.
            thizmet.setParam(QStringLiteral("Grup"), marker);
        }
        thizmet.open();
    } catch (const db::DbError& e) {
        // After an error, true is still returned, and thizmet may be left closed.
        dbError(e);
    }
    return true;
}

void ServicePicker::searchKey(const QString& text, bool backspace)
{
    // With backspace, the text is ignored.
    if (backspace)
        m_typed.backspace();
    else
        for (QChar c : text)
            m_typed.type(c);
    applySearch();
}

void ServicePicker::applySearch()
{
    try {
        thizmet.close();
        thizmet.setSelectSql(sql::pickerSearch());
        thizmet.setParam(QLatin1String(ui::kTypeAheadParam), ui::typeAheadPattern(m_typed.text()));
        thizmet.open();
    } catch (const db::DbError& e) {
        dbError(e);
    }
    // typedChanged is emitted even when the search failed, so the shown text keeps up with the
    // typed text.
    emit typedChanged();
}

} // namespace admission
