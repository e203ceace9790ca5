#pragma once
// Registers the catalogue screens of the menu "Tanımlamalar".
namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace catalogues {

void registerCatalogueScreens(ui::ScreenRegistry& screens, core::Session& session);

} // namespace catalogues
