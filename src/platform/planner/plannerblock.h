#pragma once
// One block of the planner grid and the markup of its caption.
#include "src/platform/planner/appointmentrules.h"

#include <QString>
#include <QVector>

namespace planner {

struct PlannerBlock {
    QString key; // the appointment's key; unique in the grid
    int column = 0;
    CellSpan cells;
    QString caption; // text with the bold marks "<b>"/"<B>" and "</B>"
    QString notes;   // shown in the body, line by line
    BlockColours colours = rules::defaultColours();
};

// Longest caption and note texts a block lays out; longer ones are cut with an ellipsis.
constexpr int kMaxCaptionLength = 200;
constexpr int kMaxNoteLength = 1000;
constexpr int kMaxNoteLines = 40;

// A piece of caption text, bold or not.
struct TextRun {
    QString text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// The pieces of a caption: only the bold marks "<b>", "<B>", "</b>" and "</B>"
// switch bold on and off; any other text, markup included, is shown as typed.
// Cut to kMaxCaptionLength first.
QVector<TextRun> captionRuns(const QString& caption);
// The notes as plain lines, cut to kMaxNoteLines lines and kMaxNoteLength characters.
QString notesText(const QString& notes);

} // namespace planner
