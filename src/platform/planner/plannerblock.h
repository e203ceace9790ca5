#pragma once
// One block of the planner grid and the markup of its caption.
#include "appointmentrules.h"

#include <QString>

namespace planner {

struct PlannerBlock {
    QString key;            // the appointment's key; unique in the grid
    int column = 0;
    CellSpan cells;
    QString caption;        // text with the bold marks "<b>"/"<B>" and "</B>"
    QString notes;          // shown in the body, line by line
    BlockColours colours = rules::defaultColours();
};

// Longest caption and note texts a block lays out; longer ones are cut with an ellipsis.
constexpr int kMaxCaptionLength = 200;
constexpr int kMaxNoteLength = 1000;
constexpr int kMaxNoteLines = 40;

// Rich text for a caption: everything is escaped, and only the bold marks
// "<b>", "<B>", "</b>" and "</B>" become bold on and off. Cut to kMaxCaptionLength.
QString captionHtml(const QString& caption);
// The notes as escaped rich-text lines, cut to kMaxNoteLines lines and kMaxNoteLength characters.
QString notesHtml(const QString& notes);

} // namespace planner
