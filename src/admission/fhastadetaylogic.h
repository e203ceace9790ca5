#pragma once
// The patient card fhastadetay ("Hasta Bilgileri"): one LHASTA row as an
// editable card. The opener (visit list, patient lists) names the patient
// before showing the card; "Kaydet" asks before storing a changed row.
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
    // True when a field differs from the row as it was read.
    bool isModified() const;
    // "Kaydet": asks "Kaydetmek istiyormusunuz" when something changed; the card
    // closes on Saved.
    SaveResult kaydet();

private:
    void openDistricts(const QVariant& ilkod);
    core::Session& m_s;
    std::optional<qint64> m_request;
};

} // namespace admission
