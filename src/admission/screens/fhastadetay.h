#pragma once
// The patient card fhastadetay ("Hasta Bilgileri"): one LHASTA row as an
// editable card with province, district and institution pickers, "Kaydet" and
// "Kapat". The opener names the patient with showPatient() or requestPatient().
#include "src/admission/fhastadetaylogic.h"
#include "src/platform/ui/screen.h"

namespace core {
class Session;
}
namespace ui {
class ScreenRegistry;
}

namespace admission {

class Fhastadetay : public ui::ScreenWith<FhastadetayLogic> {
    Q_OBJECT
public:
    Fhastadetay(core::Session& session, QWidget* parent = nullptr);

    // The patient to show at the card's next showing.
    void requestPatient(qint64 hastano) { m_logic.requestPatient(hastano); }
    QPushButton* const kaydet;
    QPushButton* const kapat;

protected:
    void formShow() override;
};

// Asks for a patient's card and shows it modally (the visit list, the patient lists).
void showPatientCard(ui::ScreenRegistry& screens, qint64 hastano);

} // namespace admission
