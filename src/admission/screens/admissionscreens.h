#pragma once
// Registers the admission screens (fhasta, fhizmetdetay) and the menu action
// "Hasta Kabul/Kayıt", which opens fhasta for a new visit.
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace admission {
void registerAdmissionScreens(ui::ScreenRegistry& screens, core::Session& session);
}
