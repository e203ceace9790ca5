#pragma once
// Registers the patient screens: the note fhastamesaj and the search
// fhastaliste of the admission screen, and the patient card fhastadetay.
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace admission {
void registerPatientScreens(ui::ScreenRegistry& screens, core::Session& session);
}
