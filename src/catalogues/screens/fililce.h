#pragma once
// fililce: the provinces screen "İl/İlçe Tanımlama": provinces (and foreign
// countries) on the left, the districts of the current one on the right.
#include "src/catalogues/fililcelogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fililce : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fililce(core::Session& session, QWidget* parent = nullptr);
    FililceLogic& logic() { return m_logic; }
    CatalogueGrid* ilGrid() const { return m_il; }
    CatalogueGrid* ilceGrid() const { return m_ilce; }

protected:
    void formShow() override { m_logic.formShow(); }

private:
    FililceLogic& m_logic;
    CatalogueGrid* m_il;
    CatalogueGrid* m_ilce;
};

} // namespace catalogues
