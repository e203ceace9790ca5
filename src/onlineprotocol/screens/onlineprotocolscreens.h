#pragma once
// Registers the screens of the online protocol service with the program's screen list.
namespace ui {
class ScreenRegistry;
}
namespace core {
class Session;
}

namespace onlineprotocol {
void registerOnlineProtocolScreens(ui::ScreenRegistry& screens, core::Session& session);
}
