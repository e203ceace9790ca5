#pragma once
// The small window a service call shows while it waits: what it waits for, the
// longest it will wait and an "İptal" button. It is modal, so nothing else can
// be clicked meanwhile; "İptal", Esc and closing the window end the call.
#include "src/platform/soap/soaptransport.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace onlineprotocol {

class ServiceWaitDialog : public QDialog, public soap::CallMonitor {
    Q_OBJECT
public:
    explicit ServiceWaitDialog(QWidget* parent = nullptr);

    void callStarted(int seconds, const QString& note, const std::function<void()>& cancel) override;
    void callEnded() override;

    QPushButton* iptalButton() const { return m_iptal; }
    QLabel* label() const { return m_label; }

public slots:
    void reject() override;

private:
    QLabel* m_label;
    QPushButton* m_iptal;
    std::function<void()> m_cancel;
};

} // namespace onlineprotocol
