#pragma once
// Registers the screens of the application core with the program's screen list.
namespace ui {
class ScreenRegistry;
}

namespace core {
class Session;
void registerCoreScreens(ui::ScreenRegistry& screens, Session& session);
} // namespace core
