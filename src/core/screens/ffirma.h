/*
 * Declares the facility screen. Its three buttons are fixed public pointers, and its show and hide
 * hooks drive FfirmaLogic.
 */
#pragma once
// The facility screen "İşletme Tanımı".
#include "src/core/ffirmalogic.h"
#include "src/platform/ui/screen.h"

namespace core {

class Ffirma : public ui::ScreenWith<FfirmaLogic> {
    Q_OBJECT
public:
    explicit Ffirma(Session& session, QWidget* parent = nullptr);

    QPushButton* const kaydet;
    QPushButton* const vazgec;
    QPushButton* const kapat;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
};

} // namespace core
