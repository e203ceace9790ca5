/*
 * Wraps a table model as a named source whose fields are found by column header, and keeps a
 * registry of such sources keyed by lower-cased name. The constructor reads each header once,
 * trimmed and upper-cased, and maps it to the first column that bears it. Values are then read by
 * row and column in EditRole.
 */
#include "src/platform/report/datasource.h"

namespace report {

DataSource::DataSource(const QString& name, QAbstractItemModel* model) : m_name(name), m_model(model)
{
    for (int c = 0; c < model->columnCount(); ++c) {
        QString field = model->headerData(c, Qt::Horizontal, FieldNameRole).toString();
        if (field.isEmpty())
            field = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        field = field.trimmed().toUpper();
        m_fields.append(field);
        // When two columns share a field name, the first keeps the lookup, while fields() still
        // lists both.
        if (!m_columns.contains(field))
            m_columns.insert(field, c);
    }
}

int DataSource::rowCount() const { return m_model ? m_model->rowCount() : 0; }

// Only upper-cases the query, so it must already be trimmed to match the stored names.
int DataSource::column(const QString& field) const { return m_columns.value(field.toUpper(), -1); }

QStringList DataSource::fields() const { return m_fields; }

QVariant DataSource::value(int row, int column) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0)
        return {};
    return m_model->data(m_model->index(row, column), Qt::EditRole);
}

void DataSources::add(const QString& name, QAbstractItemModel* model)
{
    // A name already present, in any letter case, replaces the earlier source.
    m_sources.insert(name.toLower(), DataSource(name, model));
}

const DataSource* DataSources::find(const QString& name) const
{
    auto it = m_sources.constFind(name.toLower());
    return it == m_sources.constEnd() ? nullptr : &it.value();
}

QStringList DataSources::names() const
{
    QStringList n;
    // Names come in hash order and keep the case they were added with.
    for (const DataSource& s : m_sources)
        n.append(s.name());
    return n;
}

} // namespace report
