/*
 * Turns one key press into a search-line edit and reports whether the search should run again.
 */
#include "src/platform/ui/typeaheadkeys.h"
#include <QKeyEvent>

namespace ui {

bool feedTypeAhead(TypeAheadLine& line, const QKeyEvent* e)
{
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return false;
    if (e->key() == Qt::Key_Backspace) {
        line.backspace();
        return true;
    }
    const QString text = e->text();
    // Only the first character is checked for printability; type() silently drops unaccepted
    // characters, yet the key still returns true.
    if (text.isEmpty() || !text[0].isPrint())
        return false;
    for (QChar c : text)
        line.type(c);
    return true;
}

} // namespace ui
