#include "admissionscreens.h"
#include "fhasta.h"
#include "fhizmetdetay.h"
#include "patientscreens.h"
#include "ui/screenregistry.h"

namespace admission {

void registerAdmissionScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(QStringLiteral("fhasta"),
                [&screens, &session](QWidget* parent) { return new Fhasta(session, screens, parent); });
    screens.add(QStringLiteral("fhizmetdetay"), [&screens](QWidget* parent) -> QDialog* {
        auto* fhasta = screens.screenAs<Fhasta>(QStringLiteral("fhasta"));
        auto* dialog = new Fhizmetdetay(fhasta->logic(), parent);
        QObject::connect(dialog, &Fhizmetdetay::dialogClosed, fhasta, &Fhasta::focusLines);
        return dialog;
    });
    registerPatientScreens(screens, session);
    screens.setAction(QStringLiteral("fhasta"), [&screens] {
        // The visit list exists before the admission screen is opened from the menu.
        if (screens.has(QStringLiteral("fhastagelisliste")))
            screens.screen(QStringLiteral("fhastagelisliste"));
        screens.screenAs<Fhasta>(QStringLiteral("fhasta"))->logic().setMode(FhastaLogic::Mode::NewVisit);
        screens.showModal(QStringLiteral("fhasta"));
    });
}

} // namespace admission
