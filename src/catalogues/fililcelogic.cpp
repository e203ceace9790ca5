/*
 * Backs the provinces screen with the provinces, the districts of the current province, and two
 * one-row queries that give the next province and district numbers. til and tilce carry their own
 * insert, update and delete statements, keyed on the old codes, and commit on their own. Each
 * change of current row or state on til calls ilChanged, which reopens tilce with that province's
 * code as its parameter. A new district takes its province code and its number in beforePost.
 */
#include "src/catalogues/fililcelogic.h"
#include "fields.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace catalogues {

namespace I = fields::TIL;
namespace C = fields::TILCE;

namespace {
const QString kIlkodParam = QStringLiteral("ilkod");
// The next numbers as tilkodbul and tilcekodbul name them (NULL on an empty table).
const QString kSira = QStringLiteral("SIRA");
// The column name that nextNumber reads from tilcekodbul.
const QString kSiraa = QStringLiteral("SIRAA");

// The query is reopened so the highest number is read at the moment of saving, its first row is
// read, and the query is closed again. An empty table, or a highest code of 0 (turned to NULL by
// nullif), gives 1. For example, a highest ILKOD of 7 gives 8.
qint64 nextNumber(db::Dataset& ds, const QString& column)
{
    ds.close();
    ds.open();
    const QVariant v = ds.isEmpty() ? QVariant() : ds.value(column);
    ds.close();
    return v.isNull() || v.toLongLong() <= 0 ? 1 : v.toLongLong();
}
} // namespace

FililceLogic::FililceLogic(core::Session& session, QObject* parent)
    : QObject(parent), til(session.ses), tilce(session.ses), tilkodbul(session.ses), tilcekodbul(session.ses),
      m_s(session)
{
    til.setObjectName(QStringLiteral("til"));
    til.setSelectSql(QStringLiteral("select * from til order by ilad"));
    til.setInsertSql(QStringLiteral("insert into TIL (ILKOD, ILAD, ULKE) values (:ILKOD, :ILAD, :ULKE)"));
    // ILKOD is not in the update, so a province keeps its code and the row is found by its old
    // one.
    til.setUpdateSql(QStringLiteral("update TIL set ILAD = :ILAD, ULKE = :ULKE where ILKOD = :OLD_ILKOD"));
    til.setDeleteSql(QStringLiteral("delete from TIL where ILKOD = :OLD_ILKOD"));
    til.setAutoCommit(true);
    // The province number is assigned only on insert. Any ULKE other than "1" is stored as "0".
    til.beforePost = [this](db::Dataset& ds) {
        if (ds.state() == db::Dataset::Insert)
            ds.setValue(I::ILKOD, nextNumber(tilkodbul, kSira));
        // Unchecked "Ülke Dışı" is "0"; the column holds one character.
        if (ds.value(I::ULKE).toString() != QLatin1String("1"))
            ds.setValue(I::ULKE, QStringLiteral("0"));
    };

    tilce.setObjectName(QStringLiteral("tilce"));
    tilce.setSelectSql(QStringLiteral("select * from tilce where ilkod=:ilkod order by ilcead"));
    tilce.setInsertSql(QStringLiteral("insert into TILCE (ILCEKOD, ILKOD, ILCEAD) values (:ILCEKOD, :ILKOD, :ILCEAD)"));
    tilce.setUpdateSql(QStringLiteral(
        "update TILCE set ILKOD = :ILKOD, ILCEAD = :ILCEAD where ILCEKOD = :OLD_ILCEKOD and ILKOD = :OLD_ILKOD"));
    tilce.setDeleteSql(QStringLiteral("delete from TILCE where ILCEKOD = :OLD_ILCEKOD and ILKOD = :OLD_ILKOD"));
    tilce.setAutoCommit(true);
    tilce.beforePost = [this](db::Dataset& ds) {
        // Only new districts are numbered; a district that is being edited keeps its keys.
        if (ds.state() != db::Dataset::Insert)
            return;
        // The save is refused when the province is still being inserted, when no province is
        // current, or when the province has no code. A warning is shown and db::Abort is thrown to
        // stop the save.
        if (til.state() == db::Dataset::Insert || til.currentRow() < 0 || til.isNull(I::ILKOD)) {
            m_s.messages.warning(kUyari, QStringLiteral("Önce il/ülke kaydını yapınız."));
            throw db::Abort{};
        }
        ds.setValue(C::ILKOD, til.value(I::ILKOD));
        // District numbers come from the highest ILCEKOD over the whole table, not per province.
        ds.setValue(C::ILCEKOD, nextNumber(tilcekodbul, kSiraa));
    };

    tilkodbul.setObjectName(QStringLiteral("tilkodbul"));
    tilkodbul.setSelectSql(QStringLiteral("select nullif(max(ilkod),0)+1 sira from til"));
    tilcekodbul.setObjectName(QStringLiteral("tilcekodbul"));
    tilcekodbul.setSelectSql(QStringLiteral("select nullif(max(ilcekod),0)+1 siraa from tilce"));

    // Both signals lead to ilChanged, so moving to another province, and entering or leaving
    // insert, both refresh the districts.
    connect(&til, &db::Dataset::currentRowChanged, this, &FililceLogic::ilChanged);
    connect(&til, &db::Dataset::stateChanged, this, &FililceLogic::ilChanged);
}

void FililceLogic::ilChanged()
{
    if (!til.isOpen())
        return;
    // While a province is being inserted, or no province is current, the parameter is NULL. In SQL
    // "ilkod = NULL" matches no district, so the list is empty.
    const QVariant ilkod =
        til.currentRow() >= 0 && til.state() != db::Dataset::Insert ? til.value(I::ILKOD) : QVariant();
    // The reread is skipped when the list is already open for the same province and no district is
    // being edited.
    if (tilce.isOpen() && tilce.param(kIlkodParam) == ilkod && !tilce.isEditing())
        return;
    try {
        // An unsaved district edit is dropped before the list switches to another province.
        if (tilce.isEditing())
            tilce.cancel();
        tilce.close();
        tilce.setParam(kIlkodParam, ilkod);
        tilce.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlçeler okunamadı."));
    }
}

void FililceLogic::formShow()
{
    try {
        // Edits are cancelled districts first, then the province. After the reopen, ilChanged
        // loads the districts of whichever province is current.
        if (tilce.isEditing())
            tilce.cancel();
        if (til.isEditing())
            til.cancel();
        til.close();
        tilce.close();
        til.open();
        ilChanged();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İl listesi açılamadı."));
    }
}

bool FililceLogic::postIl() { return postRow(til, m_s.messages, {}, true); }

bool FililceLogic::postIlce() { return postRow(tilce, m_s.messages, {}, true); }

bool FililceLogic::silIl()
{
    // The raised in-use error and a foreign-key violation get the same message. Any other error
    // gets an empty text.
    return deleteRow(til, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kIlKullaniliyor) || e.isForeignKeyViolation())
            return QStringLiteral("Bu il/ülke hasta kayıtlarında ya da ilçelerde kullanılmış, silinemez!");
        return QString();
    });
}

bool FililceLogic::silIlce()
{
    return deleteRow(tilce, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kIlceKullaniliyor) || e.isForeignKeyViolation())
            return QStringLiteral("Bu ilçe hasta kayıtlarında kullanılmış, silinemez!");
        return QString();
    });
}

} // namespace catalogues
