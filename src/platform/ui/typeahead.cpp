/*
 * Implements the search line, the Turkish fold, an in-memory LIKE matcher and the SQL pieces of
 * the query form. The filter folds its texts once in setTexts, and matching() folds only the typed
 * line. TypeAheadQuery remembers the previous trimmed line and whether its result was fully
 * fetched, so it can choose the narrow statement.
 */
#include "src/platform/ui/typeahead.h"
#include "src/platform/db/dataset.h"

namespace ui {

bool TypeAheadLine::accepts(QChar c)
{
    // ASCII letters and digits are checked by range first; the Turkish letters and marks are
    // checked by membership.
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    static const QString turkish = QStringLiteral("ÇĞÖÜİŞçğöüış");
    static const QString marks = QStringLiteral(" %()*,-./:;_");
    return turkish.contains(c) || marks.contains(c);
}

bool TypeAheadLine::type(QChar c)
{
    // Once the line holds kMaxLength (200) characters, a further accepted character is refused.
    if (!accepts(c) || m_text.size() >= kMaxLength)
        return false;
    m_text.append(c);
    return true;
}

void TypeAheadLine::backspace()
{
    if (!m_text.isEmpty())
        m_text.chop(1);
}

// Goes through type(), so a pasted text loses characters the search does not collect and is cut at
// 200.
void TypeAheadLine::setText(const QString& text)
{
    m_text.clear();
    for (QChar c : text)
        type(c);
}

QString turkishFold(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        // All three i-forms become plain I, so "ıltıhap" and "iltihap" both fold to "ILTIHAP".
        case u'i':
        case u'ı':
        case u'İ': c = QLatin1Char('I'); break;
        default: c = c.toUpper(); // ç ğ ö ş ü and a-z pair as usual
        }
    }
    return out;
}

bool likeMatches(const QString& pattern, const QString& text)
{
    // Greedy matching with one point to return to: the last %, which is
    // enough because a later % can always take over what an earlier one took.
    qsizetype p = 0, t = 0, star = -1, starText = 0;
    // Trace: pattern "%A_" on "BAC": % sets star=0 and p=1; A≠B, so it backtracks to t=1; A
    // matches, _ takes C, the text ends with p=3, and the match succeeds.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            star = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('_') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the text.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

void TypeAheadFilter::setTexts(const QStringList& texts)
{
    m_folded.clear();
    m_folded.reserve(texts.size());
    for (const QString& t : texts)
        m_folded.append(turkishFold(t));
}

QVector<int> TypeAheadFilter::matching(const QString& line) const
{
    QVector<int> rows;
    rows.reserve(m_folded.size());
    // The test uses the untrimmed length, so " a" (two characters) is searched as "%A%".
    if (line.size() < 2) {
        for (int i = 0; i < m_folded.size(); ++i)
            rows.append(i);
        return rows;
    }
    // "ilt" becomes "%ILT%", a substring match against each folded text.
    const QString pattern = QLatin1Char('%') + turkishFold(line.trimmed()) + QLatin1Char('%');
    for (int i = 0; i < m_folded.size(); ++i) {
        if (likeMatches(pattern, m_folded[i]))
            rows.append(i);
    }
    return rows;
}

QString foldedColumnSql(const QString& column)
{
    // Upper-cases in the engine, then replaces the win1254 İ with I, mirroring turkishFold on the
    // database side.
    return QStringLiteral("replace(upper(%1), _win1254 'İ', 'I')").arg(column);
}

QString typeAheadCondition(const QString& foldedColumn)
{
    // The bound text is folded by the engine's own Turkish upper case, the
    // same function that folded the column.
    return QStringLiteral("%1 like %2")
        .arg(foldedColumn, foldedColumnSql(QStringLiteral("cast(:%1 as varchar(250) character set win1254) collate "
                                                          "pxw_turk")
                                               .arg(QLatin1String(kTypeAheadParam))));
}

QString typeAheadPattern(const QString& line)
{
    // Not folded here, because the statement folds the bound value; the text is trimmed before
    // being cut to 200.
    return QLatin1Char('%') + line.trimmed().left(TypeAheadLine::kMaxLength) + QLatin1Char('%');
}

void TypeAheadQuery::apply(db::Dataset& dataset, const QString& line)
{
    const QString typed = line.trimmed();
    // For example, "ab" fully fetched followed by "abc" runs narrow, while "ab" followed by "a",
    // or any line after an incomplete fetch, runs wide.
    m_lastNarrow = m_lastComplete && !m_last.isEmpty() && typed.startsWith(m_last);
    m_last = typed;
    // Cleared before reopening, so if open throws, the next search runs wide.
    m_lastComplete = false;
    dataset.close();
    dataset.setSelectSql(m_lastNarrow ? m_narrow : m_wide);
    dataset.setParam(QLatin1String(kTypeAheadParam), typeAheadPattern(line));
    dataset.open();
    // Complete when the dataset has nothing more to fetch after opening.
    m_lastComplete = !dataset.canFetchMore();
}

} // namespace ui
