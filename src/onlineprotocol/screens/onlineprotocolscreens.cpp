#include "onlineprotocolscreens.h"
#include "ui/screennames.h"
#include "fonlineprotokol.h"
#include "ui/screenregistry.h"

namespace onlineprotocol {

void registerOnlineProtocolScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fonlineprotokol,
                [&session](QWidget* parent) { return new Fonlineprotokol(session, parent); });
}

} // namespace onlineprotocol
