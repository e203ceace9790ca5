/*
 * Implements the shared appointment rules as free functions over Qt value types, keeping no state
 * between calls. A minute-of-day grid maps an appointment's start and end to an inclusive cell
 * span and back. Reading a span with spanOnDay and writing it back with startOfSpan and endOfSpan
 * snaps both times to cell edges. Colours are stored as one integer with red in the low byte.
 */
#include "src/platform/planner/appointmentrules.h"

#include <QUuid>

namespace planner::rules {

QString newPlannerKey() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

int cellMinutesFor(const QVariant& interval)
{
    bool ok = false;
    // A null interval skips toInt and leaves ok false, so it takes the default just like text that
    // is not a number.
    const int m = interval.isNull() ? 0 : interval.toInt(&ok);
    // Example: 20 is kept; 0, -5 and 1500 (over a day) all give 15.
    return ok && m > 0 && m <= kMinutesPerDay ? m : kDefaultCellMinutes;
}

std::optional<CellSpan> spanOnDay(const QDate& day, const QDateTime& start, const QDateTime& end, int cellMinutes)
{
    if (!start.isValid() || start.date() != day)
        return std::nullopt;
    const QDateTime midnight(day, QTime(0, 0));
    const int startMinute = int(midnight.secsTo(start) / 60);
    // An end on a later day is cut at midnight: the block ends with the day.
    qint64 endMinute = end.isValid() ? midnight.secsTo(end) / 60 : startMinute;
    endMinute = std::min<qint64>(endMinute, kMinutesPerDay);
    CellSpan span;
    span.first = cellOfMinute(startMinute, cellMinutes);
    // Example on a 15-minute grid: 09:00 to 09:30 is minutes 540 to 570, so first = 36 and last =
    // cellOfMinute(569) = 37, two cells. Subtracting 1 keeps an end lying exactly on a cell edge
    // out of the next cell.
    span.last = endMinute > startMinute ? cellOfMinute(int(endMinute) - 1, cellMinutes) : span.first;
    return span;
}

QDateTime startOfSpan(const QDate& day, const CellSpan& span, int cellMinutes)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(startMinuteOfCell(span.first, cellMinutes)) * 60);
}

QDateTime endOfSpan(const QDate& day, const CellSpan& span, int cellMinutes)
{
    // The start of the cell after the last one is the block's end: for cells 36..37 at 15 minutes
    // that is 38 × 15 = 570, which is 09:30.
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(startMinuteOfCell(span.last + 1, cellMinutes)) * 60);
}

QString displayName(const QString& givenName)
{
    return (QStringLiteral("<B>") + givenName + QStringLiteral("</B>")).left(kMaxNameLength);
}

QString captionText(const QString& ad, const QString& soyad)
{
    return QStringLiteral("<b>") + ad + QLatin1Char(' ') + soyad + QStringLiteral("</B>");
}

std::optional<QColor> colourFromNumberText(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    // Red is the low byte: 15921648 is 0xF2F1F0, giving red 0xF0, green 0xF1 and blue 0xF2.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QString colourToNumberText(const QColor& c) { return QString::number(c.red() + 256 * c.green() + 65536 * c.blue()); }

BlockColours defaultColours()
{
    // The stored numbers 15921648, 13222589, 16777215 and 15389633 (blue in the high byte).
    return {QColor(0xF0, 0xF1, 0xF2), QColor(0xBD, 0xC2, 0xC9), QColor(0xFF, 0xFF, 0xFF), QColor(0xC1, 0xD3, 0xEA)};
}

BlockColours coloursForStatus(const std::optional<QString>& statusColourText)
{
    if (statusColourText) {
        // An unusable status colour falls through to the full default set rather than giving a
        // partial one.
        if (const auto c = colourFromNumberText(*statusColourText))
            return {*c, *c, *c, *c};
    }
    return defaultColours();
}

} // namespace planner::rules
