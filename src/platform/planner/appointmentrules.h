#pragma once
// The rules of an appointment row that both planners share: its key, how its
// start and end fall on grid cells and back, its caption and its colours.
// Plain code: no widgets, no database.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace planner {

// Cells of the grid a block covers, both ends included.
struct CellSpan {
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
    bool operator==(const CellSpan&) const = default;
};

// Caption and body colours of a block, each with its gradient end.
struct BlockColours {
    QColor caption, captionTo, body, bodyTo;
    bool operator==(const BlockColours&) const = default;
};

namespace rules {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDefaultCellMinutes = 15;
constexpr int kMaxNameLength = 30; // RANDEVU.AD

// A new appointment key: a GUID as 38 characters, braces and upper-case digits.
QString newPlannerKey();

// The clinic's interval as cell length: 0, null, a negative value or one that does
// not divide into a day's cells sensibly (over a day) gives 15 minutes.
int cellMinutesFor(const QVariant& interval);

// Cell k begins k × minutes after midnight.
inline int cellOfMinute(int minuteOfDay, int cellMinutes) { return minuteOfDay / cellMinutes; }
inline int startMinuteOfCell(int cell, int cellMinutes) { return cell * cellMinutes; }
// Number of cells a day holds at this length (the last one may be shorter).
inline int cellsPerDay(int cellMinutes) { return (kMinutesPerDay + cellMinutes - 1) / cellMinutes; }

// The cells of an appointment running from `start` to `end`, on the grid of `day`;
// nothing when it does not start on that day or its times are missing. The end cell
// is the one holding the last minute before `end`; an end at or before the start
// gives one cell.
std::optional<CellSpan> spanOnDay(const QDate& day, const QDateTime& start, const QDateTime& end, int cellMinutes);

// Start and end of a block: the start of its first cell and the end of its last
// (a block over the 09:00 and 09:15 cells of a 15-minute grid runs to 09:30).
QDateTime startOfSpan(const QDate& day, const CellSpan& span, int cellMinutes);
QDateTime endOfSpan(const QDate& day, const CellSpan& span, int cellMinutes);

// The stored display form of a given name: "<B>" + name + "</B>", cut at 30 characters.
QString displayName(const QString& givenName);
// The caption of a block: "<b>" + AD + " " + SOYAD + "</B>".
QString captionText(const QString& ad, const QString& soyad);

// A colour number as stored in a text column (red + 256 × green + 65536 × blue);
// nothing when the text is empty, not a whole number or outside 0..0xFFFFFF.
std::optional<QColor> colourFromNumberText(const QString& text);
QString colourToNumberText(const QColor& c);

// The colours a block takes when its status has no usable colour.
BlockColours defaultColours();
// A status colour text gives all four colours; an unusable one the defaults.
BlockColours coloursForStatus(const std::optional<QString>& statusColourText);

} // namespace rules
} // namespace planner
