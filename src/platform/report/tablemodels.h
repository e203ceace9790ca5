#pragma once
// Table models a report or an export reads: rows held in memory, and the rows
// of a dataset (every row fetched, values in their own types).
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace db {
class Dataset;
}

namespace report {

class MemoryTable : public QAbstractTableModel {
public:
    explicit MemoryTable(QStringList fields, QObject* parent = nullptr);
    void addRow(QVector<QVariant> values);
    void reserve(int rows) { m_rows.reserve(rows); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
};

// The rows of an open dataset, read when the model is made (a report needs them all).
class DatasetTable : public QAbstractTableModel {
public:
    explicit DatasetTable(db::Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    db::Dataset& m_ds;
    QStringList m_fields;
};

} // namespace report
