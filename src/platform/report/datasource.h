#pragma once
// Named data sources: table models whose columns are fields. Templates name a
// source and a field ([kabulliste."SIKAYETI"]); the field is the column whose
// header (FieldNameRole, else the display text) matches, without regard to case.
#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace report {

// Header role that gives a column's field name when the display header is a caption.
constexpr int FieldNameRole = Qt::UserRole + 77;

class DataSource {
public:
    DataSource() = default;
    DataSource(const QString& name, QAbstractItemModel* model);

    const QString& name() const { return m_name; }
    QAbstractItemModel* model() const { return m_model; }
    int rowCount() const;
    int column(const QString& field) const; // -1 when the field is unknown
    QStringList fields() const;
    // The raw value (EditRole, so numbers and dates keep their type).
    QVariant value(int row, int column) const;

private:
    QString m_name;
    QPointer<QAbstractItemModel> m_model;
    QHash<QString, int> m_columns; // upper-case field -> column
    QStringList m_fields;
};

class DataSources {
public:
    void add(const QString& name, QAbstractItemModel* model);
    const DataSource* find(const QString& name) const; // nullptr when unknown
    QStringList names() const;

private:
    QHash<QString, DataSource> m_sources; // lower-case name -> source
};

} // namespace report
