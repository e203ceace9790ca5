/*
 * Reads a format pattern into a thousands flag and a count of decimals. Values are then written
 * with '.' between groups of thousands and ',' before the decimals. Any numeric variant is first
 * made a db::Decimal, whose scaled integer units are split into whole and fractional digits.
 */
#include "src/platform/ui/numberformat.h"
#include <algorithm>
#include <cmath>

namespace ui {

NumberFormat NumberFormat::parse(const QString& pattern)
{
    NumberFormat f;
    // Only the part before ';' counts. ",0.00" gives thousands and two decimals, "0" gives
    // neither, and a ',' anywhere in that part sets the flag.
    const QString positive = pattern.section(QLatin1Char(';'), 0, 0);
    f.thousands = positive.contains(QLatin1Char(','));
    const int dot = positive.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        // The run of '0' and '#' right after the first '.' sets the decimals, so "#,##0.0#" gives
        // two.
        int n = 0;
        for (int i = dot + 1;
             i < positive.size() && (positive[i] == QLatin1Char('0') || positive[i] == QLatin1Char('#')); ++i)
            ++n;
        f.decimals = n;
    }
    return f;
}

QString formatDecimal(const db::Decimal& value, const NumberFormat& f)
{
    const db::Decimal r = value.rescaled(f.decimals);
    qint64 units = r.units();
    const bool negative = units < 0;
    if (negative)
        units = -units;
    QString digits = QString::number(units);
    // Padding keeps at least one whole digit: 5 units at two decimals becomes "005", shown as
    // "0,05".
    if (f.decimals > 0 && digits.size() <= f.decimals)
        digits = QString(f.decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    QString whole = f.decimals > 0 ? digits.left(digits.size() - f.decimals) : digits;
    const QString frac = f.decimals > 0 ? digits.right(f.decimals) : QString();
    if (f.thousands) {
        // Inserting from the right leaves the positions still to come in place: "1234567" becomes
        // "1234.567" and then "1.234.567".
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    }
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (f.decimals > 0)
        out += QLatin1Char(',') + frac;
    return out;
}

db::Decimal toDecimal(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.canConvert<db::Decimal>() && v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return db::Decimal::fromInt(v.toLongLong());
    case QMetaType::Double:
    // Doubles keep four places, rounded to nearest, so 1.23456 becomes 12346 units at scale 4.
    case QMetaType::Float: return db::Decimal(std::llround(v.toDouble() * 10000.0), 4);
    default: return db::Decimal::parse(v.toString()).value_or(db::Decimal());
    }
}

QString formatNumber(const QVariant& value, const NumberFormat& f)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QString:
        // Text that is not a decimal is shown as it stands; other types go through toDecimal.
        if (!db::Decimal::parse(value.toString()))
            return value.toString();
        break;
    default: break;
    }
    return formatDecimal(toDecimal(value), f);
}

QString widestNumberText(int precision, int scale, const NumberFormat& f)
{
    // Every digit is drawn as wide as a 9 or wider in the fonts in use.
    QString whole(std::max(1, precision - scale), u'9');
    if (f.thousands) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u'.');
    }
    QString text = u'-' + whole;
    if (f.decimals > 0)
        text += u',' + QString(f.decimals, u'9');
    return text;
}

} // namespace ui
