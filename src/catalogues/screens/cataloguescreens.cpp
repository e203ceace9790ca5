/*
 * Registers each catalogue screen's name with a factory that builds that screen over the shared
 * session under the given parent widget.
 */
#include "src/catalogues/screens/cataloguescreens.h"
#include "src/catalogues/screens/fdoktor.h"
#include "src/catalogues/screens/fhizmet.h"
#include "src/catalogues/screens/fhizmettur.h"
#include "src/catalogues/screens/fhizmetturgrup.h"
#include "src/catalogues/screens/fililce.h"
#include "src/catalogues/screens/fservis.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"

namespace catalogues {

// The factories capture the session by reference, so the session must outlive every call the
// registry makes to them.
void registerCatalogueScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fhizmet, [&session](QWidget* parent) { return new Fhizmet(session, parent); });
    screens.add(screenname::fhizmettur, [&session](QWidget* parent) { return new Fhizmettur(session, parent); });
    screens.add(screenname::fhizmetturgrup,
                [&session](QWidget* parent) { return new Fhizmetturgrup(session, parent); });
    screens.add(screenname::fservis, [&session](QWidget* parent) { return new Fservis(session, parent); });
    screens.add(screenname::fdoktor, [&session](QWidget* parent) { return new Fdoktor(session, parent); });
    screens.add(screenname::fililce, [&session](QWidget* parent) { return new Fililce(session, parent); });
}

} // namespace catalogues
