/*
 * Maps appointment-list rows to planner blocks and writes a block's place back into a row. It uses
 * the column mode, first day, cell length and status-colour table set beforehand. The column
 * layout must be set before reading, because a row's column comes either from its start date
 * counted from the first day or from its doctor's place in the doctor list. List columns are
 * looked up by name, once per pass in blocksFromList, and a missing one reads as null.
 */
#include "src/platform/planner/plannerbinding.h"

#include "src/platform/db/dataset.h"
#include "fields.h"

namespace planner {

// The appointment list's columns a block is read from and written to.
namespace R = fields::RANDEVU;

void PlannerBinding::setDoctorColumns(const QVector<int>& doctors, const QDate& day)
{
    // Doctor mode always covers one day, so m_days is fixed at 1; the order of `doctors` decides
    // the column order.
    m_doctorColumns = true;
    m_doctors = doctors;
    m_firstDay = day;
    m_days = 1;
}

void PlannerBinding::setDayColumns(const QDate& firstDay, int days)
{
    m_doctorColumns = false;
    m_doctors.clear();
    m_firstDay = firstDay;
    // A negative day count is stored as 0, so then no row falls on a shown day.
    m_days = std::max(0, days);
}

int PlannerBinding::columnCount() const { return m_doctorColumns ? int(m_doctors.size()) : m_days; }

QDate PlannerBinding::dayOfColumn(int column) const
{
    // In day mode column n is n days after the first day: column 2 from a Monday is Wednesday.
    return m_doctorColumns ? m_firstDay : m_firstDay.addDays(column);
}

QVariant PlannerBinding::doctorOfColumn(int column) const
{
    return !m_doctorColumns || column < 0 || column >= m_doctors.size() ? QVariant() : QVariant(m_doctors[column]);
}

namespace {

// Where the columns a block is made of stand in the list; -1 when one is missing.
struct RowColumns {
    // Resolving each name once lets blocksFromList reuse the indices for every row instead of
    // looking them up again per row.
    explicit RowColumns(const db::Dataset& list)
        : start(list.fieldIndex(R::RANDEVUALISTAR)), end(list.fieldIndex(R::TARIH)),
          doctor(list.fieldIndex(R::DOKTORNO)), key(list.fieldIndex(R::PLANNERKEY)), ad(list.fieldIndex(R::AD)),
          soyad(list.fieldIndex(R::SOYAD)), note(list.fieldIndex(R::RNOT)), status(list.fieldIndex(R::GERCEKLESTI))
    {}
    int start, end, doctor, key, ad, soyad, note, status;
};

} // namespace

std::optional<PlannerBlock> PlannerBinding::blockFromRow(const db::Dataset& list, int row) const
{
    return blockFromRow(list, row, RowColumns(list));
}

template <typename Columns>
std::optional<PlannerBlock> PlannerBinding::blockFromRow(const db::Dataset& list, int row, const Columns& cols) const
{
    // A column missing from the list reads as a null QVariant, which converts to an invalid date,
    // 0 or empty text.
    auto value = [&](int col) { return col < 0 ? QVariant() : list.valueAt(row, col); };
    const QDateTime start = value(cols.start).toDateTime();
    if (!start.isValid())
        return std::nullopt;
    int column = -1;
    if (!m_doctorColumns) {
        // Example: first day Monday and start Wednesday give d = 2, column 2.
        const qint64 d = m_firstDay.daysTo(start.date());
        if (d < 0 || d >= m_days)
            return std::nullopt;
        column = int(d);
    } else {
        bool ok = false;
        const int doctor = value(cols.doctor).toInt(&ok);
        // A doctor value that is not a whole number, or is not in m_doctors, gives -1 and the row
        // yields no block.
        column = ok ? int(m_doctors.indexOf(doctor)) : -1;
        if (column < 0)
            return std::nullopt;
    }
    // In doctor mode nothing above checks the date; spanOnDay rejects a start that is not on the
    // column's day, which drops rows of other days, and it cuts an end past midnight.
    const auto span = rules::spanOnDay(dayOfColumn(column), start, value(cols.end).toDateTime(), m_cellMinutes);
    if (!span)
        return std::nullopt;

    PlannerBlock b;
    b.key = value(cols.key).toString();
    b.column = column;
    b.cells = *span;
    b.caption = rules::captionText(value(cols.ad).toString(), value(cols.soyad).toString());
    b.notes = value(cols.note).toString();
    const QString status = value(cols.status).toString().trimmed();
    // An empty status skips the lookup; an unknown status and a broken stored colour text both end
    // in the default colours through coloursForStatus.
    const auto found = status.isEmpty() ? m_statusColours.constEnd() : m_statusColours.constFind(status);
    b.colours =
        rules::coloursForStatus(found == m_statusColours.constEnd() ? std::nullopt : std::optional<QString>(*found));
    return b;
}

QVector<PlannerBlock> PlannerBinding::blocksFromList(db::Dataset& list) const
{
    // All rows are fetched first so that rowCount covers the whole list.
    list.fetchAll();
    const RowColumns cols(list);
    QVector<PlannerBlock> blocks;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (auto b = blockFromRow(list, row, cols))
            blocks.push_back(std::move(*b));
    }
    return blocks;
}

int PlannerBinding::rowOfKey(db::Dataset& list, const QString& key)
{
    list.fetchAll();
    const int col = list.fieldIndex(R::PLANNERKEY);
    for (int row = 0; row < list.rowCount(); ++row) {
        // The first matching row wins, so a duplicated key hides any later row holding it.
        if (list.valueAt(row, col).toString() == key)
            return row;
    }
    return -1;
}

void PlannerBinding::blockToRow(db::Dataset& list, const PlannerBlock& block, const RowStamp& stamp) const
{
    const QDate day = dayOfColumn(block.column);
    // Start and end are snapped to cell edges, so a moved or resized block writes whole-cell times
    // whatever minutes the row held before.
    list.setValue(R::RANDEVUALISTAR, rules::startOfSpan(day, block.cells, m_cellMinutes));
    list.setValue(R::TARIH, rules::endOfSpan(day, block.cells, m_cellMinutes));
    // In doctor mode the column decides the doctor; in day mode the stamp's doctor is written.
    list.setValue(R::DOKTORNO, m_doctorColumns ? doctorOfColumn(block.column) : stamp.doktorNo);
    list.setValue(R::SERVISNO, stamp.servisNo);
    list.setValue(R::RANALAN, stamp.takenBy);
    list.setValue(R::RANVERTAR, stamp.today);
}

void PlannerBinding::beforeSave(db::Dataset& list)
{
    // Rebuilds the current row's AD from GAD; the 30-character cut in displayName counts the bold
    // marks too.
    list.setValue(R::AD, rules::displayName(list.value(R::GAD).toString()));
}

} // namespace planner
