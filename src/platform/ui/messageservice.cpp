/*
 * Turns each kind of message into one Message with its caption, icon and buttons, then passes it
 * to the virtual show, so the installed service decides how it appears. The scripted service keeps
 * every message and answers from a queue.
 */
#include "src/platform/ui/messageservice.h"
#include <QStringList>

namespace ui {

QString programCaption() { return QStringLiteral("Orvelta"); }

void MessageService::warning(const QString& caption, const QString& text)
{
    show({caption, text, MessageIcon::Question, MessageButtons::Ok});
}

bool MessageService::confirm(const QString& caption, const QString& text, MessageIcon icon)
{
    return show({caption, text, icon, MessageButtons::OkCancel}) == MessageAnswer::Ok;
}

MessageAnswer MessageService::askYesNoCancel(const QString& caption, const QString& text)
{
    return show({caption, text, MessageIcon::Question, MessageButtons::YesNoCancel});
}

void MessageService::information(const QString& caption, const QString& text)
{
    show({caption, text, MessageIcon::Information, MessageButtons::Ok});
}

void MessageService::plain(const QString& text)
{
    show({programCaption(), text, MessageIcon::None, MessageButtons::Ok});
}

void MessageService::error(const QString& text)
{
    show({programCaption(), text, MessageIcon::Error, MessageButtons::Ok});
}

void MessageService::failure(const QString& text, const QString& detail)
{
    show({programCaption(), text, MessageIcon::Error, MessageButtons::Ok, detail});
}

QString boundedMessageText(const QString& text)
{
    if (text.size() <= kMaxMessageLength)
        return text;
    // A text of exactly kMaxMessageLength stays whole. A text of 2500 characters becomes its first
    // 2000 plus the ellipsis, 2001 in all.
    return text.left(kMaxMessageLength) + QStringLiteral("…");
}

MessageAnswer ScriptedMessageService::show(const Message& m)
{
    m_shown.append(m);
    // A box with only OK can only be answered OK.
    if (m.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return m_answers.isEmpty() ? m_default : m_answers.takeFirst();
}

QStringList ScriptedMessageService::texts() const
{
    QStringList out;
    for (const Message& m : m_shown)
        out << m.text;
    return out;
}

} // namespace ui
