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
    // The name search changed: the grid shows the rows it lets through.
    void searchChanged();
    // "Tüm Liste (F8)": the search and every column filter removed.
    void tumListe();
    FhizmetLogic& m_logic;
    QLineEdit* m_arama;
    QPushButton* m_bul;
    QPushButton* m_tumListe;
    CatalogueGrid* m_grid;
};

} // namespace catalogues
