#pragma once
// Display formats for numbers, as the grids and totals show them: Turkish
// separators ("1.234,50"), a thousands separator when the format asks for one.
#include "src/platform/db/decimal.h"
#include <QString>
#include <QVariant>

namespace ui {

// A display format in the form ",0.00" (thousands separator, two decimals),
// "0" (whole number) or ",0.00;-,0.00" (the part after ';' is for negatives and
// only repeats the sign here).
struct NumberFormat {
    bool thousands = false;
    int decimals = 0;
    static NumberFormat parse(const QString& pattern);
};

QString formatDecimal(const db::Decimal& value, const NumberFormat& f);
// Integers, doubles and db::Decimal values; other values as their text.
QString formatNumber(const QVariant& value, const NumberFormat& f);
// The widest text a numeric column of the given precision and scale shows in
// this format (its most negative value), for sizing grid columns; an INTEGER
// column is precision 10, scale 0.
QString widestNumberText(int precision, int scale, const NumberFormat& f);
// Decimal of any numeric variant (integers, Decimal, doubles rounded to 4 places).
db::Decimal toDecimal(const QVariant& v);

} // namespace ui
