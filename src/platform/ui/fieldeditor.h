#pragma once
// What a DataBinder needs from an editor: read and write the field value and
// say whether the typed text is complete enough to be stored.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace db {
struct FieldInfo;
}

namespace ui {

class FieldEditor {
public:
    // The widget part outlives this part while it is destroyed, and may still
    // send events (focus out); the flag tells the binder to leave it alone.
    virtual ~FieldEditor() { *m_alive = false; }
    std::shared_ptr<const bool> aliveFlag() const { return m_alive; }
    virtual QWidget* widget() = 0;
    // The value to store; a null QVariant stores NULL.
    virtual QVariant fieldValue() const = 0;
    virtual void setFieldValue(const QVariant& v) = 0;
    // False while the text is typed only in part (a half-filled mask, an impossible date).
    virtual bool isComplete() const { return true; }
    virtual QString incompleteMessage() const { return {}; }
    // Called when the dataset opens, with the bound column (text editors take its length).
    virtual void fieldOpened(const db::FieldInfo&) {}

    // Set by the binder: called after every change the user makes.
    std::function<void()> edited;
    // Set by the binder (or the screen of an unbound editor): shows why typed
    // or pasted text was refused.
    std::function<void(const QString& message)> refused;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

protected:
    void notifyEdited()
    {
        if (edited)
            edited();
    }
    void notifyRefused(const QString& message)
    {
        if (refused)
            refused(message);
    }
};

} // namespace ui
