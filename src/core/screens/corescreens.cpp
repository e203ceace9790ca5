#include "corescreens.h"
#include "ffirma.h"
#include "fkullanicitanim.h"
#include "ui/screenregistry.h"

namespace core {

void registerCoreScreens(ui::ScreenRegistry& screens, Session& session)
{
    screens.add(QStringLiteral("fkullanicitanim"),
                [&session](QWidget* parent) { return new Fkullanicitanim(session, parent); });
    screens.add(QStringLiteral("ffirma"), [&session](QWidget* parent) { return new Ffirma(session, parent); });
}

} // namespace core
