/*
 * Shows a service call's wait as a modal dialog through soap::CallMonitor. callStarted stores the
 * call's cancel function, sets the wait text and shows the window. callEnded drops the function
 * and hides the window. reject, reached by İptal, Esc or closing, runs the stored cancel at most
 * once and never hides the window itself.
 */
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace onlineprotocol {

ServiceWaitDialog::ServiceWaitDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("servicewaitdialog"));
    setWindowTitle(QStringLiteral("Online Protokol"));
    // Application-modal, so no other window accepts clicks while a call waits.
    setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(this);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0); // moves while the call waits
    busy->setTextVisible(false);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    m_iptal->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(busy);
    layout->addWidget(m_iptal, 0, Qt::AlignHCenter);
    connect(m_iptal, &QPushButton::clicked, this, &ServiceWaitDialog::reject);
}

void ServiceWaitDialog::callStarted(int seconds, const QString& note, const std::function<void()>& cancel)
{
    m_cancel = cancel;
    // With 60 seconds the text reads "(en çok 60 saniye)"; a note from the settings goes on its
    // own line below.
    QString text = QStringLiteral("Online protokol servisinin yanıtı bekleniyor (en çok %1 saniye)...").arg(seconds);
    if (!note.isEmpty())
        text += QLatin1Char('\n') + note;
    m_label->setText(text);
    show();
}

void ServiceWaitDialog::callEnded()
{
    m_cancel = nullptr;
    hide();
}

void ServiceWaitDialog::reject()
{
    // The window stays until the call has ended; the call ends at once.
    if (m_cancel) {
        // The function is copied and cleared before it runs, so a second İptal, or a callEnded
        // reached from inside cancel, cannot run it again.
        const auto cancel = m_cancel;
        m_cancel = nullptr;
        cancel();
    }
}

} // namespace onlineprotocol
