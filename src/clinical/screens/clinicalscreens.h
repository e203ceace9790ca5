#pragma once
// Registers the screens of the clinical record with the program's screen list.
#include <QtGlobal>
#include <functional>

namespace ui {
class ScreenRegistry;
}
namespace core {
class Session;
}

namespace clinical {

class ClinicalCalls;

// `currentVisit` gives the admission screen's visit (HASTASIRA), the only one
// the examination screen opens on; `calls` may be null until the composer and
// pickers exist.
void registerClinicalScreens(ui::ScreenRegistry& screens, core::Session& session, ClinicalCalls* calls,
                             std::function<qint64()> currentVisit);

} // namespace clinical
