/*
 * Provides the base for catalogue screens. Each grid added with addGrid is offered a key in turn,
 * and the first one that uses it stops the rest. On close, each grid is asked to leave in turn;
 * the first refusal keeps the screen open and skips formClose.
 */
#include "src/catalogues/screens/cataloguescreen.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include <QCloseEvent>
#include <QVBoxLayout>

namespace catalogues {

CatalogueScreen::CatalogueScreen(const ui::ScreenSetup& setup, ui::MessageService& messages, QWidget* parent)
    : ui::Screen(setup, parent), m_messages(messages)
{}

// Puts a new QVBoxLayout on the screen itself, so the screen must not already have a layout.
CatalogueGrid* CatalogueScreen::addOnlyGrid(db::Dataset& dataset, GridActions actions, const QString& name,
                                            const QVector<ui::GridColumn>& columns)
{
    auto* grid = new CatalogueGrid(dataset, std::move(actions), this);
    grid->setObjectName(name);
    addGrid(grid);
    grid->setColumns(columns);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    return grid;
}

bool CatalogueScreen::formKeyDown(QWidget* target, QKeyEvent* e)
{
    for (CatalogueGrid* g : std::as_const(m_grids)) {
        if (g->keyDown(target, e))
            return true;
    }
    return false;
}

// Later grids are not asked once one refuses, and formClose runs only after every grid has agreed.
void CatalogueScreen::closeEvent(QCloseEvent* e)
{
    for (CatalogueGrid* g : std::as_const(m_grids)) {
        if (!g->leave(m_messages)) {
            e->ignore();
            return;
        }
    }
    formClose();
    ui::Screen::closeEvent(e);
}

} // namespace catalogues
