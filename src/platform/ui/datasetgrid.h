#pragma once
// A grid over a dataset: a table view on a DatasetModel, its current row kept
// in step with the dataset's current row, and a footer line under the columns
// that have a footer.
#include "src/platform/ui/datasetmodel.h"
#include "src/platform/ui/lookuplists.h"
#include <QTableView>
#include <QWidget>

namespace ui {

class GridFooterBar;

class DatasetGrid : public QWidget {
    Q_OBJECT
public:
    explicit DatasetGrid(db::Dataset& dataset, QWidget* parent = nullptr);

    DatasetModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    void setColumns(const QVector<GridColumn>& columns);
    // A list to pick from: `columns`, nothing edited in place, the last column
    // taking the spare width.
    void setListColumns(const QVector<GridColumn>& columns);
    // The same from a table kept as a constant: a Lookup column without a list
    // takes the one `lists` gives for its key field.
    void setListColumns(QVector<GridColumn> columns, const LookupLists& lists);
    void setFooter(int column, const GridFooter& footer);
    QString footerText(int column) const;

signals:
    void buttonClicked(int row, int column);
    void rowDoubleClicked(int row);

private:
    void datasetRowChanged(int row);
    void viewRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void updateFooter();

    db::Dataset& m_ds;
    DatasetModel* m_model;
    QTableView* m_view;
    GridFooterBar* m_footer;
    bool m_syncing = false;
};

} // namespace ui
