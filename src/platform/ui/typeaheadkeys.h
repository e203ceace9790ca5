#pragma once
// Key presses of a type-ahead search (see typeahead.h).
#include "src/platform/ui/typeahead.h"

class QKeyEvent;

namespace ui {

// Feeds a key press to the search line: its character is collected if the
// search accepts it, Backspace removes the last one. True when the key belongs
// to the search (Backspace or a key that produces a character, collected or
// not), so the caller applies the search again; false for Enter, keys with
// Ctrl or Alt and keys without a character (arrows, F keys), which keep their
// own meaning.
bool feedTypeAhead(TypeAheadLine& line, const QKeyEvent* e);

} // namespace ui
