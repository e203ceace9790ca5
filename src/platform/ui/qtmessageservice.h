#pragma once
// The message service of the running program: Qt message boxes with Turkish buttons.
#include "src/platform/ui/messageservice.h"

class QWidget;

namespace ui {

class QtMessageService : public MessageService {
public:
    // Boxes are centred over the active window, or over `fallbackParent` when none is active.
    explicit QtMessageService(QWidget* fallbackParent = nullptr) : m_parent(fallbackParent) {}
    void setFallbackParent(QWidget* w) { m_parent = w; }
    MessageAnswer show(const Message& m) override;

private:
    QWidget* m_parent;
};

} // namespace ui
