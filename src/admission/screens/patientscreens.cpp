#include "patientscreens.h"
#include "fhasta.h"
#include "fhastadetay.h"
#include "fhastaliste.h"
#include "fhastamesaj.h"
#include "ui/screenregistry.h"

namespace admission {

void registerPatientScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    screens.add(QStringLiteral("fhastamesaj"), [&screens](QWidget* parent) -> QDialog* {
        return new Fhastamesaj(screens.screenAs<Fhasta>(QStringLiteral("fhasta"))->logic(), parent);
    });
    screens.add(QStringLiteral("fhastaliste"), [&screens](QWidget* parent) -> QDialog* {
        return new Fhastaliste(screens.screenAs<Fhasta>(QStringLiteral("fhasta"))->logic(), parent);
    });
    screens.add(QStringLiteral("fhastadetay"),
                [&session](QWidget* parent) -> QDialog* { return new Fhastadetay(session, parent); });
}

} // namespace admission
