#pragma once
// The service line dialog fhizmetdetay ("Hizmet Detayı").
#include "src/admission/fhizmetdetaylogic.h"
#include "src/platform/ui/screen.h"

namespace admission {

class Fhizmetdetay : public ui::ScreenWith<FhizmetdetayLogic> {
    Q_OBJECT
public:
    Fhizmetdetay(FhastaLogic& fhasta, QWidget* parent = nullptr);

    QPushButton* const kaydet;
    QPushButton* const cikis;

signals:
    // The dialog closed: the admission screen's lines grid takes the focus.
    void dialogClosed();

protected:
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace admission
