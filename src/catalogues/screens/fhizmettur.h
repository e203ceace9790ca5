#pragma once
// fhizmettur: the service types screen "Hizmet Türleri".
#include "src/catalogues/fhizmetturlogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fhizmettur : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fhizmettur(core::Session& session, QWidget* parent = nullptr);
    FhizmetturLogic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }

protected:
    void formShow() override { m_logic.formShow(); }

private:
    void chooseColour(int row);
    FhizmetturLogic& m_logic;
    CatalogueGrid* m_grid;
};

} // namespace catalogues
