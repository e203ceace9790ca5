/*
 * Backs the clinics screen with the clinic list and a helper dataset whose select is set in
 * beforePost to read the highest clinic number. Each save fills the number on insert, the kind and
 * a default order code. post and sil turn the refusals they recognise into messages, and formClose
 * drops any edit and closes the list.
 */
#include "src/catalogues/fservislogic.h"
#include "fields.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace catalogues {

namespace S = fields::TSERVIS;

namespace {
const QString kSay = QStringLiteral("SAY"); // the highest clinic number, as tnogetir names it
}

FservisLogic::FservisLogic(core::Session& session, QObject* parent)
    : QObject(parent), tservis(session.ses), tnogetir(session.ses), m_s(session)
{
    tservis.setObjectName(QStringLiteral("tservis"));
    tservis.setSelectSql(QStringLiteral("select e.* from tservis e order by e.servisadi"));
    tservis.setAutoCommit(true);
    tnogetir.setObjectName(QStringLiteral("tnogetir"));
    // On insert the helper is reopened to read max(servisno) at save time. For example, a highest
    // number of 12 gives 13, and an empty table (a NULL read as 0) gives 1.
    tservis.beforePost = [this](db::Dataset& ds) {
        if (ds.state() == db::Dataset::Insert) {
            tnogetir.close();
            tnogetir.setSelectSql(QStringLiteral("select max(servisno) as say from tservis "));
            tnogetir.open();
            const qint64 say = tnogetir.isEmpty() ? 0 : tnogetir.value(kSay).toLongLong();
            ds.setValue(S::SERVISNO, say > 0 ? say + 1 : 1);
            tnogetir.close();
        }
        // SERVISTIP is set to "P" on inserts and edits alike. KLINIKSIRA becomes "001" only when
        // it is empty.
        ds.setValue(S::SERVISTIP, QStringLiteral("P"));
        if (ds.value(S::KLINIKSIRA).toString().isEmpty())
            ds.setValue(S::KLINIKSIRA, QStringLiteral("001"));
    };
}

void FservisLogic::formShow()
{
    try {
        if (tservis.isEditing())
            tservis.cancel();
        tservis.close();
        tservis.open();
        setTableStatements(tservis, S::kTable, {S::SERVISNO});
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Servis/poliklinik listesi açılamadı."));
    }
}

void FservisLogic::formClose()
{
    // An unsaved edit is cancelled before the list is closed.
    if (tservis.isEditing())
        tservis.cancel();
    tservis.close();
}

bool FservisLogic::post()
{
    const RefusalText refusal = [](const db::DbError& e) {
        if (isRaised(e, kServisKullaniliyor))
            return QStringLiteral("Bu servis/poliklinik kayıtlarda kullanılmış, numarası değiştirilemez!");
        // Unique violations are left out here, so a repeated value is not reported as an empty
        // name; they get the empty text instead.
        if (isEmptyOrRepeated(e) && !e.isUniqueViolation())
            return QStringLiteral("Poliklinik adı boş olamaz!");
        return QString();
    };
    return postRow(tservis, m_s.messages, refusal, true);
}

// The raised in-use error and a foreign-key violation get the same message. Any other error gets
// an empty text.
bool FservisLogic::sil()
{
    return deleteRow(tservis, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kServisKullaniliyor) || e.isForeignKeyViolation())
            return QStringLiteral("Bu servis/poliklinik gelişlerde, hizmetlerde, randevularda ya da doktor "
                                  "tanımlarında kullanılmış, silinemez!");
        return QString();
    });
}

} // namespace catalogues
