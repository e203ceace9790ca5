#pragma once
// A modal screen: created once and kept for the life of the program; its show
// logic (formShow) runs every time it is shown. Esc closes it.
#include <QDialog>

namespace ui {

class KeyPreview;

class Screen : public QDialog {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    KeyPreview* keyPreview() const { return m_keys; }

protected:
    // Runs on every showing; reloads what the screen shows.
    virtual void formShow() {}
    // Keys seen before the controls; return true to use the key up. Esc closes
    // the screen unless this takes it.
    virtual bool formKeyDown(QWidget* target, QKeyEvent* e)
    {
        Q_UNUSED(target);
        Q_UNUSED(e);
        return false;
    }
    void showEvent(QShowEvent* e) override;
    void setEnterAsTab(bool on);

private:
    KeyPreview* m_keys;
};

} // namespace ui
