#pragma once
// Registers the appointment screens: the book, the weekly planner and the statuses.
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace appointments {
void registerAppointmentScreens(ui::ScreenRegistry& screens, core::Session& session);
}
