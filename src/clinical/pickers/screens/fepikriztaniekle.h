#pragma once
// The diagnosis picker "Epikriz Tanı Ekleme": the active ICD codes, the search
// line under them and the F2 hint. Stays open for several choices.
#include "src/clinical/pickers/fepikriztanieklelogic.h"
#include "src/clinical/pickers/screens/querypicker.h"

namespace core {
class Session;
}

namespace clinical {

class Fepikriztaniekle : public QueryPicker {
    Q_OBJECT
public:
    explicit Fepikriztaniekle(core::Session& session, QWidget* parent = nullptr);
    FepikriztaniekleLogic& logic() { return m_logic; }
    // Where the chosen codes go until the picker closes.
    void setTarget(DiagnosisTarget* target) { m_target = target; }

protected:
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;
    void chooseCurrent() override;

private:
    FepikriztaniekleLogic& m_logic;
    DiagnosisTarget* m_target = nullptr;
};

} // namespace clinical
