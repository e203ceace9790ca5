/*
 * Builds the nested groups of the service/patient report. groupServiceRows drops repeated columns,
 * numbers every row and passes the indexes to Grouper. At each depth, Grouper stable-sorts the
 * indexes by that depth's column, cuts them into runs of equal keys, sums each run's totals and
 * recurses into the run with the next column. Only indexes travel through the levels, and the rows
 * are read by reference for the length of the call. Names are compared with a Turkish collator in
 * numeric mode; visit numbers and codes are compared with plain <.
 */
#include "src/lists/servicegrouping.h"
#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace lists {

void ServiceTotals::add(const ServiceTotals& t)
{
    kurumAdet += t.kurumAdet;
    vezneAdet += t.vezneAdet;
    kurumFiyat = kurumFiyat + t.kurumFiyat;
    vezneFiyat = vezneFiyat + t.vezneFiyat;
}

bool groupColumnOf(int gridColumn, GroupColumn* out)
{
    // Only grid columns 0 to 2, the values of GroupColumn, are accepted. For example, column 3
    // returns false and out is not written.
    if (gridColumn < 0 || gridColumn > int(GroupColumn::HizmetKod))
        return false;
    *out = GroupColumn(gridColumn);
    return true;
}

QString groupColumnTitle(GroupColumn c)
{
    switch (c) {
    case GroupColumn::GelisSira: return QStringLiteral("Geliş Sıra");
    case GroupColumn::AdSoyad: return QStringLiteral("Ad Soyad");
    case GroupColumn::HizmetKod: return QStringLiteral("Hizmet Kod");
    }
    return {};
}

QString ServiceGroup::caption() const
{
    // An empty key is shown as "(boş)". For example, an AdSoyad group of two rows with no name
    // reads "Ad Soyad: (boş) (2 satır)".
    const QString shown = key.toString().isEmpty() ? QStringLiteral("(boş)") : key.toString();
    return QStringLiteral("%1: %2 (%3 satır)").arg(groupColumnTitle(column), shown).arg(rowCount);
}

namespace {

QVariant keyOf(const ServiceRow& r, GroupColumn c)
{
    switch (c) {
    case GroupColumn::GelisSira: return r.sira;
    case GroupColumn::AdSoyad: return r.adsoy;
    case GroupColumn::HizmetKod: return r.kod;
    }
    return {};
}

class Grouper {
public:
    Grouper(const std::vector<ServiceRow>& rows, const QVector<GroupColumn>& by) : m_rows(rows), m_by(by)
    {
        // Numeric mode compares digits inside names by value, so "Ali 2" sorts before "Ali 10".
        m_names.setNumericMode(true);
    }

    std::vector<ServiceGroup> level(std::vector<int> idx, int depth) const
    {
        const GroupColumn c = m_by[depth];
        // Stable, so the rows of a group keep the report's order.
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return less(c, m_rows[a], m_rows[b]); });
        std::vector<ServiceGroup> out;
        // After the sort, equal keys sit next to each other, so j advances while its row is not
        // greater than the run's first row. For example, codes A, A, B give the runs [0,2) and
        // [2,3).
        for (size_t i = 0; i < idx.size();) {
            size_t j = i + 1;
            while (j < idx.size() && !less(c, m_rows[idx[i]], m_rows[idx[j]]))
                ++j;
            ServiceGroup g;
            g.column = c;
            g.key = keyOf(m_rows[idx[i]], c);
            // members keeps the stable order, so the last level lists a group's rows in their
            // order in the report.
            std::vector<int> members(idx.begin() + qsizetype(i), idx.begin() + qsizetype(j));
            for (int r : members)
                g.totals.add(m_rows[r].totals());
            g.rowCount = int(members.size());
            // m_by holds at most three distinct columns, so the recursion is at most three levels
            // deep.
            if (depth + 1 < m_by.size())
                g.groups = level(std::move(members), depth + 1);
            else
                g.rows = std::move(members);
            out.push_back(std::move(g));
            i = j;
        }
        return out;
    }

private:
    bool less(GroupColumn c, const ServiceRow& a, const ServiceRow& b) const
    {
        switch (c) {
        case GroupColumn::GelisSira: return a.sira < b.sira;
        case GroupColumn::AdSoyad: return m_names.compare(a.adsoy, b.adsoy) < 0;
        case GroupColumn::HizmetKod: return a.kod < b.kod;
        }
        return false;
    }

    // This is a reference, so the Grouper must not outlive the rows it was built on.
    const std::vector<ServiceRow>& m_rows;
    QVector<GroupColumn> m_by;
    QCollator m_names{QLocale(QLocale::Turkish, QLocale::Turkey)};
};

} // namespace

std::vector<ServiceGroup> groupServiceRows(const std::vector<ServiceRow>& rows, const QVector<GroupColumn>& by)
{
    // Each column keeps its first place, so {AdSoyad, GelisSira, AdSoyad} groups by name, then by
    // visit.
    QVector<GroupColumn> once;
    for (GroupColumn c : by)
        if (!once.contains(c))
            once << c;
    // No columns or no rows give no groups, rather than one group holding everything.
    if (once.isEmpty() || rows.empty())
        return {};
    std::vector<int> all(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        all[i] = int(i);
    return Grouper(rows, once).level(std::move(all), 0);
}

} // namespace lists
