#pragma once
// The type-ahead search of the picker lists, without widgets. A list is
// searched by typing: the collected characters stand in a search line under
// the list, and after every key press the list follows it in one of two forms:
//
// - the filter form (the composer's phrases): the rows already loaded are
//   filtered in memory, from the second character on;
// - the query form (ICD codes, drugs, services): the list's statement is run
//   again with the typed text bound as a parameter.
//
// Both forms compare in the Turkish fold: the typed text and the listed text
// are upper-cased the Turkish way and İ is read as I, so I, İ, ı and i are one
// letter and "iltihap", "İltihap", "ILTIHAP" and "ıltıhap" all find "İltihap".
// A typed % matches any run of characters and _ any one character; every other
// character, a quote included, is only itself.
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Dataset;
}

namespace ui {

// What the user has typed into a picker: the search line.
class TypeAheadLine {
public:
    // Longest search line; no listed text is longer.
    static constexpr int kMaxLength = 200;
    // True when the character is one the search collects: A-Z, a-z, the
    // Turkish letters, digits, blank and % ( ) * , - . / : ; _
    static bool accepts(QChar c);
    // Appends an accepted character; false (and no change) otherwise.
    bool type(QChar c);
    // Removes the last character, if any.
    void backspace();
    void clear() { m_text.clear(); }
    void setText(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The canonical form both sides of a search are compared in.
QString turkishFold(const QString& text);

// Whether `text` matches the LIKE pattern as a whole (% any run, _ any one
// character). Both are compared as given: fold them first.
bool likeMatches(const QString& pattern, const QString& text);

// The filter form over a list of texts loaded once.
class TypeAheadFilter {
public:
    void setTexts(const QStringList& texts);
    int count() const { return int(m_folded.size()); }
    // The indexes of the texts the search line lets through, in order: all of
    // them while the line holds fewer than two characters.
    QVector<int> matching(const QString& line) const;

private:
    QStringList m_folded;
};

// The query form: the condition to add to a list's statement, with the typed
// text bound as :arama. `foldedColumn` is SQL giving the listed text already
// folded (a stored search column, or the fold written out for a short list).
QString typeAheadCondition(const QString& foldedColumn);
// The fold written out in SQL for a text column of the Turkish collation.
QString foldedColumnSql(const QString& column);
// The value to bind as :arama for a search line: its trimmed text with % on
// both sides (the statement folds it).
QString typeAheadPattern(const QString& line);
inline constexpr const char* kTypeAheadParam = "arama";

// Runs a list's search for each search line, in one of two statements that
// differ only in their plan. The wide one walks the list's order index and
// hands over the first screenful as soon as it is found: quick while many
// rows match. When the last search read every row it found at once and the
// new line only adds characters to it, few rows can match; walking the index
// would then visit every row, and the narrow statement (a plain scan, the few
// rows sorted afterwards) is cheaper. Both read the whole table as it now is.
class TypeAheadQuery {
public:
    TypeAheadQuery(QString wide, QString narrow) : m_wide(std::move(wide)), m_narrow(std::move(narrow)) {}
    // Reopens `dataset` with the search of `line`. Throws db::DbError.
    void apply(db::Dataset& dataset, const QString& line);
    // Whether the last search ran the narrow statement.
    bool lastWasNarrow() const { return m_lastNarrow; }

private:
    QString m_wide, m_narrow;
    QString m_last;
    bool m_lastComplete = false;
    bool m_lastNarrow = false;
};

} // namespace ui
