#pragma once
// The calls between the examination screen, its prescription tab and the
// composer and pickers. The pickers write their choices through a target; the
// target applies its own rules (numbering, the primary diagnosis, line texts)
// and posts the row, so the picker never needs to know whose list it fills.
#include <QString>

class QWidget;

namespace clinical {

// Pick modes of the diagnosis picker: the list the chosen codes go to.
enum class DiagnosisMode { Preliminary = 3, Final = 4, Prescription = 9 };

class DiagnosisTarget {
public:
    virtual ~DiagnosisTarget() = default;
    // Adds the code as a new row (or overwrites the row being edited) and posts
    // it. False when the row could not be posted; the target has told the user
    // why and keeps the row in edit mode.
    virtual bool pickDiagnosis(DiagnosisMode mode, const QString& icdKod, const QString& icdAciklama) = 0;
};

// A drug chosen in the drug picker (one ILACLISTE row).
struct ChosenDrug {
    QString ilacNo;  // ILACNO, the barcode
    QString ilacAdi; // ILACADI
    QString aktif;   // AKTIF as stored
};

class DrugTarget {
public:
    virtual ~DrugTarget() = default;
    // Adds the drug as a new line (or overwrites the line being edited) with the
    // line defaults and posts it; false as for pickDiagnosis.
    virtual bool pickDrug(const ChosenDrug& drug) = 0;
};

// The composer and the pickers, as the examination screen and the
// prescription tab call them. One object lives as long as the program.
class ClinicalCalls {
public:
    virtual ~ClinicalCalls() = default;
    // Composer for section 1..5 with the box's current text; returns the
    // composed text, trimmed, however the composer was closed.
    virtual QString ackgetir(QWidget* caller, int section, const QString& text) = 0;
    // Diagnosis picker; stays open for several choices, Esc closes it.
    virtual void ICdKoduGetir(QWidget* caller, DiagnosisMode mode, DiagnosisTarget& target) = 0;
    // Drug picker in mode 1 (the only mode), placed relative to `caller`.
    virtual void ilacadiGetir(QWidget* caller, int mode, DrugTarget& target) = 0;
};

} // namespace clinical
