#pragma once
// Registers the list and report screens.
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace lists {

void registerListScreens(ui::ScreenRegistry& screens, core::Session& session);

} // namespace lists
