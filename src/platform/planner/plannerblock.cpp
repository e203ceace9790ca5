#include "plannerblock.h"

#include <QRegularExpression>
#include <QStringList>

namespace planner {

namespace {

QString cut(const QString& text, int max)
{
    return text.size() > max ? text.left(max - 1) + QChar(0x2026) : text;
}

} // namespace

QString captionHtml(const QString& caption)
{
    static const QRegularExpression mark(QStringLiteral("<(/?)[bB]>"));
    const QString text = cut(caption, kMaxCaptionLength);
    QString html;
    int depth = 0, at = 0;
    auto it = mark.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        html += text.mid(at, m.capturedStart() - at).toHtmlEscaped();
        // Marks nest ("<b><B>name</B> surname</B>"): bold while any is open.
        const bool closing = !m.captured(1).isEmpty();
        const int before = depth;
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        if (before == 0 && depth > 0)
            html += QStringLiteral("<b>");
        else if (before > 0 && depth == 0)
            html += QStringLiteral("</b>");
        at = int(m.capturedEnd());
    }
    html += text.mid(at).toHtmlEscaped();
    if (depth > 0)
        html += QStringLiteral("</b>");
    return html;
}

QString notesHtml(const QString& notes)
{
    QStringList lines = cut(notes, kMaxNoteLength).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > kMaxNoteLines) {
        lines = lines.mid(0, kMaxNoteLines);
        lines.last() += QChar(0x2026);
    }
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

} // namespace planner
