#pragma once
// The diagnosis picker "Epikriz Tanı Ekleme": the active ICD codes, the search
// line under them and the F2 hint. Stays open for several choices.
#include "src/clinical/pickers/fepikriztanieklelogic.h"
#include "src/platform/ui/screen.h"

class QLabel;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
}

namespace clinical {

class Fepikriztaniekle : public ui::Screen {
    Q_OBJECT
public:
    explicit Fepikriztaniekle(core::Session& session, QWidget* parent = nullptr);
    FepikriztaniekleLogic& logic() { return m_logic; }
    // Where the chosen codes go until the picker closes.
    void setTarget(DiagnosisTarget* target) { m_target = target; }

    ui::DatasetGrid* grid() const { return m_grid; }
    QLabel* arama() const { return m_arama; }

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void chooseCurrent();

    FepikriztaniekleLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QLabel* m_arama;
    DiagnosisTarget* m_target = nullptr;
};

} // namespace clinical
