#include "src/core/connectionini.h"
#include "src/platform/db/win1254.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace core {

namespace plainini {

namespace {

struct Decoded {
    QString text;
    bool utf8 = true;
};

Decoded decode(const QByteArray& content)
{
    QByteArray bytes = content;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    Decoded d;
    d.text = utf8(bytes);
    if (utf8.hasError()) {
        // Written by a Windows tool in the Turkish code page.
        d.text = db::fromWin1254(bytes);
        d.utf8 = false;
    }
    return d;
}

// "[name]" -> name, or a null string when the line is no section header.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// True when the line sets `key`; its value goes to *value.
bool keyLine(const QString& line, const QString& key, QString* value = nullptr)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

} // namespace

QString value(const QByteArray& content, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const QString& line : splitLines(decode(content).text)) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (inSection && keyLine(line, key, &v))
            return v;
    }
    return QString();
}

QByteArray withValue(const QByteArray& content, const QString& section, const QString& key, const QString& value)
{
    const Decoded d = decode(content);
    const QString eol = content.contains("\r\n") || content.isEmpty() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = splitLines(d.text);
    // A final line ending leaves an empty last entry; it comes back on joining.
    const bool endsWithEol = !lines.isEmpty() && lines.last().isEmpty();
    if (endsWithEol)
        lines.removeLast();

    const QString newLine = key + u'=' + value;
    int sectionAt = -1, keyAt = -1, sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (!name.isNull()) {
            if (sectionAt >= 0 && sectionEnd < 0)
                sectionEnd = i;
            if (sectionAt < 0 && name.compare(section, Qt::CaseInsensitive) == 0)
                sectionAt = i;
            continue;
        }
        if (sectionAt >= 0 && sectionEnd < 0 && keyAt < 0 && keyLine(lines[i], key))
            keyAt = i;
    }
    if (keyAt >= 0) {
        lines[keyAt] = newLine;
    } else if (sectionAt >= 0) {
        int at = sectionEnd < 0 ? int(lines.size()) : sectionEnd;
        // After the section's last non-blank line, not after the blank lines before the next one.
        while (at > sectionAt + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, newLine);
    } else {
        lines << u'[' + section + u']' << newLine;
    }
    const QString text = lines.join(eol) + eol;
    QByteArray out = d.utf8 ? text.toUtf8() : db::toWin1254(text);
    if (d.utf8 && content.startsWith("\xEF\xBB\xBF"))
        out.prepend("\xEF\xBB\xBF");
    return out;
}

} // namespace plainini

static const QString kSection = QStringLiteral("ayar");
static const QString kKey = QStringLiteral("baglanti");

ConnectionIni::ConnectionIni(const QString& directory)
    : m_path(QDir(directory).filePath(QStringLiteral("baglanti.ini")))
{}

QString ConnectionIni::read() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize)
        return {};
    return plainini::value(f.read(kMaxFileSize), kSection, kKey);
}

bool ConnectionIni::write(const QString& databaseName) const
{
    QByteArray old;
    QFile existing(m_path);
    if (existing.exists()) {
        // A file that cannot be read or is no settings file is not overwritten.
        if (!existing.open(QIODevice::ReadOnly) || existing.size() > kMaxFileSize)
            return false;
        old = existing.readAll();
        existing.close();
    }
    // A line break inside the name would start a new line of the file.
    QString value = databaseName;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(plainini::withValue(old, kSection, kKey, value));
    return out.commit();
}

} // namespace core
