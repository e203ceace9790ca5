#include "patientscreens.h"
#include "ui/screennames.h"
#include "fhasta.h"
#include "fhastadetay.h"
#include "fhastaliste.h"
#include "fhastamesaj.h"
#include "ui/screenregistry.h"

namespace admission {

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
