#pragma once
// Registers the patient screens: the note fhastamesaj and the search
// fhastaliste of the admission screen, and the patient card fhastadetay.
#include "src/core/screens/registerscreens.h"

namespace admission {
core::RegisterScreens registerPatientScreens;
}
