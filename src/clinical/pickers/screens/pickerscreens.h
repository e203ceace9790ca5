#pragma once
// The picker screens the main menu opens: the ICD code list.
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace clinical {

void registerPickerScreens(ui::ScreenRegistry& screens, core::Session& session);

} // namespace clinical
