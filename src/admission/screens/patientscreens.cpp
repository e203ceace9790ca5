#include "src/admission/screens/patientscreens.h"
#include "src/platform/ui/screennames.h"
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/fhastadetay.h"
#include "src/admission/screens/fhastaliste.h"
#include "src/admission/screens/fhastamesaj.h"
#include "src/platform/ui/screenregistry.h"

namespace admission {

// Registers three dialog factories. The note and search dialogs share the logic of the fhasta
// screen, which is looked up when the factory runs, so fhasta must be registered by then. The
// patient card needs only the session. Both lambdas capture by reference, so screens and session
// must outlive the registry's use of the factories.
void registerPatientScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(screenname::fhastamesaj, [&screens](QWidget* parent) -> QDialog* {
        return new Fhastamesaj(screens.screenAs<Fhasta>(screenname::fhasta)->logic(), parent);
    });
    screens.add(screenname::fhastaliste, [&screens](QWidget* parent) -> QDialog* {
        return new Fhastaliste(screens.screenAs<Fhasta>(screenname::fhasta)->logic(), parent);
    });
    screens.add(screenname::fhastadetay,
                [&session](QWidget* parent) -> QDialog* { return new Fhastadetay(session, parent); });
}

} // namespace admission
