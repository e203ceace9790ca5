#pragma once
// Registers the screens of the application core with the program's screen list.
#include "src/core/screens/registerscreens.h"

namespace core {
RegisterScreens registerCoreScreens;
}
