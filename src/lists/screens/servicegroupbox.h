#pragma once
// Grouping the service/patient report's grid: the group box above the grid,
// into which the user drags a column header to group the rows by that column
// (the chosen columns show as buttons in their order; a click on one takes it
// away), and the tree that shows the grouped rows with each group's sums.
#include "src/lists/servicegrouping.h"
#include <QFrame>
#include <QPoint>
#include <QTreeWidget>

class QHBoxLayout;
class QHeaderView;
class QLabel;

namespace lists {

class GroupDropBox : public QFrame {
    Q_OBJECT
public:
    // Dragging a header section of `header` that can group starts a drag this box takes.
    GroupDropBox(QHeaderView* header, QWidget* parent);
    const QVector<GroupColumn>& columns() const { return m_columns; }
    // What a drop of the grid column does; a column that cannot group, or is
    // already there, changes nothing.
    void addColumn(int gridColumn);
    void removeColumn(GroupColumn c);
    void clear();
    static QString mimeType();

signals:
    void changed();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showColumns();
    static int droppedColumn(const QMimeData* mime);

    QHeaderView* m_header;
    QObject* m_headerViewport = nullptr; // the header's viewport, whose mouse events start a drag
    QHBoxLayout* m_row;
    QLabel* m_hint;
    QVector<GroupColumn> m_columns;
    QPoint m_pressAt;
    int m_pressSection = -1;
};

class GroupedServiceTree : public QTreeWidget {
    Q_OBJECT
public:
    // The same columns as the report's grid.
    GroupedServiceTree(const QStringList& titles, QWidget* parent);
    void fill(const std::vector<ServiceRow>& rows, const std::vector<ServiceGroup>& groups);

private:
    void addGroup(QTreeWidgetItem* parent, const std::vector<ServiceRow>& rows, const ServiceGroup& g);
};

} // namespace lists
