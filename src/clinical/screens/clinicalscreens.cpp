/*
 * Adds the examination screen to the screen registry, with a factory that builds a new
 * Ficdkodgiris on the given parent each time the screen is opened.
 */
#include "src/clinical/screens/clinicalscreens.h"
#include "src/clinical/screens/ficdkodgiris.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"
#include <utility>

namespace clinical {

void registerClinicalScreens(ui::ScreenRegistry& screens, core::Session& session, ClinicalCalls* calls,
                             std::function<qint64()> currentVisit)
{
    // The session is captured by reference and must outlive the registry; each screen gets its own
    // copy of the moved visit function.
    screens.add(screenname::ficdkodgiris, [&session, calls, currentVisit = std::move(currentVisit)](QWidget* parent) {
        auto* screen = new Ficdkodgiris(session, calls, parent);
        screen->setVisitSource(currentVisit);
        return screen;
    });
}

} // namespace clinical
