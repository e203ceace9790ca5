/*
 * Implements Decimal arithmetic on a 64-bit count of units scaled by a power of ten. Scales are
 * aligned before adding or comparing, and divideRounded() does the rounding whenever decimals are
 * dropped. Converters to text and to double are registered once, during static initialisation.
 */
#include "src/platform/db/decimal.h"

#include <QRegularExpression>
#include <cmath>

namespace db {
namespace {

// Lets QVariant::toString() and QVariant::toDouble() read a Decimal, as views and models do.
[[maybe_unused]] const bool converters = [] {
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    return true;
}();

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides by 10^n, rounding half away from zero or half to even.
qint64 divideRounded(qint64 v, int n, bool halfEven)
{
    if (n <= 0)
        return v * pow10(-n);
    const qint64 p = pow10(n);
    qint64 q = v / p;
    const qint64 r = v % p;
    const qint64 twice = (r < 0 ? -r : r) * 2;
    const int sign = v < 0 ? -1 : 1;
    // For v = -25 and n = 1, q is -2 and the remainder is exactly half. Half away from zero gives
    // -3, while half to even keeps -2 because -2 is even.
    if (twice > p || (twice == p && (!halfEven || (q % 2) != 0)))
        q += sign;
    return q;
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString& text)
{
    // "12,50" gives the whole part "12" and the fraction "50", so 1250 units at scale 2. A lone
    // sign or separator is rejected by the emptiness check below.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString whole = m.captured(2), frac = m.captured(3);
    // At most 18 digits are allowed, and these always fit in a signed 64-bit integer.
    if (whole.size() + frac.size() > 18)
        return std::nullopt;
    const qint64 units = (whole + frac).toLongLong();
    return Decimal(m.captured(1) == QLatin1String("-") ? -units : units, int(frac.size()));
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale >= m_scale)
        return Decimal(m_units * pow10(scale - m_scale), scale);
    return Decimal(divideRounded(m_units, m_scale - scale, false), scale);
}

Decimal Decimal::roundHalfEven(int decimals) const
{
    if (decimals >= m_scale)
        return rescaled(decimals);
    return Decimal(divideRounded(m_units, m_scale - decimals, true), decimals);
}

double Decimal::toDouble() const { return double(m_units) / double(pow10(m_scale)); }

QString Decimal::toString() const
{
    const qint64 p = pow10(m_scale);
    // Digits come from the absolute value and the sign is added last: -5 units at scale 2 give
    // "0.05", then "-0.05".
    const qint64 a = m_units < 0 ? -m_units : m_units;
    QString s = QString::number(a / p);
    if (m_scale > 0)
        s += QLatin1Char('.') + QString::number(a % p).rightJustified(m_scale, QLatin1Char('0'));
    return m_units < 0 ? QLatin1Char('-') + s : s;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    // Both sides are raised to the larger scale before adding: 1.5 + 0.25 becomes 150 + 25 at
    // scale 2.
    const int s = std::max(m_scale, o.m_scale);
    return Decimal(rescaled(s).m_units + o.rescaled(s).m_units, s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const { return Decimal(m_units * o.m_units, m_scale + o.m_scale); }

int Decimal::compare(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    const qint64 a = rescaled(s).m_units, b = o.rescaled(s).m_units;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace db
