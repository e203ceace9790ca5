/*
 * Registers the admission screen and its service-line dialog in the screen registry, then the
 * patient screens, and sets the menu action that opens the admission screen for a new visit.
 */
#include "src/admission/screens/admissionscreens.h"
#include "src/platform/ui/screennames.h"
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/fhizmetdetay.h"
#include "src/admission/screens/patientscreens.h"
#include "src/platform/ui/screenregistry.h"

namespace admission {

void registerAdmissionScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fhasta,
                [&screens, &session](QWidget* parent) { return new Fhasta(session, screens, parent); });
    screens.add(screenname::fhizmetdetay, [&screens](QWidget* parent) -> QDialog* {
        // The dialog is built on the admission screen's own logic, so both work on the same visit.
        // When the dialog closes, the focus goes back to the service lines.
        auto* fhasta = screens.screenAs<Fhasta>(screenname::fhasta);
        auto* dialog = new Fhizmetdetay(fhasta->logic(), parent);
        QObject::connect(dialog, &Fhizmetdetay::dialogClosed, fhasta, &Fhasta::focusLines);
        return dialog;
    });
    registerPatientScreens(screens, session);
    screens.setAction(screenname::fhasta, [&screens] {
        // The visit list exists before the admission screen is opened from the menu.
        if (screens.has(screenname::fhastagelisliste))
            screens.screen(screenname::fhastagelisliste);
        // The mode is set before showModal, so the screen opens as a new visit and not on whatever
        // it last showed.
        screens.screenAs<Fhasta>(screenname::fhasta)->logic().setMode(FhastaLogic::Mode::NewVisit);
        screens.showModal(screenname::fhasta);
    });
}

} // namespace admission
