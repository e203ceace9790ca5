/*
 * Keeps two hashes in step: the trimmed text for display, and the folded pattern wrapped in % for
 * matching. setText and clear always change both.
 */
#include "src/catalogues/columnfilters.h"
#include "src/platform/ui/typeahead.h"

namespace catalogues {

void ColumnFilters::setText(int column, const QString& text)
{
    // The text is cut to 100 characters before trimming, so leading spaces count toward the limit.
    const QString trimmed = text.left(kMaxLength).trimmed();
    if (trimmed.isEmpty()) {
        m_texts.remove(column);
        m_patterns.remove(column);
        return;
    }
    m_texts.insert(column, trimmed);
    m_patterns.insert(column, QLatin1Char('%') + ui::turkishFold(trimmed) + QLatin1Char('%'));
}

void ColumnFilters::clear()
{
    m_texts.clear();
    m_patterns.clear();
}

// Every filter must match; with no filters, any row passes.
bool ColumnFilters::matches(const std::function<QString(int column)>& shown) const
{
    for (auto it = m_patterns.cbegin(); it != m_patterns.cend(); ++it) {
        if (!ui::likeMatches(it.value(), ui::turkishFold(shown(it.key()))))
            return false;
    }
    return true;
}

} // namespace catalogues
