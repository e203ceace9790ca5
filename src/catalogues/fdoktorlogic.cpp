/*
 * Backs the doctors screen with two datasets on the session's connection: the doctors, which
 * commit on their own, and the clinics for the drop-down. formShow reads every clinic before it
 * reopens the doctors. post and sil turn the database refusals they recognise into Turkish
 * messages.
 */
#include "src/catalogues/fdoktorlogic.h"
#include "fields.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace catalogues {

namespace D = fields::TDOKTOR;

FdoktorLogic::FdoktorLogic(core::Session& session, QObject* parent)
    : QObject(parent), tdoktor(session.ses), tservis(session.ses), m_s(session)
{
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(QStringLiteral("select e.* from tdoktor e order by e.doktorno"));
    tdoktor.setAutoCommit(true);
    // Before every save an empty SERTIFIKAKOD becomes 0, so a doctor saved without a certificate
    // code stores 0 and not NULL.
    tdoktor.beforePost = [](db::Dataset& ds) {
        if (ds.isNull(D::SERTIFIKAKOD))
            ds.setValue(D::SERTIFIKAKOD, 0);
    };
    tservis.setObjectName(QStringLiteral("tservis"));
    tservis.setSelectSql(QStringLiteral("select e.* from tservis e order by e.servisadi"));
}

void FdoktorLogic::formShow()
{
    try {
        tservis.close();
        tservis.open();
        tservis.fetchAll();
        // An unsaved doctor edit is dropped before the list is closed and read again.
        if (tdoktor.isEditing())
            tdoktor.cancel();
        tdoktor.close();
        tdoktor.open();
        setTableStatements(tdoktor, D::kTable, {D::DOKTORNO});
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Doktor listesi açılamadı."));
    }
}

bool FdoktorLogic::post()
{
    // The checks run in order and the first match wins, so the raised in-use error takes
    // precedence over a unique violation. Any other error gets an empty text.
    return postRow(tdoktor, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kDoktorKullaniliyor))
            return QStringLiteral("Bu doktor kayıtlarda kullanılmış, numarası değiştirilemez!");
        if (e.isUniqueViolation())
            return QStringLiteral("Bu Doktor No başka bir kayıtta kullanılıyor!");
        if (isEmptyOrRepeated(e))
            return QStringLiteral("Doktor No boş olamaz!");
        return QString();
    });
}

bool FdoktorLogic::sil()
{
    // The raised in-use error and a foreign-key violation get the same message. Any other error
    // gets an empty text.
    return deleteRow(tdoktor, m_s.messages, [](const db::DbError& e) {
        if (isRaised(e, kDoktorKullaniliyor) || e.isForeignKeyViolation())
            return QStringLiteral("Bu doktor gelişlerde, hizmetlerde ya da randevularda kullanılmış, silinemez!");
        return QString();
    });
}

} // namespace catalogues
