#pragma once
// The composer and the pickers as the examination screen and its prescription
// tab call them. Make one for the program, on its session, and pass it to the
// screens as clinical::ClinicalCalls&. The screens are made on first use and
// kept, with their lists and the last search text, until this object goes.
#include "src/clinical/clinicalcalls.h"
#include <memory>

namespace core {
class Session;
}

namespace clinical {

class Fepikrizolustur;
class Fepikriztaniekle;
class Filacsec;

class PickerCalls : public ClinicalCalls {
public:
    explicit PickerCalls(core::Session& session);
    ~PickerCalls() override;
    PickerCalls(const PickerCalls&) = delete;
    PickerCalls& operator=(const PickerCalls&) = delete;

    QString ackgetir(QWidget* caller, int section, const QString& text) override;
    void ICdKoduGetir(QWidget* caller, DiagnosisMode mode, DiagnosisTarget& target) override;
    void ilacadiGetir(QWidget* caller, int mode, DrugTarget& target) override;

    // The screens, made on first use.
    Fepikrizolustur& composer();
    Fepikriztaniekle& diagnosisPicker();
    Filacsec& drugPicker();

private:
    core::Session& m_s;
    std::unique_ptr<Fepikrizolustur> m_composer;
    std::unique_ptr<Fepikriztaniekle> m_diagnoses;
    std::unique_ptr<Filacsec> m_drugs;
};

} // namespace clinical
