#pragma once
// The patient note dialog fhastamesaj ("Mesaj"): a multi-line note of the
// visit's patient, "Kaydet" and "Çıkış". Everything it decides is in FhastamesajLogic.
#include "src/admission/fhastamesajlogic.h"
#include "src/platform/ui/screen.h"

class QPlainTextEdit;

namespace admission {

class Fhastamesaj : public ui::ScreenWith<FhastamesajLogic> {
    Q_OBJECT
public:
    explicit Fhastamesaj(FhastaLogic& fhasta, QWidget* parent = nullptr);

    QPlainTextEdit* const text;
    QPushButton* const kaydet;
    QPushButton* const cikis;

protected:
    void formShow() override;
};

} // namespace admission
