#pragma once
// Registers the screens of the online protocol service with the program's screen list.
#include "src/core/screens/registerscreens.h"

namespace onlineprotocol {
core::RegisterScreens registerOnlineProtocolScreens;
}
