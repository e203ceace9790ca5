#pragma once
// fhizmetturgrup: the service groups screen "Hizmet Tür Grup".
#include "src/catalogues/fhizmetturgruplogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fhizmetturgrup : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fhizmetturgrup(core::Session& session, QWidget* parent = nullptr);
    FhizmetturgrupLogic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }

protected:
    void formShow() override { m_logic.formShow(); }

private:
    FhizmetturgrupLogic& m_logic;
    CatalogueGrid* m_grid;
};

} // namespace catalogues
