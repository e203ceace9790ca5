#pragma once
// The service picker of a visit: the catalogue of services, its group filter
// (active services, one service type, all services) and the type-ahead search.
// It owns no widgets; the admission screen binds its grid to `thizmet`.
#include "src/admission/pricing.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/typeahead.h"
#include <QObject>
#include <QVector>
#include <optional>

namespace core {
class Session;
}

namespace admission {

// One entry of the group filter `secim`: swatch colour (0x00BBGGRR; none when the
// service type has no colour), text, marker.
struct GroupFilterEntry {
    std::optional<quint32> colour;
    QString text;
    int marker = 0;
};

class ServicePicker : public QObject {
    Q_OBJECT
public:
    explicit ServicePicker(core::Session& session, QObject* parent = nullptr);

    db::Dataset thizmet; // the services the picker lists

    // Lists the active services again.
    void reload();
    // Rebuilds the group filter from the service types.
    void buildGroupFilter();
    const QVector<GroupFilterEntry>& groupFilter() const { return m_groupFilter; }
    int groupFilterIndex() const { return m_groupFilterIndex; }
    // Selects the first entry again without listing anew.
    void resetGroupFilter();
    // Lists the services of the chosen entry; false when the index is no entry
    // or the entry lists nothing of its own (the picker keeps its rows then).
    bool applyGroupFilter(int index);
    // A key typed in the picker: its text (may be empty) or Backspace.
    void searchKey(const QString& text, bool backspace = false);
    // The search line, for a screen feeding it key presses; applySearch() then lists anew.
    ui::TypeAheadLine& typedLine() { return m_typed; }
    void applySearch();
    QString typed() const { return m_typed.text(); }
    void clearTyped() { m_typed.clear(); }
    // The colour (0x00BBGGRR) of rows of a service type; nothing for type 0 or no colour.
    std::optional<quint32> serviceTypeColour(const QVariant& turno) const;

signals:
    void groupFilterChanged();
    // The typed text changed.
    void typedChanged();

private:
    void dbError(const db::DbError& e);

    core::Session& m_s;
    ui::TypeAheadLine m_typed;
    QVector<GroupFilterEntry> m_groupFilter;
    int m_groupFilterIndex = 0;
};

} // namespace admission
