/*
 * Turns a block's stored caption and notes into display text, keeping no state. The caption is cut
 * to length and split into bold and plain runs at its bold marks. The notes are cut, their line
 * ends made uniform and their line count limited.
 */
#include "src/platform/planner/plannerblock.h"

#include <QStringList>

namespace planner {

namespace {

// Longer text keeps max - 1 characters plus an ellipsis, so the result is exactly max characters
// long.
QString cut(const QString& text, int max) { return text.size() > max ? text.left(max - 1) + QChar(0x2026) : text; }

// Length of a bold mark at `at` ("<b>", "<B>", "</b>", "</B>"), or 0.
int markAt(const QString& text, qsizetype at, bool* closing)
{
    const qsizetype rest = text.size() - at;
    *closing = rest >= 4 && text[at + 1] == QLatin1Char('/');
    const qsizetype b = *closing ? at + 2 : at + 1;
    if (text.size() - b < 2 || (text[b] != QLatin1Char('b') && text[b] != QLatin1Char('B'))
        || text[b + 1] != QLatin1Char('>'))
        return 0;
    return int(b + 2 - at);
}

} // namespace

QVector<TextRun> captionRuns(const QString& caption)
{
    const QString text = cut(caption, kMaxCaptionLength);
    QVector<TextRun> runs;
    int depth = 0;
    auto add = [&](QStringView part) {
        if (part.isEmpty())
            return;
        // Marks nest ("<b><B>name</B> surname</B>"): bold while any is open.
        if (!runs.isEmpty() && runs.last().bold == (depth > 0))
            runs.last().text += part;
        else
            runs.push_back({part.toString(), depth > 0});
    };
    qsizetype from = 0, at = 0;
    while ((at = text.indexOf(QLatin1Char('<'), at)) >= 0) {
        bool closing = false;
        const int length = markAt(text, at, &closing);
        if (length == 0) {
            // A '<' that starts no bold mark stays in the text, and the search goes on from the
            // next character.
            ++at;
            continue;
        }
        add(QStringView(text).mid(from, at - from));
        // A stray closing mark with no mark open leaves depth at 0, so the next opening mark still
        // turns bold on.
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        at += length;
        from = at;
    }
    add(QStringView(text).mid(from));
    return runs;
}

QString notesText(const QString& notes)
{
    QString text = cut(notes, kMaxNoteLength);
    // Windows line ends are folded first so that "\r\n" becomes one break rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > kMaxNoteLines) {
        lines = lines.mid(0, kMaxNoteLines);
        // Example: 45 lines keep the first 40, and the 40th ends with an ellipsis.
        lines.last() += QChar(0x2026);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace planner
