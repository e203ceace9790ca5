#pragma once
// Registers the admission screens (fhasta, fhizmetdetay) and the menu action
// "Hasta Kabul/Kayıt", which opens fhasta for a new visit.
#include "src/core/screens/registerscreens.h"

namespace admission {
core::RegisterScreens registerAdmissionScreens;
}
