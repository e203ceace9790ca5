/*
 * Presents a dataset's rows as table rows and a list of GridColumns as table columns, turning raw
 * field values into text, check states, alignment and colours. m_rows is the row count the view
 * has been told. Each dataset signal applies a single insert or removal or appends newly fetched
 * rows; when the dataset's count does not fit the expected change, it falls back to resync, a full
 * reset. m_fieldIndex maps grid columns to dataset columns and is rebuilt on every reset, so a
 * column whose field is absent shows nothing. setData moves the dataset to the edited row and
 * stores into the column's field; footers sum or count over every row, fetching the rest first.
 */
#include "src/platform/ui/datasetmodel.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/decimal.h"
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

QColor colorFromStored(const QVariant& stored)
{
    bool ok = false;
    // Example: the stored text "255" gives red 255, green 0, blue 0, and "65280" gives green 255.
    // Text that is not an integer, or a negative one, gives an invalid colour, which leaves the
    // default background.
    const qint64 v = stored.toString().trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        return {};
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

QString colorToStored(const QColor& c)
{
    // The inverse of colorFromStored: red 255, green 0 and blue 255 give 255 + (255 << 16) =
    // 16711935.
    const qint64 v = qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
    return QString::number(v);
}

DatasetModel::DatasetModel(db::Dataset& dataset, QObject* parent) : QAbstractTableModel(parent), m_ds(dataset)
{
    connect(&m_ds, &db::Dataset::opened, this, &DatasetModel::resync);
    connect(&m_ds, &db::Dataset::closed, this, &DatasetModel::resync);
    connect(&m_ds, &db::Dataset::rowsFetched, this, &DatasetModel::rowsArrived);
    connect(&m_ds, &db::Dataset::rowInserted, this, [this](int row) {
        // A single insert is applied only when the dataset grew by exactly one and the row lies
        // between 0 and the old count inclusive; any other mismatch resets the whole model.
        if (m_ds.rowCount() != m_rows + 1 || row < 0 || row > m_rows)
            return resync();
        beginInsertRows({}, row, row);
        m_rows = m_ds.rowCount();
        endInsertRows();
        emit footersChanged();
    });
    connect(&m_ds, &db::Dataset::rowRemoved, this, [this](int row) {
        // A removal likewise must shrink the count by one at an existing row, or the model is
        // reset.
        if (m_ds.rowCount() != m_rows - 1 || row < 0 || row >= m_rows)
            return resync();
        beginRemoveRows({}, row, row);
        m_rows = m_ds.rowCount();
        endRemoveRows();
        emit footersChanged();
    });
    connect(&m_ds, &db::Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
        // footersChanged is sent even for a row outside the model, because the footers read every
        // row of the dataset.
        emit footersChanged();
    });
    connect(&m_ds, &db::Dataset::fieldChanged, this, [this] {
        // A field change is taken to concern the current row, so only that row is repainted.
        const int row = m_ds.currentRow();
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
    });
    // Whatever else changed the number of rows (a cancelled insert, say) is caught here.
    connect(&m_ds, &db::Dataset::stateChanged, this, [this] {
        // A closed dataset counts as zero rows.
        if ((m_ds.isOpen() ? m_ds.rowCount() : 0) != m_rows)
            resync();
    });
}

void DatasetModel::setColumns(const QVector<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // Unlike resync, this does not emit footersChanged.
    m_rows = m_ds.isOpen() ? m_ds.rowCount() : 0;
    m_fieldIndex.clear();
    for (const GridColumn& c : m_columns)
        m_fieldIndex.append(m_ds.isOpen() ? m_ds.fieldIndex(c.field) : -1);
    endResetModel();
}

void DatasetModel::setFooter(int column, const GridFooter& footer)
{
    m_footers.insert(column, footer);
    emit footersChanged();
}

void DatasetModel::resync()
{
    beginResetModel();
    m_rows = m_ds.isOpen() ? m_ds.rowCount() : 0;
    m_fieldIndex.clear();
    for (const GridColumn& c : std::as_const(m_columns))
        m_fieldIndex.append(m_ds.isOpen() ? m_ds.fieldIndex(c.field) : -1);
    endResetModel();
    emit footersChanged();
}

void DatasetModel::rowsArrived()
{
    const int now = m_ds.isOpen() ? m_ds.rowCount() : 0;
    // Fewer rows than already reported cannot be shown as an append, so the model is reset.
    if (now < m_rows)
        return resync();
    if (now == m_rows)
        return;
    // Example: with 100 rows shown and 150 now fetched, rows 100 to 149 are announced as inserted.
    beginInsertRows({}, m_rows, now - 1);
    m_rows = now;
    endInsertRows();
    emit footersChanged();
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::rawValue(int row, int column) const
{
    // Out-of-range cells and grid columns whose field is not in the dataset give a null value,
    // which displays as empty text.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_fieldIndex.size() || m_fieldIndex[column] < 0)
        return {};
    return m_ds.valueAt(row, m_fieldIndex[column]);
}

QString DatasetModel::lookupText(const GridColumn& c, const QVariant& key) const
{
    if (!c.lookup || !c.lookup->isOpen() || key.isNull())
        return {};
    const int k = c.lookup->fieldIndex(c.keyField);
    const int d = c.lookup->fieldIndex(c.displayField);
    if (k < 0 || d < 0)
        return {};
    // The whole lookup list is fetched and scanned for each cell shown, so the cost grows with the
    // length of the list.
    c.lookup->fetchAll();
    for (int r = 0; r < c.lookup->rowCount(); ++r) {
        const QVariant v = c.lookup->valueAt(r, k);
        // Keys are compared both as variants and as text, so an integer key 5 matches a stored
        // "5".
        if (v == key || v.toString() == key.toString())
            return c.lookup->valueAt(r, d).toString();
    }
    return {};
}

QString DatasetModel::displayText(int row, int column) const
{
    const GridColumn& c = m_columns.at(column);
    const QVariant v = rawValue(row, column);
    if (v.isNull())
        return {};
    switch (c.kind) {
    // One "#" per character, so the length shows but the text does not.
    case ColumnKind::Password: return QString(v.toString().size(), QLatin1Char('#'));
    case ColumnKind::Check:
    // Check and Color columns show no text; their value appears through CheckStateRole and
    // BackgroundRole instead.
    case ColumnKind::Color: return {};
    case ColumnKind::Lookup: return lookupText(c, v);
    default: break;
    }
    // A column format is applied to every non-null value, ahead of the date and time formats
    // below.
    if (!c.format.isEmpty())
        return formatNumber(v, NumberFormat::parse(c.format));
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default: break;
    }
    // Decimal is a custom type, so it is recognised by its meta type rather than by an id in the
    // switch above.
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return v.toString();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // Only the row is checked against m_rows; the column is assumed to be in range.
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const GridColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::EditRole: return rawValue(index.row(), index.column());
    case Qt::CheckStateRole:
        // The stored value is compared as text with checkedValue; anything else, null included,
        // shows unchecked.
        if (c.kind == ColumnKind::Check)
            return rawValue(index.row(), index.column()).toString() == c.checkedValue ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.alignment);
    case Qt::BackgroundRole: {
        // A Color column's own colour comes first; the row-colour callback is used only when the
        // cell gives no valid colour.
        if (c.kind == ColumnKind::Color) {
            const QColor col = colorFromStored(rawValue(index.row(), index.column()));
            if (col.isValid())
                return col;
        }
        if (m_rowColor) {
            const QColor col = m_rowColor(m_ds, index.row());
            if (col.isValid())
                return col;
        }
        return {};
    }
    case Qt::ForegroundRole: {
        if (m_rowTextColor) {
            const QColor col = m_rowTextColor(m_ds, index.row());
            if (col.isValid())
                return col;
        }
        return {};
    }
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = m_columns.at(index.column());
    // readOnly defaults to true, so a column is editable only when set otherwise. Check columns
    // then get a check box instead of an editor, and Button columns never become editable.
    if (!c.readOnly) {
        if (c.kind == ColumnKind::Check)
            f |= Qt::ItemIsUserCheckable;
        else if (c.kind != ColumnKind::Button)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || m_columns.at(index.column()).readOnly)
        return false;
    const GridColumn& c = m_columns.at(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole && c.kind == ColumnKind::Check)
        v = value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue;
    else if (role != Qt::EditRole)
        return false;
    // The dataset must be on the edited row before setValue, which names only a field; if the move
    // fails, nothing is stored.
    if (m_ds.currentRow() != index.row() && !m_ds.moveTo(index.row()))
        return false;
    m_ds.setValue(c.field, v);
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_ds.isOpen() && m_ds.canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_ds.fetchMore(); // rowsFetched tells the view
}

QString DatasetModel::footerText(int column) const
{
    const auto it = m_footers.constFind(column);
    if (it == m_footers.constEnd() || !m_ds.isOpen())
        return {};
    // All rows are fetched first, so the count and sum cover the whole result and not just the
    // rows shown so far.
    if (m_ds.canFetchMore())
        m_ds.fetchAll();
    const int rows = m_ds.rowCount();
    if (it->kind == FooterKind::Count)
        return QString::number(rows);
    db::Decimal sum;
    const int col = column < m_fieldIndex.size() ? m_fieldIndex[column] : -1;
    if (col >= 0) {
        for (int r = 0; r < rows; ++r)
            sum += toDecimal(m_ds.valueAt(r, col));
    }
    // A footer without its own format uses the column's format. Example: rows holding 1.50 and
    // 2.25 sum to 3.75, then formatted.
    return formatDecimal(sum, NumberFormat::parse(it->format.isEmpty() ? m_columns.at(column).format : it->format));
}

} // namespace ui
