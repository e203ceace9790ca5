#include "src/core/screens/corescreens.h"
#include "src/platform/ui/screennames.h"
#include "src/core/screens/ffirma.h"
#include "src/core/screens/fkullanicitanim.h"
#include "src/platform/ui/screenregistry.h"

namespace core {

void registerCoreScreens(ui::ScreenRegistry& screens, Session& session)
{
    screens.add(screenname::fkullanicitanim,
                [&session](QWidget* parent) { return new Fkullanicitanim(session, parent); });
    screens.add(screenname::ffirma, [&session](QWidget* parent) { return new Ffirma(session, parent); });
}

} // namespace core
