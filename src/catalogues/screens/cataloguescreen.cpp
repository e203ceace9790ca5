#include "src/catalogues/screens/cataloguescreen.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include <QCloseEvent>

namespace catalogues {

CatalogueScreen::CatalogueScreen(const ui::ScreenSetup& setup, ui::MessageService& messages, QWidget* parent)
    : ui::Screen(setup, parent), m_messages(messages)
{}

bool CatalogueScreen::formKeyDown(QWidget* target, QKeyEvent* e)
{
    for (CatalogueGrid* g : std::as_const(m_grids)) {
        if (g->keyDown(target, e))
            return true;
    }
    return false;
}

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
