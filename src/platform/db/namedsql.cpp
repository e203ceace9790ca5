/*
 * Copies the text one character at a time into NamedSql.sql. Each ":name" outside quotes and
 * comments becomes "?", and its name and the position of that "?" are recorded. upperName gives
 * every name the form used for matching without regard to case.
 */
#include "src/platform/db/namedsql.h"

namespace db {

NamedSql parseNamedSql(const QString& text)
{
    NamedSql out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // An unterminated quote runs to the end of the text: j stops at n, and mid() copies the
        // whole tail as part of the literal.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted identifier; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == c) {
                    if (j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.sql += text.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            // A line comment is copied up to its newline but not including it; the next pass
            // copies the newline as an ordinary character.
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(text.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            out.positions << upperName(text.mid(i + 1, j - i - 1));
            out.offsets << out.sql.size();
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

QString upperName(const QString& name)
{
    bool hasLower = false;
    for (QChar c : name) {
        // Any non-ASCII character sends the whole name to QString::toUpper, which applies the
        // Unicode case rules.
        if (c.unicode() >= 0x80)
            return name.toUpper();
        hasLower = hasLower || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    }
    // With no ASCII lower-case letter, the same string is returned and its data is shared.
    if (!hasLower)
        return name;
    QString upper(name.size(), Qt::Uninitialized);
    QChar* out = upper.data();
    for (QChar c : name)
        *out++ = c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
    return upper;
}

} // namespace db
