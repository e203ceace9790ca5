#include "corescreens.h"
#include "ui/screennames.h"
#include "ffirma.h"
#include "fkullanicitanim.h"
#include "ui/screenregistry.h"

namespace core {

void registerCoreScreens(ui::ScreenRegistry& screens, Session& session)
{
    screens.add(screenname::fkullanicitanim,
                [&session](QWidget* parent) { return new Fkullanicitanim(session, parent); });
    screens.add(screenname::ffirma, [&session](QWidget* parent) { return new Ffirma(session, parent); });
}

} // namespace core
