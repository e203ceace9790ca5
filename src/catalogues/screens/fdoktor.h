#pragma once
// fdoktor: the doctors screen "Doktor & Sağlık Personeli Tanımları".
#include "src/catalogues/fdoktorlogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fdoktor : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fdoktor(core::Session& session, QWidget* parent = nullptr);
    FdoktorLogic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }

protected:
    void formShow() override { m_logic.formShow(); }

private:
    FdoktorLogic& m_logic;
    CatalogueGrid* m_grid;
};

} // namespace catalogues
