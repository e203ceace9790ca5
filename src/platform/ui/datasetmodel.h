#pragma once
// A table model that reads a dataset, for the grids of the screens. Columns
// have a kind (text, password, check box, lookup, drop-down, button, colour);
// footers sum or count a column; a row may get its own background colour.
// Rows arrive as the view asks for them, so a large list opens at once.
#include "src/platform/ui/numberformat.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace db {
class Dataset;
}

namespace ui {

enum class ColumnKind { Text, Password, Check, Lookup, DropDown, Button, Color };

struct GridColumn {
    QString field = {};
    QString title = {};
    ColumnKind kind = ColumnKind::Text;
    int width = 0; // pixels; 0 leaves it to the view
    // The widest text the column can show (the largest number its column holds,
    // as formatted); the column is made at least that wide, so nothing is clipped.
    QString widest = {};
    // The column takes the width the others leave (a name column beside number
    // columns that must be seen whole).
    bool stretch = false;
    QString format = {}; // number display format, e.g. ",0.00"
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = true;
    // Check box values.
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    // Lookup: show displayField of the lookup row whose keyField equals the value.
    QPointer<db::Dataset> lookup = {};
    QString keyField = {};
    QString displayField = {};
    // Drop-down entries.
    QStringList items = {};

    static GridColumn text(const QString& field, const QString& title, int width = 0)
    {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    }
};

enum class FooterKind { Sum, Count };

struct GridFooter {
    FooterKind kind = FooterKind::Sum;
    QString format = {}; // as GridColumn::format; a count is a whole number
};

// 0x00BBGGRR written as a decimal integer (red in the lowest byte) <-> QColor.
QColor colorFromStored(const QVariant& stored);
QString colorToStored(const QColor& c);

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(db::Dataset& dataset, QObject* parent = nullptr);

    db::Dataset& dataset() const { return m_ds; }
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int c) const { return m_columns.at(c); }
    void setFooter(int column, const GridFooter& footer);
    bool hasFooters() const { return !m_footers.isEmpty(); }
    // The footer text of a column (empty when it has none). Reads every row.
    QString footerText(int column) const;
    // Background colour of a row; an invalid colour leaves the default.
    void setRowColor(std::function<QColor(const db::Dataset&, int row)> f) { m_rowColor = std::move(f); }
    // Text colour of a row; an invalid colour leaves the default.
    void setRowTextColor(std::function<QColor(const db::Dataset&, int row)> f) { m_rowTextColor = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The raw field value of a cell.
    QVariant rawValue(int row, int column) const;
    // The text a cell shows.
    QString displayText(int row, int column) const;

signals:
    void footersChanged();

private:
    void resync();
    void rowsArrived();
    QString lookupText(const GridColumn& c, const QVariant& key) const;

    db::Dataset& m_ds;
    QVector<GridColumn> m_columns;
    QVector<int> m_fieldIndex; // dataset column of each grid column, -1 when absent
    QHash<int, GridFooter> m_footers;
    std::function<QColor(const db::Dataset&, int)> m_rowColor;
    std::function<QColor(const db::Dataset&, int)> m_rowTextColor;
    int m_rows = 0;
};

} // namespace ui
