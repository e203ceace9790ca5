#include "src/admission/fhastadetaylogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/admissionsql.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

FhastadetayLogic::FhastadetayLogic(core::Session& session, QObject* parent)
    : QObject(parent), thasta(session.ses), tkurum(session.ses), m_s(session)
{
    thasta.setObjectName(QStringLiteral("thasta"));
    thasta.setSelectSql(QStringLiteral("select * from lhasta where hastano=:hastano"));
    thasta.setInsertSql(sql::patientInsert());
    thasta.setUpdateSql(sql::patientUpdate());
    thasta.setDeleteSql(QStringLiteral("delete from LHASTA where HASTANO = :OLD_HASTANO"));
    tkurum.setObjectName(QStringLiteral("tkurum"));
    tkurum.setSelectSql(QStringLiteral("select kurumno, kurumadi from tkurum order by kurumadi"));
}

void FhastadetayLogic::openDistricts(const QVariant& ilkod)
{
    db::Dataset& tilce = m_s.fveriler.tilce;
    tilce.close();
    tilce.setParam(QStringLiteral("ilkod"), ilkod);
    tilce.open();
}

void FhastadetayLogic::activated()
{
    if (!m_request)
        return;
    const qint64 hastano = *m_request;
    m_request.reset();
    try {
        if (!tkurum.isOpen())
            tkurum.open();
        else
            tkurum.reopen();
        // Changes left unsaved on the last patient are dropped here.
        if (thasta.isEditing())
            thasta.cancel();
        thasta.close();
        thasta.setParam(QStringLiteral("hastano"), hastano);
        thasta.open();
        openDistricts(thasta.isEmpty() ? QVariant() : thasta.value(fields::LHASTA::HIL));
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

void FhastadetayLogic::ilChosen()
{
    if (!thasta.isOpen() || thasta.currentRow() < 0)
        return;
    try {
        openDistricts(thasta.value(fields::LHASTA::HIL));
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

bool FhastadetayLogic::isModified() const
{
    if (thasta.state() != db::Dataset::Edit)
        return false;
    for (int c = 0; c < thasta.fieldCount(); ++c) {
        const QString name = thasta.field(c).name;
        if (thasta.value(name) != thasta.oldValue(name))
            return true;
    }
    return false;
}

FhastadetayLogic::SaveResult FhastadetayLogic::kaydet()
{
    if (!isModified())
        return SaveResult::NothingChanged;
    if (!m_s.messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Kaydetmek istiyormusunuz")))
        return SaveResult::Cancelled;
    try {
        thasta.post();
        return SaveResult::Saved;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
        return SaveResult::Failed;
    }
}

} // namespace admission
