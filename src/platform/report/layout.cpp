/*
 * Maps each BandKind to a fixed name and back through one shared table, so both directions always
 * agree.
 */
#include "src/platform/report/layout.h"

#include <array>
#include <utility>

namespace report {

namespace {
constexpr std::array<std::pair<BandKind, const char*>, 9> kBandNames{{
    {BandKind::ReportTitle, "reportTitle"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
}};
}

QString bandKindName(BandKind k)
{
    for (const auto& [kind, name] : kBandNames)
        if (kind == k)
            return QString::fromLatin1(name);
    // A kind missing from the table gives an empty string.
    return {};
}

// Matching is exact and case-sensitive; on failure it returns false and leaves *k untouched.
bool bandKindFromName(const QString& name, BandKind* k)
{
    for (const auto& [kind, n] : kBandNames) {
        if (name == QLatin1String(n)) {
            *k = kind;
            return true;
        }
    }
    return false;
}

} // namespace report
