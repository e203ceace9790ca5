/*
 * Adds the Fonlineprotokol screen to the registry under its screen name. The factory captures the
 * session by reference, so the session must outlive every screen the registry creates.
 */
#include "src/onlineprotocol/screens/onlineprotocolscreens.h"
#include "src/platform/ui/screennames.h"
#include "src/onlineprotocol/screens/fonlineprotokol.h"
#include "src/platform/ui/screenregistry.h"

namespace onlineprotocol {

void registerOnlineProtocolScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fonlineprotokol,
                [&session](QWidget* parent) { return new Fonlineprotokol(session, parent); });
}

} // namespace onlineprotocol
