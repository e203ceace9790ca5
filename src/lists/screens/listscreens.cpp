/*
 * Registers a factory for each list and report screen with the screen registry. Each lambda
 * captures the registry and the session by reference, so both must outlive every later call of the
 * factories.
 */
#include "src/lists/screens/listscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/lists/screens/fhastagelis.h"
#include "src/lists/screens/fhastagelisliste.h"
#include "src/lists/screens/fhastakayit.h"
#include "src/lists/screens/fhizmethastarapor.h"
#include "src/lists/screens/fhizmetrapor.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"

namespace lists {

void registerListScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fhastagelisliste, [&screens, &session](QWidget* parent) -> QDialog* {
        return new Fhastagelisliste(session, screens, parent);
    });
    screens.add(screenname::fhastagelis, [&screens, &session](QWidget* parent) -> QDialog* {
        // Fhastagelis works on the logic of the Fhasta screen, found through the registry; when
        // that screen cannot be had, the factory returns null and no screen is made.
        auto* fhasta = screens.screenAs<admission::Fhasta>(screenname::fhasta);
        return fhasta ? new Fhastagelis(fhasta->logic(), session, parent) : nullptr;
    });
    screens.add(screenname::fhastakayit, [&screens, &session](QWidget* parent) -> QDialog* {
        return new Fhastakayit(session, screens, parent);
    });
    screens.add(screenname::fhizmetrapor,
                [&session](QWidget* parent) -> QDialog* { return new Fhizmetrapor(session, parent); });
    screens.add(screenname::fhizmethastarapor,
                [&session](QWidget* parent) -> QDialog* { return new Fhizmethastarapor(session, parent); });
}

} // namespace lists
