#pragma once
// An editable catalogue grid: a dataset grid with cell editors (text, a
// drop-down over a lookup dataset, check boxes, colours), a navigator
// (add, save, cancel, delete, refresh) and the grid's keys: Enter moves to
// the next cell and saves at the end of a row, Insert adds a row, Ctrl+Delete
// deletes one, moving up or down saves the row being typed, and Esc drops the
// cell or the row being typed before it closes the screen. A grid may also
// offer a filter box over each text and drop-down column (see ColumnFilters).
#include "src/catalogues/columnfilters.h"
#include "src/platform/ui/datasetgrid.h"
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace db {
class Dataset;
}
namespace ui {
class MessageService;
}

namespace catalogues {

// What the grid does with its rows; a null function leaves the command out.
struct GridActions {
    std::function<bool()> post;
    std::function<bool()> remove; // null: rows are never deleted
    std::function<void()> refresh;
};

// A column the user edits in the grid.
ui::GridColumn editable(const QString& field, const QString& title, int width,
                        ui::ColumnKind kind = ui::ColumnKind::Text);
// A drop-down column: shows `display` of the `list` row whose `key` equals the value, stores the key.
ui::GridColumn lookup(const QString& field, const QString& title, int width, db::Dataset& list, const QString& key,
                      const QString& display);

class CatalogueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CatalogueDelegate(ui::DatasetModel* model, QObject* parent = nullptr);

    // A drop-down column shows each entry with the colour stored in `field` of its lookup row.
    void setLookupColour(int column, const QString& field) { m_lookupColour.insert(column, field); }
    // A column edited in a multi-line box with a vertical scroll bar.
    void setMultiLine(int column) { m_multiLine.insert(column); }
    // The text a colour column shows for its stored value.
    void setColourText(std::function<QString(const QVariant&)> f) { m_colourText = std::move(f); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Closes the open cell editor, keeping what was typed in it or not.
    void commit();
    void revert();
    bool editorOpen() const { return m_editor != nullptr; }

signals:
    // Enter in the row's last cell: the row is done.
    void rowEnded();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ui::DatasetModel* m_model;
    QHash<int, QString> m_lookupColour;
    QSet<int> m_multiLine;
    std::function<QString(const QVariant&)> m_colourText;
    mutable QWidget* m_editor = nullptr;
    mutable int m_editorColumn = -1;
};

class CatalogueGrid : public QWidget {
    Q_OBJECT
public:
    CatalogueGrid(db::Dataset& dataset, GridActions actions, QWidget* parent = nullptr);

    ui::DatasetGrid* grid() const { return m_grid; }
    QTableView* view() const { return m_grid->view(); }
    ui::DatasetModel* model() const { return m_grid->model(); }
    CatalogueDelegate* delegate() const { return m_delegate; }
    void setColumns(const QVector<ui::GridColumn>& columns);

    // The grid's keys; true when the key was used. `target` is the focused widget.
    bool keyDown(QWidget* target, QKeyEvent* e);
    // Before the screen closes: a row being typed is saved or dropped as the
    // user answers; false keeps the screen open (the save was refused).
    bool leave(ui::MessageService& messages);

    void ekle();
    bool kaydet();
    void vazgec();
    bool sil();
    void yenile();

    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* vazgecButton() const { return m_vazgec; }
    QPushButton* silButton() const { return m_sil; }

    // A filter box over each text and drop-down column, in a row above the
    // grid; call after setColumns.
    void enableColumnFilters();
    // The filter box of a column; null when the column has none.
    QLineEdit* filterEdit(int column) const { return m_filterEdits.value(column); }
    // A further condition of the screen's own (a search) that a row must pass.
    void setRowFilter(std::function<bool(int row)> filter) { m_rowFilter = std::move(filter); }
    // Hides the rows the filters do not let through. The row being typed stays
    // in sight, and the current row is always one the user sees.
    void applyFilter();
    bool rowShown(int row) const;
    // Empties every filter box and shows what the screen's own condition lets through.
    void clearColumnFilters();

signals:
    // A colour cell was opened (double-click or Space).
    void colourWanted(int row, int column);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void updateButtons();
    int firstEditableColumn() const;
    void placeFilterEdits();
    // applyFilter; with `keepCurrent` the current row is shown and stays current.
    void filterRows(bool keepCurrent);

    db::Dataset& m_ds;
    GridActions m_actions;
    ui::DatasetGrid* m_grid;
    CatalogueDelegate* m_delegate;
    QPushButton* m_ekle;
    QPushButton* m_kaydet;
    QPushButton* m_vazgec;
    QPushButton* m_sil = nullptr;
    QPushButton* m_yenile;
    QWidget* m_filterBar = nullptr;
    QHash<int, QLineEdit*> m_filterEdits;
    ColumnFilters m_filters;
    std::function<bool(int)> m_rowFilter;
    bool m_filtered = false; // rows may be hidden
    bool m_applying = false;
};

} // namespace catalogues
