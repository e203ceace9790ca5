#pragma once
// The patient note dialog fhastamesaj ("Mesaj"): a multi-line note of the
// visit's patient, "Kaydet" and "Çıkış". Everything it decides is in FhastamesajLogic.
#include "src/admission/fhastamesajlogic.h"
#include "src/platform/ui/screen.h"

class QPlainTextEdit;
class QPushButton;

namespace admission {

class Fhastamesaj : public ui::Screen {
    Q_OBJECT
public:
    explicit Fhastamesaj(FhastaLogic& fhasta, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* cikisButton() const { return m_cikis; }

protected:
    void formShow() override;

private:
    FhastamesajLogic& m_logic;
    QPlainTextEdit* m_text;
    QPushButton* m_kaydet;
    QPushButton* m_cikis;
};

} // namespace admission
