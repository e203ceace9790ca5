#pragma once
// fhizmet: the services screen "Hizmet Listesi" (menu "Hizmet Tanımları").
#include "src/catalogues/fhizmetlogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

class QLineEdit;
class QPushButton;

namespace core {
class Session;
}

namespace catalogues {

class CatalogueGrid;

class Fhizmet : public CatalogueScreen {
    Q_OBJECT
public:
    explicit Fhizmet(core::Session& session, QWidget* parent = nullptr);
    FhizmetLogic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }
    QLineEdit* aramaEdit() const { return m_arama; }

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void applyFilter();
    FhizmetLogic& m_logic;
    QLineEdit* m_arama;
    QPushButton* m_bul;
    QPushButton* m_tumListe;
    CatalogueGrid* m_grid;
    bool m_filtered = false; // rows may be hidden
};

} // namespace catalogues
