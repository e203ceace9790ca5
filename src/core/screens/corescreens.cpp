/*
 * Adds the user and facility screens to the registry, with factories that capture the shared
 * session. It then replaces their opening action so that each opens as a modal screen only after
 * the session's administrator check passes.
 */
#include "src/core/screens/corescreens.h"
#include "src/platform/ui/screennames.h"
#include "src/core/screens/ffirma.h"
#include "src/core/screens/fkullanicitanim.h"
#include "src/core/session.h"
#include "src/platform/ui/screenregistry.h"

namespace core {

void registerCoreScreens(ui::ScreenRegistry& screens, Session& session)
{
    screens.add(screenname::fkullanicitanim,
                [&session](QWidget* parent) { return new Fkullanicitanim(session, parent); });
    screens.add(screenname::ffirma, [&session](QWidget* parent) { return new Ffirma(session, parent); });
    // Both screens decide who may use the program and with which credentials.
    for (const QString& name : {screenname::fkullanicitanim, screenname::ffirma}) {
        // name is captured by value, so each action keeps its own copy after the loop's
        // initializer list is gone.
        screens.setAction(name, [&screens, &session, name] {
            if (session.checkAdministrator())
                screens.showModal(name);
        });
    }
}

} // namespace core
