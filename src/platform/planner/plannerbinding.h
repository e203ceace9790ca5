#pragma once
// Turns rows of an appointment list (RANDEVU columns) into planner blocks and
// writes a block's place back into its row. Columns are either doctors (the day
// planner: one day, a doctor per column) or days (the weekly planner: one doctor,
// a day per column). Plain code over a dataset; the screens own the list.
#include "src/platform/planner/plannerblock.h"

#include <QDate>
#include <QHash>
#include <QVector>

namespace db {
class Dataset;
}

namespace planner {

// Who and where a written row is stamped with.
struct RowStamp {
    QVariant servisNo; // the clinic
    QString takenBy;   // the current user's full name (RANALAN)
    QDate today;       // the workstation's date (RANVERTAR)
    QVariant doktorNo; // the doctor, for day columns (doctor columns give their own)
};

class PlannerBinding {
public:
    // One day; column n stands for doctors[n].
    void setDoctorColumns(const QVector<int>& doctors, const QDate& day);
    // `days` columns from `firstDay`, for one doctor.
    void setDayColumns(const QDate& firstDay, int days);
    void setCellMinutes(int minutes) { m_cellMinutes = minutes; }
    int cellMinutes() const { return m_cellMinutes; }
    // Status colours: DURUMNO as text → DURUMRENK (as stored, possibly empty or broken).
    void setStatusColours(const QHash<QString, QString>& colours) { m_statusColours = colours; }

    int columnCount() const;
    QDate dayOfColumn(int column) const;
    // The doctor of a doctor column; null for day columns.
    QVariant doctorOfColumn(int column) const;

    // The block of a row, or nothing when the row is not on a shown day or its
    // doctor has no column.
    std::optional<PlannerBlock> blockFromRow(const db::Dataset& list, int row) const;
    // The blocks of every row of the list (fetches all rows).
    QVector<PlannerBlock> blocksFromList(db::Dataset& list) const;
    // The row of a key, or -1 (fetches all rows).
    static int rowOfKey(db::Dataset& list, const QString& key);

    // Writes the block's start, end and doctor and the stamp into the current row
    // (putting it into edit); the caller posts it.
    void blockToRow(db::Dataset& list, const PlannerBlock& block, const RowStamp& stamp) const;
    // Before every save: AD is rebuilt from GAD.
    static void beforeSave(db::Dataset& list);

private:
    template <typename Columns>
    std::optional<PlannerBlock> blockFromRow(const db::Dataset& list, int row, const Columns& cols) const;

    bool m_doctorColumns = false; // columns are doctors (one day), else days (one doctor)
    QVector<int> m_doctors;
    QDate m_firstDay;
    int m_days = 0;
    int m_cellMinutes = rules::kDefaultCellMinutes;
    QHash<QString, QString> m_statusColours;
};

} // namespace planner
