#pragma once
// The per-column filters of a catalogue grid, without widgets. The user types
// a text over a column; a row stays in sight when, in every column with a
// filter, the text the column shows (a drop-down column: the name it shows)
// holds the typed text. Both sides are compared in the Turkish fold of the
// type-ahead search, so case is ignored and I, İ, ı and i are one letter; a
// typed % matches any run of characters and _ any one character. Filters only
// hide loaded rows: no statement is run.
#include <QHash>
#include <QString>
#include <functional>

namespace catalogues {

class ColumnFilters {
public:
    // Longest filter text a user can type.
    static constexpr int kMaxLength = 100;

    // Sets the filter of a column; a text that is empty once trimmed removes it.
    void setText(int column, const QString& text);
    QString text(int column) const { return m_texts.value(column); }
    bool isEmpty() const { return m_patterns.isEmpty(); }
    void clear();

    // Whether a row passes every filter; `shown(column)` is the text the row shows in that column.
    bool matches(const std::function<QString(int column)>& shown) const;

private:
    QHash<int, QString> m_texts;
    QHash<int, QString> m_patterns; // folded, with % on both sides
};

} // namespace catalogues
