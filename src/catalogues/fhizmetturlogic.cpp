/*
 * Binds the types screen to the session's shared types dataset and adds the colour column:
 * setColour writes a colour the user picked, and colourText shows a stored one.
 */
#include "src/catalogues/fhizmetturlogic.h"
#include "fields.h"
#include "src/catalogues/fhizmetlogic.h"
#include "src/core/session.h"

namespace catalogues {

FhizmetturLogic::FhizmetturLogic(core::Session& session, QObject* parent)
    : SharedListLogic(session, session.fveriler.thizmettur, QStringLiteral("Hizmet türleri açılamadı."), parent),
      thizmettur(session.fveriler.thizmettur)
{}

void FhizmetturLogic::setColour(quint32 bgr)
{
    // The call does nothing when the list is closed, or when there is no current row and no row is
    // being edited.
    if (!thizmettur.isOpen() || (thizmettur.currentRow() < 0 && !thizmettur.isEditing()))
        return;
    // Only the low 24 bits are kept, stored as decimal text. For example, 0x01FF0000 is stored as
    // "16711680".
    thizmettur.setValue(fields::HIZMETTUR::TURRENK, QString::number(bgr & 0xffffff));
}

QString FhizmetturLogic::colourText(const QVariant& stored)
{
    const auto c = storedColour(stored);
    if (!c)
        return QStringLiteral("Renk Seçilmemiş");
    // The value is shown as eight upper-case hex digits after "$", so 255 shows as "$000000FF".
    return QStringLiteral("$%1").arg(*c, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace catalogues
