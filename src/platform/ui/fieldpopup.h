#pragma once
// A small window of its own kind that drops down under a field of a screen
// (a list to pick from while the user types): a child of the screen, hidden
// until shown, and then placed just under the field, over whatever lies there.
#include <QSize>
#include <QString>
#include <QWidget>

namespace ui {

class FieldPopup : public QWidget {
    Q_OBJECT
public:
    FieldPopup(QWidget* field, QWidget* screen, const QString& name, QSize size);

    QWidget* field() const { return m_field; }
    // Shows it under the field, or hides it.
    void setShown(bool on);

private:
    QWidget* m_field;
};

} // namespace ui
