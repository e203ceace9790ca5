#pragma once
// The drug picker `filacsec`: finds drugs by name (the query form of the
// type-ahead search) and hands each chosen drug to the prescription that
// called it. The list and its last search live as long as the program. No
// widgets.
#include "src/clinical/clinicalcalls.h"
#include "src/platform/db/dataset.h"
#include "src/platform/ui/typeahead.h"
#include <QObject>

namespace core {
class Session;
}

namespace clinical {

class FilacsecLogic : public QObject {
    Q_OBJECT
public:
    explicit FilacsecLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset ttumilaclar; // the drugs found by the last search

    // A call in `mode` (1, the prescription of the examination screen): the
    // list is read only when it is not open.
    void open(int mode);
    int mode() const { return m_mode; }
    // Each showing clears the search line (the list stays as it is).
    void formShow();

    ui::TypeAheadLine& searchLine() { return m_line; }
    // Lists the drugs whose name holds the search line.
    void applySearch();
    const ui::TypeAheadQuery& query() const { return m_query; }

    // A drug is drawn normally when its AKTIF, read as a number, is above 0.
    static bool isActive(const QVariant& aktif);

    // Clears the search line and hands the current drug to the target. False
    // when there is no drug or the target refused it.
    bool choose(DrugTarget& target);

signals:
    void searchLineChanged();

private:
    core::Session& m_s;
    int m_mode = 1;
    ui::TypeAheadLine m_line;
    ui::TypeAheadQuery m_query;
};

} // namespace clinical
