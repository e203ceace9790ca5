/*
 * Shows a Message as a modal QMessageBox and turns the clicked button back into a MessageAnswer.
 * The parent is the active modal widget, else the active window, else the stored fallback. The
 * main text is always plain, and the detail is HTML-escaped into smaller informative text.
 */
#include "src/platform/ui/qtmessageservice.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

// Error maps to Critical, and None or any value not listed falls through to NoIcon.
static QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer QtMessageService::show(const Message& m)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = m_parent;
    QMessageBox box(qtIcon(m.icon), m.caption, boundedMessageText(m.text), QMessageBox::NoButton, parent);
    // Plain text, so markup-like characters in the main text show as typed.
    box.setTextFormat(Qt::PlainText);
    if (!m.detail.isEmpty()) {
        // Always rich text with the detail escaped, so nothing in it is taken as markup.
        QString html = boundedMessageText(m.detail).toHtmlEscaped();
        html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        box.setInformativeText(QStringLiteral("<small>%1</small>").arg(html));
    }
    const bool yesNo = m.buttons == MessageButtons::YesNoCancel;
    // Ok alone gives one button, YesNoCancel gives Evet, Hayır and İptal, and any other button set
    // gets the accept button plus İptal.
    QPushButton* ok = box.addButton(yesNo ? QStringLiteral("Evet") : QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    QPushButton* no = yesNo ? box.addButton(QStringLiteral("Hayır"), QMessageBox::DestructiveRole) : nullptr;
    QPushButton* cancel = nullptr;
    if (m.buttons != MessageButtons::Ok)
        cancel = box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // Esc picks İptal when it exists; on a one-button box it answers Ok.
    box.setEscapeButton(cancel ? static_cast<QAbstractButton*>(cancel) : ok);
    box.exec();
    if (box.clickedButton() == ok)
        return MessageAnswer::Ok;
    // Anything other than the accept or Hayır button, including closing the box without a click,
    // answers Cancel.
    return no && box.clickedButton() == no ? MessageAnswer::No : MessageAnswer::Cancel;
}

} // namespace ui
