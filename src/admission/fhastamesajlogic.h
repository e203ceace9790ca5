#pragma once
// The patient note dialog fhastamesaj ("Mesaj"): LHASTA.MESAJ of the visit's
// patient, read and written through the admission screen's `thasta`.
#include <QString>

namespace admission {

class FhastaLogic;

class FhastamesajLogic {
public:
    static constexpr int kMaxLength = 255;

    explicit FhastamesajLogic(FhastaLogic& fhasta) : m_fhasta(fhasta) {}

    // Reloads the patient's row; returns the note (empty without a master row).
    QString formShow();
    // "Kaydet": stores the text, cut to 255 characters, when the patient has a
    // master row. True when it was stored; the dialog closes either way.
    bool kaydet(const QString& text);

private:
    FhastaLogic& m_fhasta;
};

} // namespace admission
