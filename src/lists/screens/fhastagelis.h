#pragma once
// The patient-visits window fhastagelis ("Hasta Gelişleri") of the admission screen.
#include "src/lists/fhastagelislogic.h"
#include "src/platform/ui/screen.h"

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
}

namespace lists {

class Fhastagelis : public ui::Screen {
    Q_OBJECT
public:
    Fhastagelis(admission::FhastaLogic& fhasta, core::Session& session, QWidget* parent = nullptr);
    FhastagelisLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    // Double-click: the visit goes back to the admission screen and the window closes.
    void choose();

protected:
    void formShow() override { m_logic.formShow(); }

private:
    FhastagelisLogic& m_logic;
    ui::DatasetGrid* m_grid;
};

} // namespace lists
