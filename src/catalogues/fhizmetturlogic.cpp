#include "src/catalogues/fhizmetturlogic.h"
#include "fields.h"
#include "src/catalogues/cataloguedb.h"
#include "src/catalogues/fhizmetlogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace catalogues {

FhizmetturLogic::FhizmetturLogic(core::Session& session, QObject* parent)
    : QObject(parent), thizmettur(session.fveriler.thizmettur), m_s(session)
{}

void FhizmetturLogic::formShow()
{
    try {
        if (thizmettur.isEditing())
            thizmettur.cancel();
        thizmettur.close();
        thizmettur.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Hizmet türleri açılamadı."));
    }
}

void FhizmetturLogic::setColour(quint32 bgr)
{
    if (!thizmettur.isOpen() || (thizmettur.currentRow() < 0 && !thizmettur.isEditing()))
        return;
    thizmettur.setValue(fields::HIZMETTUR::TURRENK, QString::number(bgr & 0xffffff));
}

bool FhizmetturLogic::post() { return postRow(thizmettur, m_s.messages, {}); }

QString FhizmetturLogic::colourText(const QVariant& stored)
{
    const auto c = storedColour(stored);
    if (!c)
        return QStringLiteral("Renk Seçilmemiş");
    return QStringLiteral("$%1").arg(*c, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace catalogues
