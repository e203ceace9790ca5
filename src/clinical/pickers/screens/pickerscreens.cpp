/*
 * Registers the ICD code list screen under its screen name, so the menu can build it on demand.
 */
#include "src/clinical/pickers/screens/pickerscreens.h"
#include "src/clinical/pickers/screens/ficdkodliste.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"

namespace clinical {

void registerPickerScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    // The factory keeps the session by reference, so the session must outlive every use of the
    // registry.
    screens.add(screenname::ficdkodliste, [&session](QWidget* parent) { return new Ficdkodliste(session, parent); });
}

} // namespace clinical
