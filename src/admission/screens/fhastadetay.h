#pragma once
// The patient card fhastadetay ("Hasta Bilgileri"): one LHASTA row as an
// editable card with province, district and institution pickers, "Kaydet" and
// "Kapat". The opener names the patient with showPatient() or requestPatient().
#include "src/admission/fhastadetaylogic.h"
#include "src/platform/ui/screen.h"
#include <QHash>

class QPushButton;

namespace core {
class Session;
}
namespace ui {
class DataBinder;
class ScreenRegistry;
} // namespace ui

namespace admission {

class Fhastadetay : public ui::Screen {
    Q_OBJECT
public:
    Fhastadetay(core::Session& session, QWidget* parent = nullptr);

    FhastadetayLogic& logic() { return m_logic; }
    // The patient to show at the card's next showing.
    void requestPatient(qint64 hastano) { m_logic.requestPatient(hastano); }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* kapatButton() const { return m_kapat; }

protected:
    void formShow() override;

private:
    FhastadetayLogic& m_logic;
    QPushButton* m_kaydet;
    QPushButton* m_kapat;
};

// Asks for a patient's card and shows it modally (the visit list, the patient lists).
void showPatientCard(ui::ScreenRegistry& screens, qint64 hastano);

} // namespace admission
