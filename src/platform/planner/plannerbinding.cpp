#include "src/platform/planner/plannerbinding.h"

#include "src/platform/db/dataset.h"

namespace planner {

void PlannerBinding::setDoctorColumns(const QVector<int>& doctors, const QDate& day)
{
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
    m_days = std::max(0, days);
}

int PlannerBinding::columnCount() const { return m_doctorColumns ? int(m_doctors.size()) : m_days; }

QDate PlannerBinding::dayOfColumn(int column) const
{
    return m_doctorColumns ? m_firstDay : m_firstDay.addDays(column);
}

QVariant PlannerBinding::doctorOfColumn(int column) const
{
    return !m_doctorColumns || column < 0 || column >= m_doctors.size() ? QVariant() : QVariant(m_doctors[column]);
}

namespace {

// Where the columns a block is made of stand in the list; -1 when one is missing.
struct RowColumns {
    explicit RowColumns(const db::Dataset& list)
        : start(list.fieldIndex(QStringLiteral("RANDEVUALISTAR"))), end(list.fieldIndex(QStringLiteral("TARIH"))),
          doctor(list.fieldIndex(QStringLiteral("DOKTORNO"))), key(list.fieldIndex(QStringLiteral("PLANNERKEY"))),
          ad(list.fieldIndex(QStringLiteral("AD"))), soyad(list.fieldIndex(QStringLiteral("SOYAD"))),
          note(list.fieldIndex(QStringLiteral("RNOT"))), status(list.fieldIndex(QStringLiteral("GERCEKLESTI")))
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
    auto value = [&](int col) { return col < 0 ? QVariant() : list.valueAt(row, col); };
    const QDateTime start = value(cols.start).toDateTime();
    if (!start.isValid())
        return std::nullopt;
    int column = -1;
    if (!m_doctorColumns) {
        const qint64 d = m_firstDay.daysTo(start.date());
        if (d < 0 || d >= m_days)
            return std::nullopt;
        column = int(d);
    } else {
        bool ok = false;
        const int doctor = value(cols.doctor).toInt(&ok);
        column = ok ? int(m_doctors.indexOf(doctor)) : -1;
        if (column < 0)
            return std::nullopt;
    }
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
    const auto found = status.isEmpty() ? m_statusColours.constEnd() : m_statusColours.constFind(status);
    b.colours =
        rules::coloursForStatus(found == m_statusColours.constEnd() ? std::nullopt : std::optional<QString>(*found));
    return b;
}

QVector<PlannerBlock> PlannerBinding::blocksFromList(db::Dataset& list) const
{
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
    const int col = list.fieldIndex(QStringLiteral("PLANNERKEY"));
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.valueAt(row, col).toString() == key)
            return row;
    }
    return -1;
}

void PlannerBinding::blockToRow(db::Dataset& list, const PlannerBlock& block, const RowStamp& stamp) const
{
    const QDate day = dayOfColumn(block.column);
    list.setValue(QStringLiteral("RANDEVUALISTAR"), rules::startOfSpan(day, block.cells, m_cellMinutes));
    list.setValue(QStringLiteral("TARIH"), rules::endOfSpan(day, block.cells, m_cellMinutes));
    list.setValue(QStringLiteral("DOKTORNO"), m_doctorColumns ? doctorOfColumn(block.column) : stamp.doktorNo);
    list.setValue(QStringLiteral("SERVISNO"), stamp.servisNo);
    list.setValue(QStringLiteral("RANALAN"), stamp.takenBy);
    list.setValue(QStringLiteral("RANVERTAR"), stamp.today);
}

void PlannerBinding::beforeSave(db::Dataset& list)
{
    list.setValue(QStringLiteral("AD"), rules::displayName(list.value(QStringLiteral("GAD")).toString()));
}

} // namespace planner
