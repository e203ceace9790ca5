#pragma once
// The drug picker "İlaç Listesi": the drugs with their six columns, red rows
// for drugs that are not active, the search line under them. Stays open for
// several choices.
#include "src/clinical/pickers/filacseclogic.h"
#include "src/clinical/pickers/screens/querypicker.h"

namespace core {
class Session;
}

namespace clinical {

class Filacsec : public QueryPicker {
    Q_OBJECT
public:
    explicit Filacsec(core::Session& session, QWidget* parent = nullptr);
    FilacsecLogic& logic() { return m_logic; }
    // Where the chosen drugs go until the picker closes.
    void setTarget(DrugTarget* target) { m_target = target; }

protected:
    void chooseCurrent() override;

private:
    FilacsecLogic& m_logic;
    DrugTarget* m_target = nullptr;
};

} // namespace clinical
