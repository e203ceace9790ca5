/*
 * Two read-only table models for report and export code. MemoryTable keeps the rows it is given;
 * DatasetTable reads an open dataset through a reference, so the dataset must outlive the model.
 */
#include "src/platform/report/tablemodels.h"

#include "src/platform/report/datasource.h"
#include "src/platform/db/dataset.h"

namespace report {

MemoryTable::MemoryTable(QStringList fields, QObject* parent) : QAbstractTableModel(parent), m_fields(std::move(fields))
{}

void MemoryTable::addRow(QVector<QVariant> values)
{
    // Each row is padded with null values or cut to the field count, so data() can index any
    // column below columnCount.
    values.resize(m_fields.size());
    m_rows.append(std::move(values));
}

int MemoryTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int MemoryTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()); }

QVariant MemoryTable::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry values, and both return the stored value unformatted.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant MemoryTable::headerData(int section, Qt::Orientation o, int role) const
{
    // FieldNameRole also gives the field name; a section past the last field gives an empty
    // string.
    if (o == Qt::Horizontal && (role == Qt::DisplayRole || role == FieldNameRole))
        return m_fields.value(section);
    return {};
}

DatasetTable::DatasetTable(db::Dataset& dataset, QObject* parent) : QAbstractTableModel(parent), m_ds(dataset)
{
    // All rows are fetched once, here, so rowCount is complete; the field names are also read only
    // now.
    if (m_ds.isOpen())
        m_ds.fetchAll();
    for (int c = 0; m_ds.isOpen() && c < m_ds.fieldCount(); ++c)
        m_fields.append(m_ds.field(c).name);
}

int DatasetTable::rowCount(const QModelIndex& parent) const
{
    // A dataset that is closed later reports no rows, while columnCount keeps the names read at
    // construction.
    return parent.isValid() || !m_ds.isOpen() ? 0 : m_ds.rowCount();
}

int DatasetTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()); }

QVariant DatasetTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_ds.valueAt(index.row(), index.column());
}

QVariant DatasetTable::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && (role == Qt::DisplayRole || role == FieldNameRole))
        return m_fields.value(section);
    return {};
}

} // namespace report
