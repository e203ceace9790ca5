#pragma once
// What the catalogue screens share: their grids get the keys first, and a
// row still being typed is saved or dropped, as the user answers, before the
// screen closes.
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screen.h"
#include <QVector>

namespace ui {
class MessageService;
}

namespace catalogues {

class CatalogueScreen : public ui::Screen {
    Q_OBJECT
public:
    CatalogueScreen(const ui::ScreenSetup& setup, ui::MessageService& messages, QWidget* parent);

protected:
    void addGrid(CatalogueGrid* grid) { m_grids.append(grid); }
    // The one grid of a screen: over `dataset`, named `name`, filling the screen.
    CatalogueGrid* addOnlyGrid(db::Dataset& dataset, GridActions actions, const QString& name,
                               const QVector<ui::GridColumn>& columns);
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The screen has closed (after its grids were left).
    virtual void formClose() {}

private:
    ui::MessageService& m_messages;
    QVector<CatalogueGrid*> m_grids;
};

} // namespace catalogues

namespace catalogues {

// A screen with one grid over the dataset of its logic `Logic`, which opens it on every showing.
template <class Logic> class OneGridScreen : public CatalogueScreen {
public:
    Logic& logic() { return m_logic; }
    CatalogueGrid* grid() const { return m_grid; }

protected:
    OneGridScreen(const ui::ScreenSetup& setup, core::Session& session, QWidget* parent)
        : CatalogueScreen(setup, session.messages, parent), m_logic(own<Logic>(session))
    {}
    void formShow() override { m_logic.formShow(); }

    Logic& m_logic;
    CatalogueGrid* m_grid = nullptr;
};

} // namespace catalogues
