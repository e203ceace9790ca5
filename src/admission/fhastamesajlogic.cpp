/*
 * Reads and writes the patient's note through the admission screen's shared thasta dataset.
 * formShow reopens that dataset on the visit's HASTANO and returns LHASTA.MESAJ. kaydet edits
 * whatever row formShow left current, so formShow must run first. Database failures show a message
 * and give an empty text or false.
 */
#include "src/admission/fhastamesajlogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/fhastalogic.h"
#include "src/core/changestamp.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

QString FhastamesajLogic::formShow()
{
    db::Dataset& thasta = m_fhasta.thasta;
    try {
        // The dataset belongs to the admission screen, so any pending edit there is dropped before
        // it is reopened on the visit's patient.
        if (thasta.isEditing())
            thasta.cancel();
        thasta.close();
        thasta.setSelectSql(QStringLiteral("select e.* from lhasta e where e.hastano=:deger"));
        thasta.setParam(QStringLiteral("deger"), m_fhasta.visit(fields::LHASTA::HASTANO));
        thasta.open();
        if (thasta.isEmpty())
            return {};
        return thasta.value(fields::LHASTA::MESAJ).toString();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
        return {};
    }
}

bool FhastamesajLogic::kaydet(const QString& text)
{
    db::Dataset& thasta = m_fhasta.thasta;
    if (!thasta.isOpen() || thasta.currentRow() < 0)
        return false;
    try {
        thasta.edit();
        // Longer text is cut to kMaxLength, so a 300-character note stores its first 255
        // characters.
        thasta.setValue(fields::LHASTA::MESAJ, text.left(kMaxLength));
        thasta.post();
        return true;
    } catch (const core::ChangedElsewhere& changed) {
        // The typed note stays in the window; the card is read again when it opens next.
        thasta.cancel();
        // The failed write is rolled back in the session's transaction before the warning names
        // the changed card.
        m_fhasta.session().ses.rollbackRetaining();
        m_fhasta.session().messages.warning(QStringLiteral("Uyarı"), changed.notice(QStringLiteral("Hasta kartı")));
        return false;
    } catch (const db::DbError& e) {
        if (thasta.isEditing())
            thasta.cancel();
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
        return false;
    }
}

} // namespace admission
