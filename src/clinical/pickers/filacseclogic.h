#pragma once
// The drug picker `filacsec`: finds drugs by name (the query form of the
// type-ahead search) and hands each chosen drug to the prescription that
// called it. The list and its last search live as long as the program. No
// widgets.
#include "src/clinical/clinicalcalls.h"
#include "src/clinical/pickers/querypickerlogic.h"

namespace clinical {

class FilacsecLogic : public QueryPickerLogic {
    Q_OBJECT
public:
    explicit FilacsecLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& ttumilaclar; // the drugs found by the last search

    // A call in `mode` (1, the prescription of the examination screen): the
    // list is read only when it is not open.
    void open(int mode);
    int mode() const { return m_mode; }

    // A drug is drawn normally when its AKTIF, read as a number, is above 0.
    static bool isActive(const QVariant& aktif);

    // Clears the search line and hands the current drug to the target. False
    // when there is no drug or the target refused it.
    bool choose(DrugTarget& target);

private:
    int m_mode = 1;
};

} // namespace clinical
