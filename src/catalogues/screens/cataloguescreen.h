#pragma once
// What the catalogue screens share: their grids get the keys first, and a
// row still being typed is saved or dropped, as the user answers, before the
// screen closes.
#include "src/platform/ui/screen.h"
#include <QVector>

namespace ui {
class MessageService;
}

namespace catalogues {

class CatalogueGrid;

class CatalogueScreen : public ui::Screen {
    Q_OBJECT
public:
    CatalogueScreen(const ui::ScreenSetup& setup, ui::MessageService& messages, QWidget* parent);

protected:
    void addGrid(CatalogueGrid* grid) { m_grids.append(grid); }
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The screen has closed (after its grids were left).
    virtual void formClose() {}

private:
    ui::MessageService& m_messages;
    QVector<CatalogueGrid*> m_grids;
};

} // namespace catalogues
