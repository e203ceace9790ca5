#pragma once
// The patient card fhastadetay ("Hasta Bilgileri"): one LHASTA row as an
// editable card. The opener (visit list, patient lists) names the patient
// before showing the card; "Kaydet" asks before storing a changed row.
#include "src/admission/leavewarnings.h"
#include "src/platform/db/dataset.h"
#include <QObject>
#include <optional>

namespace core {
class Session;
}

namespace admission {

class FhastadetayLogic : public QObject {
    Q_OBJECT
public:
    enum class SaveResult { NothingChanged, Cancelled, Saved, Failed };

    explicit FhastadetayLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset thasta; // the patient on the card
    db::Dataset tkurum; // institutions for the "Kurum" picker

    // The opener names the patient to show at the next activation.
    void requestPatient(qint64 hastano) { m_request = hastano; }
    // The card became active: loads a requested patient (the request is used up).
    void activated();
    // The province picker's list closed: its districts.
    void ilChosen();
    // Leaving the identity number or the birth date: a warning (once per value)
    // for a number failing its check digits or an impossible birth date.
    void tcLeft();
    void birthDateLeft();
    // True when a field differs from the row as it was read.
    bool isModified() const;
    // "Kaydet": asks "Kaydetmek istiyormusunuz" when something changed; the card
    // closes on Saved. A card changed on another workstation since it was loaded
    // is not written over: the user is told by whom and when, and may reload it
    // (Failed) or keep what was typed (Cancelled).
    SaveResult kaydet();

private:
    void openDistricts(const QVariant& ilkod);
    void load(qint64 hastano);
    core::Session& m_s;
    LeaveWarnings m_leaveWarnings;
    std::optional<qint64> m_request;
};

} // namespace admission
