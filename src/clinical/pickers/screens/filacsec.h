#pragma once
// The drug picker "İlaç Listesi": the drugs with their six columns, red rows
// for drugs that are not active, the search line under them. Stays open for
// several choices.
#include "src/clinical/pickers/filacseclogic.h"
#include "src/platform/ui/screen.h"

class QLabel;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
}

namespace clinical {

class Filacsec : public ui::Screen {
    Q_OBJECT
public:
    explicit Filacsec(core::Session& session, QWidget* parent = nullptr);
    FilacsecLogic& logic() { return m_logic; }
    // Where the chosen drugs go until the picker closes.
    void setTarget(DrugTarget* target) { m_target = target; }

    ui::DatasetGrid* grid() const { return m_grid; }
    QLabel* arama() const { return m_arama; }

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void chooseCurrent();

    FilacsecLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QLabel* m_arama;
    DrugTarget* m_target = nullptr;
};

} // namespace clinical
