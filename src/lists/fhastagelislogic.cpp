/*
 * Lists every visit of the patient on the admission screen and hands a chosen visit back to it.
 * formShow reopens tgelis with the admission screen's HASTANO and moves to its current visit.
 * loadIntoAdmission passes the current row's HASTASIRA to loadVisit.
 */
#include "src/lists/fhastagelislogic.h"
#include "fields.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace lists {

FhastagelisLogic::FhastagelisLogic(admission::FhastaLogic& fhasta, QObject* parent)
    : QObject(parent), tgelis(fhasta.session().ses), m_fhasta(fhasta)
{
    tgelis.setObjectName(QStringLiteral("tgelis"));
    tgelis.setSelectSql(QStringLiteral("select hastano, hmuatar, hastasira, hkurfatno, hkurtoplam, kfatonay, "
                                       "hhastatoplam, hfatonay, servisno from hastakabul t "
                                       "where t.hastano = :hastano order by hastasira"));
}

void FhastagelisLogic::formShow()
{
    namespace H = fields::HASTAKABUL;
    try {
        // The dataset is closed first so the new patient number takes effect on the reopen.
        tgelis.close();
        tgelis.setParam(QStringLiteral("hastano"), m_fhasta.visit(H::HASTANO));
        tgelis.open();
        const QVariant current = m_fhasta.visit(H::HASTASIRA);
        // An empty list or no current visit leaves the row that open() made current.
        if (!tgelis.isEmpty() && !current.isNull())
            tgelis.locate(H::HASTASIRA, current);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e, QStringLiteral("Hastanın gelişleri okunamadı."));
    }
}

bool FhastagelisLogic::loadIntoAdmission()
{
    if (!tgelis.isOpen() || tgelis.currentRow() < 0)
        return false;
    m_fhasta.loadVisit(tgelis.value(fields::HASTAKABUL::HASTASIRA).toLongLong());
    return true;
}

} // namespace lists
