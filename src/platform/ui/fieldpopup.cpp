/*
 * Shows a screen-child popup directly under its field, or hides it.
 */
#include "src/platform/ui/fieldpopup.h"

namespace ui {

FieldPopup::FieldPopup(QWidget* field, QWidget* screen, const QString& name, QSize size)
    : QWidget(screen), m_field(field)
{
    setObjectName(name);
    resize(size);
    hide();
}

void FieldPopup::setShown(bool on)
{
    if (on) {
        // Maps the field's bottom-left corner into the parent's coordinates; raise() puts the
        // popup over its siblings.
        move(m_field->mapTo(parentWidget(), QPoint(0, m_field->height())));
        raise();
    }
    setVisible(on);
}

} // namespace ui
