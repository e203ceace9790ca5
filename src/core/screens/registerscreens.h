#pragma once
// The one form of a part's screen registration: it adds its screens (and
// their menu actions) to the program's screen list. Each part declares its
// function with it:  core::RegisterScreens registerXScreens;
namespace ui {
class ScreenRegistry;
}

namespace core {
class Session;
using RegisterScreens = void(ui::ScreenRegistry& screens, Session& session);
} // namespace core
