#pragma once
// fservis: the clinics screen "Servis/Poliklinik Tanımları".
#include "src/catalogues/fservislogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fservis : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fservis(core::Session& session, QWidget* parent = nullptr);
    FservisLogic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }

protected:
    void formShow() override { m_logic.formShow(); }
    void formClose() override { m_logic.formClose(); }

private:
    FservisLogic& m_logic;
    CatalogueGrid* m_grid;
};

} // namespace catalogues
