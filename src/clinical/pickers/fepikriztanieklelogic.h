#pragma once
// The diagnosis picker `fepikriztaniekle`: finds ICD-10 codes by their
// description (the query form of the type-ahead search) and hands each chosen
// code to the list that called it. Passive codes are never listed. The list
// and the last search text live as long as the program. No widgets.
#include "src/clinical/clinicalcalls.h"
#include "src/clinical/pickers/querypickerlogic.h"

namespace clinical {

class FepikriztaniekleLogic : public QueryPickerLogic {
    Q_OBJECT
public:
    explicit FepikriztaniekleLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& ticd; // the codes found by the last search

    // A call: remembers the mode; the list is read only when it is not open,
    // so a picker opened again shows the rows of the last search.
    void open(DiagnosisMode mode);
    DiagnosisMode mode() const { return m_mode; }

    // F2: the last search text back in the search line (the list follows at the next key).
    void recallLastSearch();
    const QString& lastSearch() const { return m_lastSearch; }

    // Hands the current code to the target; the search line becomes the last
    // search text and is cleared. False when there is no code or the target
    // refused it.
    bool choose(DiagnosisTarget& target);

private:
    DiagnosisMode m_mode = DiagnosisMode::Preliminary;
    QString m_lastSearch;
};

} // namespace clinical
