/*
 * Backs the services screen with the service list and its own copy of the service types. formShow
 * clears the search, reads every type, then reopens the services. bul stores the search text with
 * its Turkish upper and lower forms, loads every service and emits filterChanged; the screen then
 * asks rowVisible for each row. rowColour finds a row's type among the loaded types and reads the
 * type's colour through storedColour.
 */
#include "src/catalogues/fhizmetlogic.h"
#include "fields.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include <QLocale>

namespace catalogues {

namespace H = fields::LHIZMET;

// The value is read as text, trimmed and parsed as a 64-bit number. For example, " 255 " gives
// 255, while "-1", "abc" and 16777216 (one above 0xffffff) give none.
std::optional<quint32> storedColour(const QVariant& stored)
{
    bool ok = false;
    const qint64 v = stored.toString().trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xffffff)
        return std::nullopt;
    return quint32(v);
}

FhizmetLogic::FhizmetLogic(core::Session& session, QObject* parent)
    : QObject(parent), thizmet(session.ses), thizmettur(session.ses), m_s(session)
{
    thizmet.setObjectName(QStringLiteral("thizmet"));
    thizmet.setSelectSql(QStringLiteral("select e.* from lhizmet e order by e.hizmetkod"));
    thizmet.setAutoCommit(true);
    // GUNUSTLIM gets 0 only on insert. PASIF gets "0" on every save when its text is empty, and a
    // NULL reads as empty too, so an existing row without the flag receives it the next time it is
    // saved.
    thizmet.beforePost = [](db::Dataset& ds) {
        if (ds.state() == db::Dataset::Insert && ds.isNull(H::GUNUSTLIM))
            ds.setValue(H::GUNUSTLIM, 0);
        if (ds.value(H::PASIF).toString().isEmpty())
            ds.setValue(H::PASIF, QStringLiteral("0"));
    };
    thizmettur.setObjectName(QStringLiteral("thizmettur"));
    thizmettur.setSelectSql(QStringLiteral("select * from hizmettur order by turno"));
}

void FhizmetLogic::formShow()
{
    m_filter.clear();
    m_upper.clear();
    m_lower.clear();
    try {
        thizmettur.close();
        thizmettur.open();
        // Every type is fetched because rowColour scans thizmettur up to rowCount.
        thizmettur.fetchAll();
        thizmet.close();
        thizmet.open();
        setTableStatements(thizmet, H::kTable, {H::HIZMETKOD});
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Hizmet listesi açılamadı."));
    }
    // filterChanged is emitted after the catch, so the screen refreshes its rows even when opening
    // fails.
    emit filterChanged();
}

void FhizmetLogic::bul(const QString& text)
{
    if (text.isEmpty())
        return;
    // Turkish casing folds i and ı the way Turkish writes them, for example "i" upper-cases to
    // "İ".
    const QLocale tr(QLocale::Turkish);
    m_filter = text;
    m_upper = tr.toUpper(text);
    m_lower = tr.toLower(text);
    if (thizmet.isOpen())
        thizmet.fetchAll(); // the search covers every service, not only the rows seen so far
    emit filterChanged();
}

void FhizmetLogic::tumListe()
{
    m_filter.clear();
    m_upper.clear();
    m_lower.clear();
    emit filterChanged();
}

bool FhizmetLogic::rowVisible(int row) const
{
    if (m_filter.isEmpty())
        return true;
    // A row being typed stays in sight whatever its name.
    if (thizmet.isEditing() && row == thizmet.currentRow())
        return true;
    const QLocale tr(QLocale::Turkish);
    const QString name = thizmet.valueAt(row, thizmet.fieldIndex(H::HIZMETADI)).toString();
    // A row is kept when its upper-cased name holds the upper-cased text or its lower-cased name
    // holds the lower-cased text. For example, the text "kan" matches "KAN SAYIMI".
    return tr.toUpper(name).contains(m_upper) || tr.toLower(name).contains(m_lower);
}

std::optional<quint32> FhizmetLogic::rowColour(int row) const
{
    // Without both datasets open there is no colour, and the grid keeps its normal colours.
    if (!thizmet.isOpen() || !thizmettur.isOpen())
        return std::nullopt;
    const QVariant tur = thizmet.valueAt(row, thizmet.fieldIndex(H::HIZMETGRUPKOD));
    if (tur.isNull() || tur.toLongLong() <= 0)
        return std::nullopt;
    const int no = thizmettur.fieldIndex(fields::HIZMETTUR::TURNO);
    const int renk = thizmettur.fieldIndex(fields::HIZMETTUR::TURRENK);
    // The scan goes through the types in order, and the first type whose TURNO equals the row's
    // type number supplies the colour.
    for (int r = 0; r < thizmettur.rowCount(); ++r) {
        if (thizmettur.valueAt(r, no).toLongLong() == tur.toLongLong())
            return storedColour(thizmettur.valueAt(r, renk));
    }
    return std::nullopt;
}

bool FhizmetLogic::post()
{
    // The raised code-in-use error is checked before the empty-or-repeated case. Any other error
    // gets an empty text.
    return postRow(thizmet, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kHizmetKoduKullaniliyor))
            return QStringLiteral("Bu hizmet işlemlerde kullanılmış, kodu değiştirilemez!");
        if (isEmptyOrRepeated(e))
            return QStringLiteral("Hizmet Kodu Boş Yada Tekrarlanmaz !");
        return QString();
    });
}

// When there is no current row (-1), the visibility check is skipped and the call goes on to
// deleteRow.
bool FhizmetLogic::sil()
{
    // A row the search hides is not deleted.
    if (thizmet.currentRow() >= 0 && !rowVisible(thizmet.currentRow()))
        return false;
    return deleteRow(thizmet, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kHizmetKullaniliyor) || e.isForeignKeyViolation())
            return QStringLiteral("Bu hizmet işlemlerde kullanılmış,silinemez!");
        return QString();
    });
}

} // namespace catalogues
