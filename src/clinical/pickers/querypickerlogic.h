#pragma once
// What the query-form pickers (diagnoses, drugs) share: a list read on the
// first call and kept, with its last search, for the life of the program; the
// search line; and the search that runs the list's statement again with the
// line bound. No widgets.
#include "src/platform/db/dataset.h"
#include "src/platform/ui/typeahead.h"
#include <QObject>

namespace core {
class Session;
}

namespace clinical {

class QueryPickerLogic : public QObject {
    Q_OBJECT
public:
    // The list's dataset name and statements, and what a failure to read or search it says.
    struct Setup {
        QString name;
        QString select;
        QString wideSearch;
        QString narrowSearch;
        QString readFailure;
        QString searchFailure;
    };

    ui::TypeAheadLine& searchLine() { return m_line; }
    // Each showing clears the search line (the list stays as it is).
    void formShow() { clearLine(); }
    // Lists the rows whose text holds the search line.
    void applySearch();
    const ui::TypeAheadQuery& query() const { return m_query; }
    db::Dataset& list() { return m_list; }

signals:
    void searchLineChanged();

protected:
    QueryPickerLogic(core::Session& session, const Setup& setup, QObject* parent);
    // Reads the list unless it is open, so a picker opened again shows the rows of the last search.
    void openList();
    // Whether the list has a current row to hand over.
    bool hasCurrent() const { return m_list.isOpen() && !m_list.isEmpty() && m_list.currentRow() >= 0; }
    void clearLine();

    core::Session& m_s;
    ui::TypeAheadLine m_line;

private:
    db::Dataset m_list;
    ui::TypeAheadQuery m_query;
    QString m_readFailure;
    QString m_searchFailure;
};

} // namespace clinical
