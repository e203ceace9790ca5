#include "src/clinical/pickers/screens/pickercalls.h"
#include "src/clinical/pickers/screens/fepikrizolustur.h"
#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "src/clinical/pickers/screens/filacsec.h"

namespace clinical {

namespace {
// The drug picker opens this far right of and below the calling screen's corner.
const QPoint kDrugPickerOffset(160, 40);
} // namespace

PickerCalls::PickerCalls(core::Session& session) : m_s(session) {}
PickerCalls::~PickerCalls() = default;

Fepikrizolustur& PickerCalls::composer()
{
    if (!m_composer)
        m_composer = std::make_unique<Fepikrizolustur>(m_s);
    return *m_composer;
}

Fepikriztaniekle& PickerCalls::diagnosisPicker()
{
    if (!m_diagnoses)
        m_diagnoses = std::make_unique<Fepikriztaniekle>(m_s);
    return *m_diagnoses;
}

Filacsec& PickerCalls::drugPicker()
{
    if (!m_drugs)
        m_drugs = std::make_unique<Filacsec>(m_s);
    return *m_drugs;
}

// The screens have no parent (they outlive any caller), so each call makes
// them modal over the whole program.
QString PickerCalls::ackgetir(QWidget* caller, int section, const QString& text)
{
    Q_UNUSED(caller);
    Fepikrizolustur& f = composer();
    f.logic().open(section, text);
    f.setWindowModality(Qt::ApplicationModal);
    f.exec();
    return f.result();
}

void PickerCalls::ICdKoduGetir(QWidget* caller, DiagnosisMode mode, DiagnosisTarget& target)
{
    Q_UNUSED(caller);
    Fepikriztaniekle& f = diagnosisPicker();
    f.logic().open(mode);
    f.setTarget(&target);
    f.setWindowModality(Qt::ApplicationModal);
    f.exec();
    f.setTarget(nullptr);
}

void PickerCalls::ilacadiGetir(QWidget* caller, int mode, DrugTarget& target)
{
    Filacsec& f = drugPicker();
    f.logic().open(mode);
    if (mode == 1 && caller)
        f.move(caller->window()->pos() + kDrugPickerOffset);
    f.setTarget(&target);
    f.setWindowModality(Qt::ApplicationModal);
    f.exec();
    f.setTarget(nullptr);
}

} // namespace clinical
