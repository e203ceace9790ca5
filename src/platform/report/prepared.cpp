/*
 * Turns a prepared page back into plain text lines by grouping its non-empty text items on their
 * rounded top edge and ordering each group by left edge.
 */
#include "src/platform/report/prepared.h"

#include <algorithm>
#include <map>

namespace report {

QStringList PreparedPage::textRows() const
{
    // Items whose tops lie within a tenth of a millimetre share a row.
    std::map<long, std::vector<const PreparedItem*>> rows;
    for (const PreparedItem& it : items) {
        if (it.kind == ItemKind::Text && !it.text.isEmpty())
            rows[std::lround(it.rect.top() * 10)].push_back(&it);
    }
    QStringList out;
    for (auto& [top, row] : rows) {
        std::sort(row.begin(), row.end(),
                  [](const PreparedItem* a, const PreparedItem* b) { return a->rect.left() < b->rect.left(); });
        QStringList parts;
        for (const PreparedItem* it : row)
            parts.append(it->text);
        out.append(parts.join(QLatin1Char(' ')));
    }
    return out;
}

} // namespace report
