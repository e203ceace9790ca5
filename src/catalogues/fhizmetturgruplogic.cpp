/*
 * Binds the groups screen to the session's shared thizmetturgrup dataset: SharedListLogic receives
 * it together with its own open-failure message, and the class keeps a reference to it.
 */
#include "src/catalogues/fhizmetturgruplogic.h"
#include "src/core/session.h"

namespace catalogues {

FhizmetturgrupLogic::FhizmetturgrupLogic(core::Session& session, QObject* parent)
    : SharedListLogic(session, session.fveriler.thizmetturgrup, QStringLiteral("Hizmet tür grupları açılamadı."),
                      parent),
      thizmetturgrup(session.fveriler.thizmetturgrup)
{}

} // namespace catalogues
