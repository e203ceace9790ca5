/*
 * Registers factories for the book, the weekly planner and the status screen under their screen
 * names. Each factory builds a new screen on the given parent with the same session.
 */
#include "src/appointments/screens/appointmentscreens.h"

#include "src/appointments/screens/fhaftalikrandevu.h"
#include "src/appointments/screens/frandevudurum.h"
#include "src/appointments/screens/frandevuplan.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"

namespace appointments {

void registerAppointmentScreens(ui::ScreenRegistry& screens, core::Session& session)
{
    // The lambdas capture the session by reference, so the session must outlive every use of the
    // registry's factories.
    screens.add(screenname::frandevuplan, [&session](QWidget* parent) { return new Frandevuplan(session, parent); });
    screens.add(screenname::fhaftalikrandevu,
                [&session](QWidget* parent) { return new Fhaftalikrandevu(session, parent); });
    screens.add(screenname::frandevudurum, [&session](QWidget* parent) { return new Frandevudurum(session, parent); });
}

} // namespace appointments
